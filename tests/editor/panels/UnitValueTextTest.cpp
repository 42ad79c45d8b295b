// The value texts of the unit panels: the three formatters, the per-type table with its special
// texts, the option-dependent Drive, the pitch shifter's own Pitch text, and the same texts under
// a decimal-comma locale.

#include "editor/panels/FXUPitchShiftView.h"
#include "editor/panels/UnitPanelFactory.h"
#include "editor/panels/UnitValueText.h"
#include "tests/support/DecimalCommaLocale.h"
#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    struct TextCase
    {
        int type;
        int index;
        float value;
        const char* expected;
    };

    /** Every case goes through a fresh display unit of its type, as a panel's would. */
    const TextCase unitCases[] = {
        { FXUnitType::delay,          2, 0.0f,   "20 Hz" },        // HP at its lowest
        { FXUnitType::delay,          0, 0.0f,   "50 ms" },
        { FXUnitType::delay,          1, 1.0f,   "100 %" },
        { FXUnitType::delay,          4, 1.0f,   "" },             // Sync
        { FXUnitType::flanger,        0, 0.2f,   "0.20 Hz" },      // Speed: F 2
        { FXUnitType::flanger,        3, 1.0f,   "15.00 kHz" },    // Tone: F 0 in kHz gets two decimals
        { FXUnitType::tremolo,        1, 0.0f,   "0.50 Hz" },      // Frequency: V 2
        { FXUnitType::tremolo,        4, 0.0f,   "" },
        { FXUnitType::compressor,     1, 0.0f,   "-inf" },
        { FXUnitType::compressor,     2, 1.0f,   "" },
        { FXUnitType::panner,         4, 0.0f,   "R: 100" },
        { FXUnitType::panner,         4, 1.0f,   "L: 100" },
        { FXUnitType::panner,         4, 0.5f,   "C" },
        { FXUnitType::panner,         4, 0.75f,  "L: 50" },
        { FXUnitType::panner,         4, 0.25f,  "R: 50" },
        { FXUnitType::panner,         2, 1.0f,   "" },
        { FXUnitType::panner,         3, 1.0f,   "" },
        { FXUnitType::stereoWidth,    0, 0.0f,   "Mono" },
        { FXUnitType::stereoWidth,    0, 0.5f,   "Stereo" },
        { FXUnitType::stereoWidth,    0, 1.0f,   "200 %" },
        { FXUnitType::booster,        0, 0.333f, "33 %" },
        { FXUnitType::booster,        1, 0.333f, "33 %" },
        { FXUnitType::booster,        2, 0.333f, "33 %" },
        { FXUnitType::bitCrush,       0, 1.0f,   "16.00 " },       // empty label leaves the blank
        { FXUnitType::filter,         2, 0.2f,   "Lowpass" },
        { FXUnitType::filter,         2, 0.33f,  "Bandpass" },
        { FXUnitType::filter,         2, 0.5f,   "Bandpass" },
        { FXUnitType::filter,         2, 0.66f,  "Bandpass" },
        { FXUnitType::filter,         2, 0.9f,   "Highpass" },
        { FXUnitType::filter,         3, 1.0f,   "48 dB/oct" },
        { FXUnitType::multibandGate,  0, 0.0f,   "-160.0 dB" },    // no "-inf" for a threshold
        { FXUnitType::multibandGate,  4, 0.3f,   "30 %" },
        { FXUnitType::equalizer,      2, 0.5f,   "0.0 dB" },       // Lo Gain: V 1
        { FXUnitType::equalizer,      3, 1.0f,   "20.00 kHz" },
        { FXUnitType::tapeSaturation, 0, 1.0f,   "24.0 dB" },
        { FXUnitType::distortion,     2, 0.0f,   "-inf" },
        { FXUnitType::pitchShift,     1, 1.0f,   "10.0 dB" },
        { 42,                         0, 0.0f,   "50 ms" },        // an unknown type: the general text
    };

    juce::String textOf (const TextCase& c)
    {
        // An unknown type's row is asked with a delay unit, to see the general number text.
        std::unique_ptr<FXUnit> unit (createFXUnit (FXUnitType::isValid (c.type) ? c.type : FXUnitType::delay));
        return getParameterValueText (c.type, unit.get(), c.index, c.value);
    }

    void expectAllTexts()
    {
        for (auto& c : unitCases)
            EXPECT_EQ (textOf (c), c.expected) << "type " << c.type << " index " << c.index << " value " << c.value;

        EXPECT_EQ (formatFrequencyText (999.6f, 0), "1000 Hz");     // the unit is chosen before rounding
        EXPECT_EQ (formatFrequencyText (1000.0f, 0), "1.00 kHz");
        EXPECT_EQ (formatFrequencyText (12500.0f, 0), "12.50 kHz");
        EXPECT_EQ (formatDecibelText (-100.0f), "-inf");
        EXPECT_EQ (formatDecibelText (-99.99f), "-100.0 dB");
        EXPECT_EQ (formatDecibelText (0.0f), "0.0 dB");
        EXPECT_EQ (formatValueText ("%", 48.5f, 0), "48 %");         // halves go to the even neighbour
        EXPECT_EQ (formatValueText ("%", 49.5f, 0), "50 %");
        EXPECT_EQ (formatValueText ("%", -2.5f, 0), "-2 %");
        EXPECT_EQ (formatValueText ("%", -0.4f, 0), "0 %");
        EXPECT_EQ (formatValueText ("", 9.5f, 2), "9.50 ");
    }
}

