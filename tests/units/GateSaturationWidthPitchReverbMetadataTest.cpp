// Names, counts, labels, defaults and display conversions of the multiband gate, tape saturation,
// stereo width, pitch shifter and reverb, asked of units straight from the factory: a unit panel's
// display unit is never initialised and never given a sample rate, so all of this must work on
// constructor state alone.

#include "units/FXUnitFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// One parameter's expected answers: its name and unit label, its default as a normalized value,
// and its display at three normalized points.
struct ParameterRow
{
    const char* name;
    const char* unit;
    float defaultValue;
    // display value at x = 0, 0.25 and 1
    float display0, displayQuarter, display1;
};

struct UnitRow
{
    // The number passed to createFXUnit; name is what getName must return.
    int type;
    const char* name;
    std::vector<ParameterRow> parameters;
    const char* unitBeyondCount;        // label asked for an index past the count
    float displayBeyondCountAtQuarter;  // convertFromNormalized past the count, x = 0.25
};

const std::vector<UnitRow>& unitTable()
{
    // At 0.25, each display sits a quarter of the way between its ends: the gate thresholds give
    // -160 + 0.25 * 160 = -120 dB, the tape levels give -48 + 0.25 * 72 = -30 dB, and Range gives
    // 5 + 0.25 * 95 = 28.75 %.
    static const std::vector<UnitRow> rows {
        { 13, "Gate",
          { { "Thrs Bass",     "dB", 0.0f, -160.0f, -120.0f, 0.0f },
            { "Thrs Low Mid",  "dB", 0.0f, -160.0f, -120.0f, 0.0f },
            { "Thrs High Mid", "dB", 0.0f, -160.0f, -120.0f, 0.0f },
            { "Thrs Treble",   "dB", 0.0f, -160.0f, -120.0f, 0.0f },
            { "Release",       "%",  0.3f, 0.0f, 25.0f, 100.0f } },
          "dB", -120.0f },
        { 15, "Tape Saturation",
          { { "Input",   "dB", 0.666667f, -48.0f, -30.0f, 24.0f },
            { "Output",  "dB", 0.666667f, -48.0f, -30.0f, 24.0f },
            { "Gloss",   "%",  0.7f, 0.0f, 25.0f, 100.0f },
            { "Quality", "%",  0.7f, 0.0f, 25.0f, 100.0f },
            { "Mix",     "%",  1.0f, 0.0f, 25.0f, 100.0f } },
          "%", 25.0f },
        { 17, "Vastrel",
          { { "Width",     "%",  0.5f, 0.0f, 50.0f, 200.0f },
            { "Offset",    "ms", 0.0f, 0.0f, 12.5f, 50.0f },
            { "Side",      "",   1.0f, 0.0f, 0.0f, 1.0f },
            { "Diffusion", "",   0.0f, 0.0f, 0.0f, 1.0f } },
          "", 0.25f },
        // The Pitch display follows the stored Range, which is at its factory value 1.0 here.
        { 14, "Harmoly",
          { { "Pitch", "%",  0.5f, -100.0f, -50.0f, 100.0f },
            { "Gain",  "dB", 0.5f, -10.0f, -5.0f, 10.0f },
            { "Range", "%",  1.0f, 5.0f, 28.75f, 100.0f } },
          "", 0.25f },
        { 6, "Reverb",
          { { "Width",   "%", 0.4f, 0.0f, 25.0f, 100.0f },
            { "Damping", "%", 0.5f, 0.0f, 25.0f, 100.0f },
            { "Size",    "%", 0.3f, 0.0f, 25.0f, 100.0f },
            { "Mix",     "%", 0.3f, 0.0f, 25.0f, 100.0f } },
          "%", 25.0f },
    };
    return rows;
}
} // namespace

