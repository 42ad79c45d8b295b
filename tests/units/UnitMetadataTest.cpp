// What the editor's display units answer straight from the factory, for every unit type and for
// type numbers outside the range: never initialised, never given a sample rate, so all of this
// must work on constructor state alone. Every unit answers from its own parameter table.

#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
/** A tolerance that asks for equality within four units in the last place (EXPECT_FLOAT_EQ). */
constexpr float withinFourUlps = -1.0f;

// One point of a parameter's display curve: the normalized value handed to convertFromNormalized
// and the value it must show.
struct DisplayPoint
{
    float normalized;
    float shown;
    // 0 asks for exact equality (EXPECT_NEAR with no slack), a positive value allows that margin
    // either way, and withinFourUlps (-1) makes expectShown use EXPECT_FLOAT_EQ instead.
    float tolerance;
};

// What a fresh unit must answer for one parameter index: getParameterName, getParameterUnit,
// getDefaultParameter (compared exactly) and getParameterKind, plus the display points checked
// through convertFromNormalized.
struct ParameterRow
{
    const char* name;
    const char* unit;
    float defaultValue;
    // Compared with getParameterKind; the compressor's and the filter's Type rows carry 2, and
    // every other row carries 0.
    int kind;
    std::vector<DisplayPoint> display;
};

// Everything one createFXUnit result must answer: its name, its parameter rows in index order, its
// fallback answers beyond its count, and its sync rate range.
struct UnitRow
{
    // Used only as the gtest instance suffix; the name that getName must return is the separate
    // name field.
    const char* testName;
    int type;
    const char* name;
    // The number of rows must equal getNumParameters, and each row is checked at the index of its
    // position.
    std::vector<ParameterRow> parameters;
    // What the indices just beyond the count (count, count + 3), index 9 and index -1 answer.
    const char* unitBeyond;
    std::vector<DisplayPoint> displayBeyond;
    // Expected from getSyncMinRate and getSyncMaxRate and compared exactly: 0.25 to 4 for the
    // panner and the delay, 0 to 16 for every other row.
    double syncMin, syncMax;
};

/** The fallback display of a unit whose conversion beyond its count is the value times a scale. */
std::vector<DisplayPoint> scaledBeyond (float scale)
{
    // Two points, 0.3 and 0.25, that must show scale times the value within four ULPs; with a
    // scale of 100, 0.3 must show 30.
    return { { 0.3f, scale * 0.3f, withinFourUlps }, { 0.25f, scale * 0.25f, withinFourUlps } };
}

// The answers of a unit with no parameters: the name EMPTY, an empty fallback label, the value
// itself as its display, and a sync range of 0 to 16. The empty type and each out-of-range type
// number use this row.
UnitRow emptyUnitRow (const char* testName, int type)
{
    return { testName, type, "EMPTY", {}, "", scaledBeyond (1.0f), 0.0, 16.0 };
}