TEST (UnitValueText, TableOfTextsAndFormatterEdges)
{
    expectAllTexts();
}

TEST (UnitValueText, BypassIndexAndMissingUnitGiveNoText)
{
    for (int type = 0; type < FXUnitType::numTypes; ++type)
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        EXPECT_EQ (getParameterValueText (type, unit.get(), 6, 1.0f), "") << type;
        EXPECT_EQ (getParameterValueText (type, nullptr, 0, 0.5f), "") << type;

        auto panel = createUnitPanel (type);
        EXPECT_EQ (panel->getParameterText (0, 0.5f), "") << "a panel without a display unit, type " << type;
        panel->showUnitOfType (type);
        EXPECT_EQ (panel->getParameterText (6, 0.0f, false), "") << type;
    }
}

TEST (UnitValueText, DistortionDriveFollowsTheRowOption)
{
    auto panel = createUnitPanel (FXUnitType::distortion);
    panel->showUnitOfType (FXUnitType::distortion);

    EXPECT_EQ (panel->getParameterText (0, 1.0f, false), "100 %");   // Pre and Post rows
    EXPECT_EQ (panel->getParameterText (0, 1.0f, true), "10 %");     // the Loop row
    EXPECT_EQ (panel->getParameterText (0, 1.0f, false), "100 %");   // the option is set on every ask
}

TEST (UnitValueText, PitchTextFollowsTheRangeKnob)
{
    FXUPitchShiftView panel;
    panel.showUnitOfType (FXUnitType::pitchShift);

    panel.setControlValue (2, 0.0f);
    EXPECT_EQ (panel.getParameterText (0, 1.0f), "5.00 %");
    EXPECT_EQ (panel.getParameterText (0, 0.0f), "-5.00 %");
    EXPECT_EQ (panel.getParameterText (0, 0.5f), "0.00 %");

    panel.setControlValue (2, 1.0f);
    EXPECT_EQ (panel.getParameterText (0, 1.0f), "100.00 %");
    EXPECT_EQ (panel.getParameterText (0, 0.25f), "-50.00 %");

    EXPECT_EQ (panel.getParameterText (1, 0.5f), "0.0 dB");          // the other parameters as usual
}

TEST (UnitValueText, TextsIgnoreADecimalCommaLocale)
{
    test_support::ScopedDecimalCommaLocale locale;

    if (! locale.isActive())
        GTEST_SKIP() << "no decimal-comma locale could be installed or built";

    expectAllTexts();

    FXUPitchShiftView panel;
    panel.showUnitOfType (FXUnitType::pitchShift);
    panel.setControlValue (2, 0.0f);
    EXPECT_EQ (panel.getParameterText (0, 1.0f), "5.00 %");
}