TEST (GateSaturationWidthPitchReverbMetadata, DisplayUnitsAnswerFromConstructorState)
{
    for (const auto& row : unitTable())
    {
        SCOPED_TRACE (row.name);
        // The unique_ptr takes ownership of the pointer that createFXUnit returns.
        std::unique_ptr<FXUnit> unit (createFXUnit (row.type));

        EXPECT_STREQ (unit->getName(), row.name);
        ASSERT_EQ (unit->getNumParameters(), (int) row.parameters.size());

        for (int i = 0; i < (int) row.parameters.size(); ++i)
        {
            const auto& p = row.parameters[(size_t) i];
            SCOPED_TRACE (p.name);
            EXPECT_STREQ (unit->getParameterName (i), p.name);
            EXPECT_STREQ (unit->getParameterUnit (i), p.unit);
            EXPECT_FLOAT_EQ (unit->getDefaultParameter (i), p.defaultValue);
            EXPECT_NEAR (unit->convertFromNormalized (i, 0.0f), p.display0, 1.0e-4f);
            EXPECT_NEAR (unit->convertFromNormalized (i, 0.25f), p.displayQuarter, 1.0e-4f);
            EXPECT_NEAR (unit->convertFromNormalized (i, 1.0f), p.display1, 1.0e-4f);
            // Every parameter of these five units reports kind 0, is not synced and has no option
            // set.
            EXPECT_EQ (unit->getParameterKind (i), 0);
            EXPECT_FALSE (unit->isParameterSynced (i));
            EXPECT_FALSE (unit->getParameterOption (i));
        }

        // Past the count, the name is empty both at the first index beyond it and at 9, yet the
        // label and display still answer for each unit: at 9 the gate gives dB and -120 at 0.25,
        // while the width and pitch units give an empty label and return 0.25 unchanged.
        const int beyond = (int) row.parameters.size();
        EXPECT_STREQ (unit->getParameterName (beyond), "");
        EXPECT_STREQ (unit->getParameterName (9), "");
        EXPECT_STREQ (unit->getParameterUnit (9), row.unitBeyondCount);
        EXPECT_NEAR (unit->convertFromNormalized (9, 0.25f), row.displayBeyondCountAtQuarter, 1.0e-4f);
        EXPECT_FALSE (unit->isParameterSynced (6));
        // All five units share the same sync range, 0 to 16, even though none of their parameters
        // is synced.
        EXPECT_EQ (unit->getSyncMinRate(), 0.0);
        EXPECT_EQ (unit->getSyncMaxRate(), 16.0);
    }
}

TEST (GateSaturationWidthPitchReverbMetadata, SwitchesDisplayAsZeroOrOne)
{
    std::unique_ptr<FXUnit> width (createFXUnit (17));

    for (int index : { 2, 3 })
    {
        // Indices 2 and 3 of type 17 are Side and Diffusion; 0.4999 shows 0 and 0.5 shows 1, so
        // each switch flips at exactly half.
        EXPECT_EQ (width->convertFromNormalized (index, 0.4999f), 0.0f);
        EXPECT_EQ (width->convertFromNormalized (index, 0.5f), 1.0f);
    }
}

TEST (GateSaturationWidthPitchReverbMetadata, TapeSaturationDefaultLevelsShowZeroDecibels)
{
    std::unique_ptr<FXUnit> tape (createFXUnit (15));
    // The default 0.666667 maps to -48 + 0.666667 * 72, about 0.00002 dB, which is inside the 1e-4
    // tolerance.
    EXPECT_NEAR (tape->convertFromNormalized (0, tape->getDefaultParameter (0)), 0.0f, 1.0e-4f);
    EXPECT_NEAR (tape->convertFromNormalized (1, tape->getDefaultParameter (1)), 0.0f, 1.0e-4f);
}

TEST (GateSaturationWidthPitchReverbMetadata, PitchDisplayShrinksWithRange)
{
    std::unique_ptr<FXUnit> pitch (createFXUnit (14));
    // Here init comes first, and Range at 0 displays as 5 %, so the Pitch span narrows from ±100 %
    // to ±5 % while its midpoint stays at 0.
    pitch->init();
    pitch->setParameter (2, 0.0f);

    // Range 0: the Pitch display spans -5 % to +5 %.
    EXPECT_NEAR (pitch->convertFromNormalized (0, 0.0f), -5.0f, 1.0e-4f);
    EXPECT_NEAR (pitch->convertFromNormalized (0, 1.0f), 5.0f, 1.0e-4f);
    EXPECT_NEAR (pitch->convertFromNormalized (0, 0.5f), 0.0f, 1.0e-4f);
}