// Built once, on the first call, as a function-local static; INSTANTIATE_TEST_SUITE_P reads its
// size at registration, so every row, the out-of-range ones included, becomes its own test
// instance.
const std::vector<UnitRow>& unitTable()
{
    // One row per unit type, then four out-of-range type numbers. Display points pin each
    // conversion at its default and its ends. Switch-like parameters get points on both sides of
    // their threshold: 0.49 against 0.5 for the panner's Waveform and Sync, the delay's Sync and
    // the compressor's Type; 0.32/0.33 and 0.66/0.67 for the filter's Type; and 0.99 against 1 for
    // the phaser's Stages (7 and 8) and the filter's Orders (36 and 48 dB/oct). Output rows also
    // pin a floor: the compressor shows -100 dB at both 0 and 0.000005.
    static const std::vector<UnitRow> table {
        emptyUnitRow ("Empty", FXUnitType::empty),

        { "Panner", FXUnitType::panner, "Dalmo Swaye(e)r",
          { { "Width", "%", 0.25f, 0, { { 0.25f, 25.0f, 0.0f } } },
            { "Rate", "Hz", 0.25f, 0, { { 0.25f, 1.0f, 0.0f }, { 1.0f, 4.0f, 0.0f } } },
            { "Waveform", "", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.49f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } } },
            { "Sync", "", 0.0f, 0, { { 0.3f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } } },
            { "Pan", "", 0.5f, 0, { { 0.5f, 0.5f, 0.0f }, { 0.2f, 0.2f, 0.0f } } } },
          "", scaledBeyond (1.0f), 0.25, 4.0 },

        { "Delay", FXUnitType::delay, "Delay",
          { { "Time", "ms", 0.05f, 0, { { 0.05f, 91.0f, 0.0f }, { 0.0f, 50.0f, 0.0f }, { 1.0f, 1000.0f, 0.0f }, { 0.5f, 249.0f, 0.0f } } },
            { "Feedback", "%", 0.2f, 0, { { 0.2f, 20.0f, 1e-4f }, { 1.0f, 100.0f, 0.0f } } },
            { "HP", "Hz", 0.0f, 0, { { 0.0f, 20.0f, 0.0f }, { 0.5f, 1270.0f, 0.0f }, { 1.0f, 5020.0f, 0.0f } } },
            { "LP", "Hz", 0.35f, 0, { { 0.35f, 1325.0f, 1e-3f }, { 0.0f, 100.0f, 0.0f }, { 1.0f, 10100.0f, 0.0f } } },
            { "Sync", "%", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.49f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
            { "Mix", "%", 0.3f, 0, { { 0.3f, 30.0f, 1e-4f }, { 1.0f, 100.0f, 0.0f } } } },
          "%", scaledBeyond (1.0f), 0.25, 4.0 },

        { "Chorus", FXUnitType::chorus, "Chorus",
          { { "Speed", "Hz", 0.2f, 0, { { 0.2f, 1.0f, 1e-6f }, { 1.0f, 5.0f, 0.0f } } },
            { "Amount", "%", 0.2f, 0, { { 0.2f, 20.0f, 1e-4f } } },
            { "Stereo", "%", 0.5f, 0, { { 0.5f, 50.0f, 0.0f } } },
            { "Mix", "%", 0.5f, 0, { { 0.5f, 50.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } } },
          "%", scaledBeyond (100.0f), 0.0, 16.0 },

        { "Flanger", FXUnitType::flanger, "Flanger",
          { { "Speed", "Hz", 0.2f, 0, { { 0.2f, 0.2f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
            { "Amount", "%", 0.25f, 0, { { 0.25f, 25.0f, 0.0f } } },
            { "Feedback", "%", 0.6f, 0, { { 0.6f, 60.0f, 1e-4f } } },
            { "Tone", "Hz", 0.7f, 0, { { 0.7f, 7452.0f, 1e-2f }, { 0.0f, 200.0f, 0.0f }, { 1.0f, 15000.0f, 0.0f } } },
            { "Mix", "%", 0.5f, 0, { { 0.5f, 50.0f, 0.0f } } } },
          "%", scaledBeyond (100.0f), 0.0, 16.0 },

        { "Phaser", FXUnitType::phaser, "Phaser",
          { { "Freq", "Hz", 0.25f, 0, { { 0.25f, 0.5f, 0.0f }, { 1.0f, 2.0f, 0.0f } } },
            { "Depth", "%", 0.5f, 0, { { 0.5f, 50.0f, 0.0f } } },
            { "Center", "Hz", 0.5f, 0, { { 0.5f, 950.0f, 0.0f }, { 0.0f, 200.0f, 0.0f }, { 1.0f, 3200.0f, 0.0f } } },
            { "Feedback", "%", 0.3f, 0, { { 0.3f, 30.0f, 1e-4f } } },
            { "Mix", "%", 0.5f, 0, { { 0.5f, 50.0f, 0.0f } } },
            { "Stages", "", 0.5f, 0, { { 0.5f, 4.0f, 0.0f }, { 0.0f, 0.0f, 0.0f }, { 0.2f, 1.0f, 0.0f }, { 0.99f, 7.0f, 0.0f }, { 1.0f, 8.0f, 0.0f } } } },
          "%", scaledBeyond (100.0f), 0.0, 16.0 },

        { "Reverb", FXUnitType::reverb, "Reverb",
          { { "Width",   "%", 0.4f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } },
            { "Damping", "%", 0.5f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } },
            { "Size",    "%", 0.3f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } },
            { "Mix",     "%", 0.3f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } } },
          "%", { { 0.25f, 25.0f, 1e-4f } }, 0.0, 16.0 },

        { "Vibrato", FXUnitType::vibrato, "Vibrato",
          { { "Amount", "%", 0.25f, 0, { { 0.25f, 25.0f, 0.0f } } },
            { "Frequency", "Hz", 0.4f, 0, { { 0.4f, 4.3f, 1e-5f }, { 0.0f, 0.5f, 0.0f }, { 1.0f, 10.0f, 0.0f } } },
            { "Duty", "%", 0.5f, 0, { { 0.5f, 0.0f, 0.0f }, { 0.0f, -100.0f, 0.0f }, { 1.0f / 3.0f, -33.333f, 1e-3f }, { 1.0f, 100.0f, 0.0f } } },
            { "Phase", "deg", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.5f, 180.0f, 0.0f }, { 1.0f, 360.0f, 0.0f } } } },
          "%", scaledBeyond (100.0f), 0.0, 16.0 },

        { "Tremolo", FXUnitType::tremolo, "Tremolo",
          { { "Depth", "%", 0.25f, 0, { { 0.25f, 25.0f, 0.0f } } },
            { "Frequency", "Hz", 0.4f, 0, { { 0.4f, 4.3f, 1e-5f }, { 1.0f, 10.0f, 0.0f } } },
            { "Duty", "%", 0.5f, 0, { { 0.5f, 0.0f, 0.0f }, { 0.0f, -100.0f, 0.0f } } },
            { "Phase", "deg", 0.0f, 0, { { 1.0f, 360.0f, 0.0f } } },
            { "Sync", "", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } } },
          "%", scaledBeyond (100.0f), 0.0, 16.0 },

        { "Equalizer", FXUnitType::equalizer, "Equalizer",
          { { "Lo Cut", "Hz", 0.0f, 0, { { 0.0f, 20.0f, 0.0f }, { 1.0f, 120.0f, 1e-4f } } },
            { "Lo Shelf", "Hz", 0.5f, 0, { { 0.5f, 290.0f, 1e-4f }, { 0.0f, 80.0f, 0.0f }, { 1.0f, 500.0f, 1e-4f } } },
            { "Lo Gain", "dB", 0.5f, 0, { { 0.0f, -24.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 1.0f, 24.0f, 0.0f } } },
            { "Hi Cut", "Hz", 1.0f, 0, { { 1.0f, 20000.0f, 0.0f }, { 0.0f, 7500.0f, 0.0f } } },
            { "Hi Shelf", "Hz", 0.5f, 0, { { 0.5f, 9800.0f, 0.0f }, { 0.0f, 1600.0f, 0.0f }, { 1.0f, 18000.0f, 0.0f } } },
            { "Hi Gain", "dB", 0.5f, 0, { { 0.0f, -24.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 1.0f, 24.0f, 0.0f } } } },
          "dB", scaledBeyond (1.0f), 0.0, 16.0 },

        { "Compressor", FXUnitType::compressor, "Compressor",
          { { "Sustain", "%", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.5f, 50.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } },
            { "Output", "dB", 0.5f, 0, { { 0.5f, 0.0f, 1e-6f }, { 1.0f, 6.0206f, 1e-3f }, { 0.25f, -6.0206f, 1e-3f },
                                         { 0.0f, -100.0f, 0.0f }, { 0.000005f, -100.0f, 0.0f } } },
            { "Type", "", 0.0f, 2, { { 0.0f, 0.0f, 0.0f }, { 0.49f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } } },
          "%", scaledBeyond (100.0f), 0.0, 16.0 },

        { "Booster", FXUnitType::booster, "Booster",
          { { "Boost", "", 0.0f, 0, { { 0.3f, 0.3f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
            { "Bass", "", 0.0f, 0, { { 0.7f, 0.7f, 0.0f } } },
            { "Treble", "", 0.0f, 0, { { 0.2f, 0.2f, 0.0f } } } },
          "", scaledBeyond (1.0f), 0.0, 16.0 },

        { "Distortion", FXUnitType::distortion, "Distortion",
          { { "Drive", "%", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.5f, 50.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } },
            { "Tone", "Hz", 0.5f, 0, { { 0.0f, 1000.0f, 0.0f }, { 0.5f, 2750.0f, 0.0f }, { 1.0f, 8000.0f, 0.0f } } },
            { "Output", "dB", 0.7f, 0, { { 0.7f, -3.098f, 1e-3f }, { 1.0f, 0.0f, 0.0f }, { 0.00001f, -100.0f, 0.0f },
                                         { 0.0f, -100.0f, 0.0f } } } },
          "", scaledBeyond (1.0f), 0.0, 16.0 },

        { "MultibandGate", FXUnitType::multibandGate, "Gate",
          { { "Thrs Bass",     "dB", 0.0f, 0, { { 0.0f, -160.0f, 1e-4f }, { 0.25f, -120.0f, 1e-4f }, { 1.0f, 0.0f, 1e-4f } } },
            { "Thrs Low Mid",  "dB", 0.0f, 0, { { 0.0f, -160.0f, 1e-4f }, { 0.25f, -120.0f, 1e-4f }, { 1.0f, 0.0f, 1e-4f } } },
            { "Thrs High Mid", "dB", 0.0f, 0, { { 0.0f, -160.0f, 1e-4f }, { 0.25f, -120.0f, 1e-4f }, { 1.0f, 0.0f, 1e-4f } } },
            { "Thrs Treble",   "dB", 0.0f, 0, { { 0.0f, -160.0f, 1e-4f }, { 0.25f, -120.0f, 1e-4f }, { 1.0f, 0.0f, 1e-4f } } },
            { "Release",       "%",  0.3f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } } },
          "dB", { { 0.25f, -120.0f, 1e-4f } }, 0.0, 16.0 },

        // The Pitch display follows the stored Range, which is at its factory value 1.0 here.
        { "PitchShift", FXUnitType::pitchShift, "Harmoly",
          { { "Pitch", "%",  0.5f, 0, { { 0.0f, -100.0f, 1e-4f }, { 0.25f, -50.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } },
            { "Gain",  "dB", 0.5f, 0, { { 0.0f, -10.0f, 1e-4f }, { 0.25f, -5.0f, 1e-4f }, { 1.0f, 10.0f, 1e-4f } } },
            { "Range", "%",  1.0f, 0, { { 0.0f, 5.0f, 1e-4f }, { 0.25f, 28.75f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } } },
          "", { { 0.25f, 0.25f, 1e-4f } }, 0.0, 16.0 },

        { "TapeSaturation", FXUnitType::tapeSaturation, "Tape Saturation",
          { { "Input",   "dB", 0.666667f, 0, { { 0.0f, -48.0f, 1e-4f }, { 0.25f, -30.0f, 1e-4f }, { 1.0f, 24.0f, 1e-4f } } },
            { "Output",  "dB", 0.666667f, 0, { { 0.0f, -48.0f, 1e-4f }, { 0.25f, -30.0f, 1e-4f }, { 1.0f, 24.0f, 1e-4f } } },
            { "Gloss",   "%",  0.7f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } },
            { "Quality", "%",  0.7f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } },
            { "Mix",     "%",  1.0f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 1e-4f } } } },
          "%", { { 0.25f, 25.0f, 1e-4f } }, 0.0, 16.0 },

        { "Filter", FXUnitType::filter, "Filter",
          { { "Frequency", "Hz", 1.0f, 0, { { 1.0f, 20000.0f, 0.01f }, { 0.0f, 20.0f, 0.0f }, { 0.5f, 2517.5f, 0.01f } } },
            { "Resonance", "%", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 0.0f } } },
            { "Type", "", 0.0f, 2, { { 0.0f, 0.0f, 0.0f }, { 0.32f, 0.0f, 0.0f }, { 0.33f, 1.0f, 0.0f },
                                     { 0.5f, 1.0f, 0.0f }, { 0.66f, 1.0f, 0.0f }, { 0.67f, 2.0f, 0.0f }, { 1.0f, 2.0f, 0.0f } } },
            { "Orders", "dB/oct", 0.0f, 0, { { 0.0f, 12.0f, 0.0f }, { 1.0f / 3.0f, 24.0f, 0.0f }, { 0.5f, 24.0f, 0.0f },
                                             { 0.99f, 36.0f, 0.0f }, { 1.0f, 48.0f, 0.0f } } } },
          "", scaledBeyond (1.0f), 0.0, 16.0 },

        { "StereoWidth", FXUnitType::stereoWidth, "Vastrel",
          { { "Width",     "%",  0.5f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 50.0f, 1e-4f }, { 1.0f, 200.0f, 1e-4f } } },
            { "Offset",    "ms", 0.0f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 12.5f, 1e-4f }, { 1.0f, 50.0f, 1e-4f } } },
            { "Side",      "",   1.0f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 0.0f, 1e-4f }, { 1.0f, 1.0f, 1e-4f } } },
            { "Diffusion", "",   0.0f, 0, { { 0.0f, 0.0f, 1e-4f }, { 0.25f, 0.0f, 1e-4f }, { 1.0f, 1.0f, 1e-4f } } } },
          "", { { 0.25f, 0.25f, 1e-4f } }, 0.0, 16.0 },

        { "BitCrush", FXUnitType::bitCrush, "Bitcrush",
          { { "Bits", "", 1.0f, 0, { { 1.0f, 16.0f, 0.0f }, { 0.0f, 3.0f, 0.0f }, { 0.5f, 9.5f, 0.0f } } } },
          "", scaledBeyond (1.0f), 0.0, 16.0 },

        // Type numbers outside 0..18 give the empty unit.
        emptyUnitRow ("TypeMinusOne", -1),
        emptyUnitRow ("TypeNineteen", FXUnitType::numTypes),
        emptyUnitRow ("TypeOneThousand", 1000),
        emptyUnitRow ("TypeMinusOneThousand", -1000),
    };

    return table;
}

