#pragma once

#include <juce_core/juce_core.h>

/** Number texts that never depend on the process locale: a host that sets a decimal-comma
    LC_NUMERIC or C++ global locale still gets "0.50". (juce::String's own double formatting goes
    through a stream that takes the global locale's punctuation.) */
namespace NumberText
{
    /** x rounded to the nearest integer, halves to the even neighbour (48.5 gives 48, 49.5 gives
        50), independent of the thread's rounding mode. */
    double roundHalfToEven (double x) noexcept;

    /** decimals > 0: fixed notation with exactly that many decimals ("0.50", "-100.0").
        decimals <= 0: the integer roundHalfToEven gives ("-2", "1000"). */
    juce::String fixed (double x, int decimals);

    /** The shortest general form with up to six significant digits, as a stream writes a double
        by default ("50", "0.25", "1e+07"). */
    juce::String general (double x);
}
