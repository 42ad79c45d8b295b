// The value texts of the delay section's knobs, read from the processor's own descriptor table.

#include "editor/DelayParameterText.h"

#include "tests/support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace
{
    // Finds a table row by its parameter index. A missing index throws, which fails the test.
    const ParameterDescriptor& row (int index)
    {
        for (const auto& d : delayParameters)
            if (d.index == index)
                return d;

        throw std::logic_error ("no such delay parameter");
    }
}

TEST (DelayParameterText, FormatsEachUnitAsTheOverlayShowsIt)
{
    // These hand-built descriptors reach the fallback branches: a bare number, a choice without
    // names and a choice with names.
    static const char* const noUnitChoices[] = { "A", "B" };
    const ParameterDescriptor emptyUnit { 0, 0, 0.0f, 10.0f, 0.0f, "Blank", "", "", nullptr };
    const ParameterDescriptor unnamedChoice { 0, 2, 0.0f, 1.0f, 0.0f, "Choice", "", "", nullptr };
    const ParameterDescriptor namedChoice { 0, 1, 0.0f, 1.0f, 0.0f, "Choice", "", "", noUnitChoices };

    struct Case { const ParameterDescriptor& record; float value; const char* text; };
    // Decimals depend on magnitude before rounding: below 10 gives two, below 100 gives one, and
    // otherwise none. So 99.96 gives "100.0" and 9.99 dB keeps "9.99", while 10 and -10 dB give
    // one decimal. Percentages round to whole numbers, halves away from zero. Choice indices are
    // clamped to the names, so 7 and -3 give the last and first.
    const Case cases[] = {
        { row (5), 20.0f, "20%" },
        { row (6), 0.5f, "0.50 Hz" },
        { row (6), 4.0f, "4.00 Hz" },
        { row (6), 9.999f, "10.00 Hz" },      // the format is chosen before rounding
        { row (7), 49.6f, "50%" },
        { row (8), 0.0f, "0.00 dB" },
        { row (8), -10.0f, "-10.0 dB" },
        { row (8), 10.0f, "10.0 dB" },
        { row (8), 9.99f, "9.99 dB" },
        { row (8), -9.99f, "-9.99 dB" },
        { row (9), 100.0f, "100%" },
        { row (9), 0.5f, "1%" },              // halves away from zero
        { row (9), -0.5f, "-1%" },
        { row (0), 499.5f, "500 ms" },
        { row (0), 4000.0f, "4000 ms" },
        { row (2), 200.0f, "200%" },
        { row (1), 0.6f, "On" },
        { row (1), 0.4f, "Off" },
        { row (4), 1.0f, "Post" },
        { row (94), 1.0f, "DIRECT" },
        { row (94), 7.0f, "DIRECT" },         // a choice index is held inside its names
        { row (94), -3.0f, "NORM" },
        { namedChoice, 0.5f, "B" },
        { unnamedChoice, 1.4f, "1" },
        { emptyUnit, 3.0f, "3.00 " },
        { emptyUnit, 99.96f, "100.0 " },
        { emptyUnit, 150.5f, "151 " },
        { emptyUnit, -150.5f, "-151 " } };

    for (const auto& c : cases)
        EXPECT_EQ (formatParameterValue (c.record, c.value), c.text) << c.record.name << " " << c.value;
}

TEST (DelayParameterText, KeepsTheDecimalPointUnderADecimalCommaLocale)
{
    test_support::ScopedDecimalCommaLocale comma;

    if (! comma.isActive())
        GTEST_SKIP() << "no decimal-comma locale available (none installed, localedef missing)";

    char printed[32];
    // snprintf follows the process locale, so a comma here confirms the locale is in force. The
    // formatter must still print a point.
    std::snprintf (printed, sizeof (printed), "%.2f", 0.5);
    ASSERT_STREQ (printed, "0,50");   // the locale really is in force

    EXPECT_EQ (formatParameterValue (row (6), 0.5f), "0.50 Hz");
    EXPECT_EQ (formatParameterValue (row (8), -10.0f), "-10.0 dB");
}