// Checks one display point against a converted value, choosing the comparison from the point's
// tolerance.
void expectShown (const DisplayPoint& point, float shown)
{
    // Comparing the sentinel with == works because both sides are the same -1.0f constant; every
    // other tolerance in the table is 0 or positive.
    if (point.tolerance == withinFourUlps)
    {
        EXPECT_FLOAT_EQ (point.shown, shown) << "at x = " << point.normalized;
    }
    else
        EXPECT_NEAR (point.shown, shown, point.tolerance) << "at x = " << point.normalized;
}

// The parameter is a row index into unitTable rather than a type, so the out-of-range rows run the
// same body.
class UnitMetadata : public ::testing::TestWithParam<size_t> {};

TEST_P (UnitMetadata, AnswersFromConstructorStateAlone)
{
    const auto& row = unitTable()[GetParam()];
    // Taken straight from the factory, with no init, setSampleRate or prepare, so every answer
    // below comes from constructor state.
    std::unique_ptr<FXUnit> unit (createFXUnit (row.type));
    const int count = (int) row.parameters.size();

    EXPECT_STREQ (row.name, unit->getName());
    // ASSERT stops the test on a mismatch, since the loop below walks the row's count of indices
    // on the unit.
    ASSERT_EQ (count, unit->getNumParameters());
    EXPECT_FALSE (unit->isBypassed());

    for (int i = 0; i < count; ++i)
    {
        const auto& p = row.parameters[(size_t) i];
        SCOPED_TRACE (std::string (row.name) + " parameter " + std::to_string (i) + " " + p.name);

        EXPECT_STREQ (p.name, unit->getParameterName (i));
        EXPECT_STREQ (p.unit, unit->getParameterUnit (i));
        // This comparison is exact, so a default such as 0.666667 must match the unit's stored
        // float bit for bit.
        EXPECT_EQ (p.defaultValue, unit->getDefaultParameter (i));
        EXPECT_EQ (p.kind, unit->getParameterKind (i));
        // No parameter of a fresh unit has its option set.
        EXPECT_FALSE (unit->getParameterOption (i));

        for (const auto& d : p.display)
            expectShown (d, unit->convertFromNormalized (i, d.normalized));
    }

    // Beyond the count, and below 0: empty name, the unit's fallback label and display, plain kind,
    // a default of 0.
    for (int beyond : { count, count + 3, 9, -1 })
    {
        // Only 9 could fall inside the range, and only for a unit with ten or more parameters; no
        // row has more than six, so all four indices are checked for every row.
        if (beyond >= 0 && beyond < count)
            continue;

        SCOPED_TRACE ("index " + std::to_string (beyond));
        EXPECT_STREQ ("", unit->getParameterName (beyond));
        // For example, beyond its count the delay answers %, the equalizer dB and the panner an
        // empty label.
        EXPECT_STREQ (row.unitBeyond, unit->getParameterUnit (beyond));
        EXPECT_EQ (0, unit->getParameterKind (beyond));
        EXPECT_EQ (0.0f, unit->getDefaultParameter (beyond));

        // The fallback conversion: the chorus shows 0.3 as 30, the gate shows 0.25 as -120, and
        // the pitch shifter shows 0.25 unchanged.
        for (const auto& d : row.displayBeyond)
            expectShown (d, unit->convertFromNormalized (beyond, d.normalized));
    }

    // A fresh, never-initialised unit reads 0 at the first index beyond its count.
    EXPECT_EQ (0.0f, unit->getParameter (count));

    EXPECT_EQ (row.syncMin, unit->getSyncMinRate());
    EXPECT_EQ (row.syncMax, unit->getSyncMaxRate());

    // With every Sync switch at its default (off) nothing follows the tempo; index 6 stands for
    // the slot's on/off switch.
    for (int i = 0; i <= std::max (6, count); ++i)
        EXPECT_FALSE (unit->isParameterSynced (i)) << "index " << i;
}

