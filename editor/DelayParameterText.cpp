#include "editor/DelayParameterText.h"

#include "editor/NumberText.h"

#include <cmath>
#include <cstring>

namespace
{
    /** Halves away from zero; a value that is not finite counts as 0. */
    long roundedAwayFromZero (float v)
    {
        return std::isfinite (v) ? std::lround (v) : 0L;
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
        number = NumberText::fixed (value, 2).toStdString();
    else if (size < 100.0f)
        number = NumberText::fixed (value, 1).toStdString();
    else
        number = std::to_string (roundedAwayFromZero (value));

    return number + " " + unit;
}
