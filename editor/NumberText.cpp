/*
 * Formats doubles with std::to_chars, so the text never takes the process locale's decimal
 * separator; whole-number output rounds halves to even first.
 */
#include "editor/NumberText.h"

#include <charconv>
#include <cmath>

namespace NumberText
{
    double roundHalfToEven (double x) noexcept
    {
        // An exact half is rounded through x/2: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
        // round(1.75) = 4.
        if (std::abs (x - std::trunc (x)) == 0.5)
            return 2.0 * std::round (x * 0.5);

        return std::round (x);
    }

    namespace
    {
        juce::String write (double x, std::chars_format format, int precision)
        {
            char buffer[400];   // enough for any double in fixed notation with a few decimals
            const auto result = std::to_chars (buffer, buffer + sizeof (buffer), x, format, precision);

            // A failed conversion yields an empty string.
            if (result.ec != std::errc())
                return {};

            return juce::String (buffer, (size_t) (result.ptr - buffer));
        }
    }

    juce::String fixed (double x, int decimals)
    {
        if (decimals > 0)
            return write (x, std::chars_format::fixed, juce::jmin (decimals, 20));

        // Below 9e15 the rounded value fits an int64 exactly; larger or non-finite values go
        // through to_chars instead.
        if (std::isfinite (x) && std::abs (x) < 9.0e15)
            return juce::String ((juce::int64) roundHalfToEven (x));

        return write (x, std::chars_format::fixed, 0);
    }

    juce::String general (double x)
    {
        return write (x, std::chars_format::general, 6);
    }
}