// FXUnitType::isValid filters out the out-of-range rows before marking, so each type from 0 to
// numTypes - 1 needs a row of its own.
TEST (UnitMetadata, TheTableCoversEveryUnitType)
{
    std::vector<bool> seen ((size_t) FXUnitType::numTypes, false);

    for (const auto& row : unitTable())
        if (FXUnitType::isValid (row.type))
            seen[(size_t) row.type] = true;

    for (int type = 0; type < FXUnitType::numTypes; ++type)
        EXPECT_TRUE (seen[(size_t) type]) << "type " << type;
}

// Gives each instance its row's testName, which gtest requires to be unique and made only of
// letters, digits and underscores; hence names such as TypeMinusOne rather than -1.
std::string unitRowName (const ::testing::TestParamInfo<size_t>& info)
{
    return unitTable()[info.param].testName;
}

INSTANTIATE_TEST_SUITE_P (EveryUnitType, UnitMetadata, ::testing::Range ((size_t) 0, unitTable().size()), unitRowName);

// Turning one unit's Sync switch on must mark exactly its rate parameter as tempo-synced among
// indices 0 to 6, and setting the switch just below one half must unmark it.
TEST (UnitMetadata, SyncSwitchesMakeOnlyTheirRateParameterFollowTheTempo)
{
    // The unit type, the index of its Sync switch, the index that must then follow the tempo, and
    // what getParameter returns for the switch after 0.5 is set.
    struct Case { int type; int syncIndex; int syncedIndex; float readBack; };

    // the delay and tremolo keep the switch as a flag, the panner as a ramp target
    for (const Case c : { Case { FXUnitType::delay, 4, 0, 1.0f }, Case { FXUnitType::tremolo, 4, 1, 1.0f }, Case { FXUnitType::panner, 3, 1, 0.5f } })
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (c.type));
        // Unlike the constructor-state test, the unit is initialised here before the switch is
        // set.
        unit->init();
        unit->setParameter (c.syncIndex, 0.5f);    // a switch is on at exactly one half

        // The delay and the tremolo read the switch back as 1, while the panner reads back the 0.5
        // it was given.
        EXPECT_EQ (c.readBack, unit->getParameter (c.syncIndex)) << c.type;

        for (int i = 0; i <= 6; ++i)
            EXPECT_EQ (i == c.syncedIndex, unit->isParameterSynced (i)) << "type " << c.type << " index " << i;

        // 0.49 is below the one-half threshold, so the switch goes off again and the rate
        // parameter stops following the tempo.
        unit->setParameter (c.syncIndex, 0.49f);
        EXPECT_FALSE (unit->isParameterSynced (c.syncedIndex)) << c.type;
    }
}

