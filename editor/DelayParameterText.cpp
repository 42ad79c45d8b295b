#include "editor/DelayParameterText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
    /** Halves away from zero; a value that is not finite counts as 0. */
    long roundedAwayFromZero (float v)
    {
        return std::isfinite (v) ? std::lround (v) : 0L;
    }

    /** v with a fixed number of decimals, as "%.Nf" prints it but always with a point. */
    std::string fixed (float v, int decimals)
    {
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) v,
                                           std::chars_format::fixed, decimals);
        return result.ec == std::errc() ? std::string (buffer, result.ptr) : std::string ("0");
    }
}

std::string formatParameterValue (const ParameterDescriptor& record, float value)
{
    if (record.kind == 1 || record.kind == 2)
    {
        const long index = roundedAwayFromZero (value);

        if (record.choiceLabels == nullptr)
            return std::to_string (index);

        // A choice record's range is its index range: 0 up to its maximum, the last name.
        const long last = record.maximum > 0.0f ? (long) record.maximum : 0L;
        return record.choiceLabels[index < 0 ? 0 : (index > last ? last : index)];
    }

    const char* unit = record.unitLabel != nullptr ? record.unitLabel : "";

    if (std::strcmp (unit, "ms") == 0)
        return std::to_string (roundedAwayFromZero (value)) + " ms";

    if (std::strcmp (unit, "%") == 0)
        return std::to_string (roundedAwayFromZero (value)) + "%";

    const float size = std::abs (value);
    std::string number;

    if (size < 10.0f)
        number = fixed (value, 2);
    else if (size < 100.0f)
        number = fixed (value, 1);
    else
        number = std::to_string (roundedAwayFromZero (value));

    return number + " " + unit;
}