// The equalizer has six parameters, so index 7 lies beyond its count yet is still labelled dB; the
// filter's index 7 has no label, and its index 4, equal to its count, defaults to 0.
TEST (UnitMetadata, EqualizerAnswersDecibelsForEveryIndexAboveItsLastAndFilterNothing)
{
    std::unique_ptr<FXUnit> equalizer (createFXUnit (FXUnitType::equalizer));
    std::unique_ptr<FXUnit> filter (createFXUnit (FXUnitType::filter));

    EXPECT_STREQ (equalizer->getParameterUnit (7), "dB");
    EXPECT_STREQ (filter->getParameterUnit (7), "");
    EXPECT_EQ (filter->getDefaultParameter (4), 0.0f);
}

// Only distortion index 0 keeps an option; a request on its index 1, or on index 0 of the five
// other types listed below, reads back false.
TEST (UnitMetadata, OnlyTheDistortionDriveHasTheOneTenthOption)
{
    std::unique_ptr<FXUnit> distortion (createFXUnit (FXUnitType::distortion));

    EXPECT_FALSE (distortion->getParameterOption (0));
    distortion->setParameterOption (1, true);
    EXPECT_FALSE (distortion->getParameterOption (1));

    distortion->setParameterOption (0, true);
    EXPECT_TRUE (distortion->getParameterOption (0));
    // With the option on, the Drive display is one tenth of its usual range: 1 shows 10 and 0.5
    // shows 5, against 100 and 50 without it. The Tone at index 1 still shows 2750 at 0.5.
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (0, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (0, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (1, 0.5f), 2750.0f);

    distortion->setParameterOption (0, false);
    // Turning the option off restores the full range, so 1 shows 100 again.
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (0, 1.0f), 100.0f);

    for (int type : { FXUnitType::filter, FXUnitType::equalizer, FXUnitType::compressor, FXUnitType::booster, FXUnitType::bitCrush })
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        unit->setParameterOption (0, true);
        EXPECT_FALSE (unit->getParameterOption (0)) << unit->getName();
    }
}

// Side and Diffusion, at indices 2 and 3, display as switches whose threshold is exactly one half.
TEST (UnitMetadata, StereoWidthSwitchesDisplayAsZeroOrOne)
{
    std::unique_ptr<FXUnit> width (createFXUnit (FXUnitType::stereoWidth));

    for (int index : { 2, 3 })
    {
        EXPECT_EQ (width->convertFromNormalized (index, 0.4999f), 0.0f);
        EXPECT_EQ (width->convertFromNormalized (index, 0.5f), 1.0f);
    }
}

TEST (UnitMetadata, TapeSaturationDefaultLevelsShowZeroDecibels)
{
    std::unique_ptr<FXUnit> tape (createFXUnit (FXUnitType::tapeSaturation));
    // The table's points for Input and Output (-48 dB at 0, -30 at 0.25, +24 at 1) lie on one
    // straight line over 72 dB. Two thirds of the way along that line is 0 dB, so the default of
    // 0.666667 shows about 0.00002 dB, within the 1e-4 tolerance.
    EXPECT_NEAR (tape->convertFromNormalized (0, tape->getDefaultParameter (0)), 0.0f, 1.0e-4f);
    EXPECT_NEAR (tape->convertFromNormalized (1, tape->getDefaultParameter (1)), 0.0f, 1.0e-4f);
}

// The Pitch display depends on the stored Range value, so the unit is initialised first and Range
// (index 2) is set to 0 before any conversion.
TEST (UnitMetadata, PitchDisplayShrinksWithRange)
{
    std::unique_ptr<FXUnit> pitch (createFXUnit (FXUnitType::pitchShift));
    pitch->init();
    // The table shows Range 0 as 5 %, and the Pitch span shrinks with it from ±100 % to ±5 %.
    pitch->setParameter (2, 0.0f);

    // Range 0: the Pitch display spans -5 % to +5 %.
    EXPECT_NEAR (pitch->convertFromNormalized (0, 0.0f), -5.0f, 1.0e-4f);
    EXPECT_NEAR (pitch->convertFromNormalized (0, 1.0f), 5.0f, 1.0e-4f);
    // The middle of the Pitch range still shows 0 at the shrunken span.
    EXPECT_NEAR (pitch->convertFromNormalized (0, 0.5f), 0.0f, 1.0e-4f);
}
} // namespace
