// What the editor's display units of the delay, chorus, flanger, phaser, vibrato, tremolo and
// auto-panner answer straight from the factory: never initialised, never given a sample rate.

#include "units/FXUnitFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// One expected display value: convertFromNormalized at normalized must come within tolerance of
// shown, and a tolerance of 0 asks for exact equality.
struct DisplayPoint
{
    float normalized;
    float shown;
    float tolerance;
};

// Name, unit label and display points of one parameter, in the unit's parameter order; the default
// is compared exactly.
struct ParameterRow
{
    const char* name;
    const char* unit;
    float defaultValue;
    std::vector<DisplayPoint> display;
};

// One unit as the factory makes it. The number of listed parameters is the count the unit must
// report, and syncMin and syncMax are compared exactly with its sync rate limits.
struct UnitRow
{
    int type;
    const char* name;
    std::vector<ParameterRow> parameters;
    const char* unitBeyond;         // label of the index just beyond the count
    float displayScaleBeyond;       // convertFromNormalized (count, x) == scale * x
    double syncMin, syncMax;
};

const std::vector<UnitRow>& unitTable()
{
    // Rows are in the same order as the names in unitRowName, and the instantiated range indexes
    // both, so a new row needs a new name and a longer range.
    static const std::vector<UnitRow> table {
        { FXUnitType::delay, "Delay",
          { { "Time", "ms", 0.05f, { { 0.05f, 91.0f, 0.0f }, { 0.0f, 50.0f, 0.0f }, { 1.0f, 1000.0f, 0.0f }, { 0.5f, 249.0f, 0.0f } } },
            { "Feedback", "%", 0.2f, { { 0.2f, 20.0f, 1e-4f }, { 1.0f, 100.0f, 0.0f } } },
            { "HP", "Hz", 0.0f, { { 0.0f, 20.0f, 0.0f }, { 0.5f, 1270.0f, 0.0f }, { 1.0f, 5020.0f, 0.0f } } },
            { "LP", "Hz", 0.35f, { { 0.35f, 1325.0f, 1e-3f }, { 0.0f, 100.0f, 0.0f }, { 1.0f, 10100.0f, 0.0f } } },
            { "Sync", "%", 0.0f, { { 0.0f, 0.0f, 0.0f }, { 0.49f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
            { "Mix", "%", 0.3f, { { 0.3f, 30.0f, 1e-4f }, { 1.0f, 100.0f, 0.0f } } } },
          "%", 1.0f, 0.25, 4.0 },

        { FXUnitType::chorus, "Chorus",
          { { "Speed", "Hz", 0.2f, { { 0.2f, 1.0f, 1e-6f }, { 1.0f, 5.0f, 0.0f } } },
            { "Amount", "%", 0.2f, { { 0.2f, 20.0f, 1e-4f } } },
            { "Stereo", "%", 0.5f, { { 0.5f, 50.0f, 0.0f } } },
            { "Mix", "%", 0.5f, { { 0.5f, 50.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } } },
          "%", 100.0f, 0.0, 16.0 },

        { FXUnitType::flanger, "Flanger",
          { { "Speed", "Hz", 0.2f, { { 0.2f, 0.2f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
            { "Amount", "%", 0.25f, { { 0.25f, 25.0f, 0.0f } } },
            { "Feedback", "%", 0.6f, { { 0.6f, 60.0f, 1e-4f } } },
            { "Tone", "Hz", 0.7f, { { 0.7f, 7452.0f, 1e-2f }, { 0.0f, 200.0f, 0.0f }, { 1.0f, 15000.0f, 0.0f } } },
            { "Mix", "%", 0.5f, { { 0.5f, 50.0f, 0.0f } } } },
          "%", 100.0f, 0.0, 16.0 },

        { FXUnitType::phaser, "Phaser",
          { { "Freq", "Hz", 0.25f, { { 0.25f, 0.5f, 0.0f }, { 1.0f, 2.0f, 0.0f } } },
            { "Depth", "%", 0.5f, { { 0.5f, 50.0f, 0.0f } } },
            { "Center", "Hz", 0.5f, { { 0.5f, 950.0f, 0.0f }, { 0.0f, 200.0f, 0.0f }, { 1.0f, 3200.0f, 0.0f } } },
            { "Feedback", "%", 0.3f, { { 0.3f, 30.0f, 1e-4f } } },
            { "Mix", "%", 0.5f, { { 0.5f, 50.0f, 0.0f } } },
            { "Stages", "", 0.5f, { { 0.5f, 4.0f, 0.0f }, { 0.0f, 0.0f, 0.0f }, { 0.2f, 1.0f, 0.0f }, { 0.99f, 7.0f, 0.0f }, { 1.0f, 8.0f, 0.0f } } } },
          "%", 100.0f, 0.0, 16.0 },

        { FXUnitType::vibrato, "Vibrato",
          { { "Amount", "%", 0.25f, { { 0.25f, 25.0f, 0.0f } } },
            { "Frequency", "Hz", 0.4f, { { 0.4f, 4.3f, 1e-5f }, { 0.0f, 0.5f, 0.0f }, { 1.0f, 10.0f, 0.0f } } },
            { "Duty", "%", 0.5f, { { 0.5f, 0.0f, 0.0f }, { 0.0f, -100.0f, 0.0f }, { 1.0f / 3.0f, -33.333f, 1e-3f }, { 1.0f, 100.0f, 0.0f } } },
            { "Phase", "deg", 0.0f, { { 0.0f, 0.0f, 0.0f }, { 0.5f, 180.0f, 0.0f }, { 1.0f, 360.0f, 0.0f } } } },
          "%", 100.0f, 0.0, 16.0 },

        { FXUnitType::tremolo, "Tremolo",
          { { "Depth", "%", 0.25f, { { 0.25f, 25.0f, 0.0f } } },
            { "Frequency", "Hz", 0.4f, { { 0.4f, 4.3f, 1e-5f }, { 1.0f, 10.0f, 0.0f } } },
            { "Duty", "%", 0.5f, { { 0.5f, 0.0f, 0.0f }, { 0.0f, -100.0f, 0.0f } } },
            { "Phase", "deg", 0.0f, { { 1.0f, 360.0f, 0.0f } } },
            { "Sync", "", 0.0f, { { 0.0f, 0.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } } },
          "%", 100.0f, 0.0, 16.0 },

        { FXUnitType::panner, "Dalmo Swaye(e)r",
          { { "Width", "%", 0.25f, { { 0.25f, 25.0f, 0.0f } } },
            { "Rate", "Hz", 0.25f, { { 0.25f, 1.0f, 0.0f }, { 1.0f, 4.0f, 0.0f } } },
            { "Waveform", "", 0.0f, { { 0.0f, 0.0f, 0.0f }, { 0.49f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } } },
            { "Sync", "", 0.0f, { { 0.3f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } } },
            { "Pan", "", 0.5f, { { 0.5f, 0.5f, 0.0f }, { 0.2f, 0.2f, 0.0f } } } },
          "", 1.0f, 0.25, 4.0 },
    };

    return table;
}

// Parameterised over the row index, so each unit reports as a separately named test.
class DelayModulationDisplayUnits : public ::testing::TestWithParam<size_t> {};

// The unit comes straight from the factory; no init or setSampleRate call comes before these
// checks.
TEST_P (DelayModulationDisplayUnits, AnswersFromConstructorStateAlone)
{
    const auto& row = unitTable()[GetParam()];
    std::unique_ptr<FXUnit> unit (createFXUnit (row.type));
    const int count = (int) row.parameters.size();

    EXPECT_STREQ (row.name, unit->getName());
    // ASSERT ends this test when the count differs, because the loop below indexes the unit with
    // the table's count.
    ASSERT_EQ (count, unit->getNumParameters());
    EXPECT_FALSE (unit->isBypassed());

    for (int i = 0; i < count; ++i)
    {
        const auto& p = row.parameters[(size_t) i];
        SCOPED_TRACE (std::string (row.name) + " parameter " + std::to_string (i));

        EXPECT_STREQ (p.name, unit->getParameterName (i));
        EXPECT_STREQ (p.unit, unit->getParameterUnit (i));
        EXPECT_EQ (p.defaultValue, unit->getDefaultParameter (i));
        EXPECT_EQ (0, unit->getParameterKind (i));
        EXPECT_FALSE (unit->getParameterOption (i));

        // Each display point is checked at its own normalized value; for example, Delay Time at
        // 0.5 must show exactly 249 ms, and Vibrato Duty at one third must show -33.333 within
        // 0.001.
        for (const auto& d : p.display)
            EXPECT_NEAR (d.shown, unit->convertFromNormalized (i, d.normalized), d.tolerance) << "at x = " << d.normalized;
    }

    // Beyond the count: empty name, the unit's fallback label and display, a zero value.
    EXPECT_STREQ ("", unit->getParameterName (count));
    // An index three past the end must also give an empty name, so the fallback covers more than
    // the first index beyond the count.
    EXPECT_STREQ ("", unit->getParameterName (count + 3));
    EXPECT_STREQ (row.unitBeyond, unit->getParameterUnit (count));
    // Beyond the count, the display is scale times x: with scale 100 and x = 0.3 the unit must
    // show 30, and with scale 1 it must show 0.3.
    EXPECT_FLOAT_EQ (row.displayScaleBeyond * 0.3f, unit->convertFromNormalized (count, 0.3f));
    EXPECT_EQ (0.0f, unit->getParameter (count));

    // Exact comparison: the delay and the panner must report 0.25 to 4, and the other five units 0
    // to 16.
    EXPECT_EQ (row.syncMin, unit->getSyncMinRate());
    EXPECT_EQ (row.syncMax, unit->getSyncMaxRate());

    // With every Sync switch at its default (off) nothing follows the tempo; index 6 stands for
    // the slot's on/off switch.
    for (int i = 0; i <= 6; ++i)
        EXPECT_FALSE (unit->isParameterSynced (i)) << "index " << i;
}

// Gives each instance a readable name; info.param indexes this array, so it must stay in the
// table's order.
std::string unitRowName (const ::testing::TestParamInfo<size_t>& info)
{
    static const char* const names[] { "Delay", "Chorus", "Flanger", "Phaser", "Vibrato", "Tremolo", "Panner" };
    return names[info.param];
}

// The range is half-open, giving indices 0 to 6, one instance for each of the seven rows.
INSTANTIATE_TEST_SUITE_P (DelayAndModulationUnits, DelayModulationDisplayUnits, ::testing::Range ((size_t) 0, (size_t) 7), unitRowName);

TEST (DelayModulationDisplayUnits, FactoryTypesOutsideTheRangeGiveTheEmptyUnit)
{
    // Each of the four types tried, two negative and two from 19 upward, must give the unit named
    // EMPTY with no parameters and an empty name at index 0.
    for (int type : { -1, 19, 1000, -1000 })
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        EXPECT_STREQ ("EMPTY", unit->getName()) << type;
        EXPECT_EQ (0, unit->getNumParameters()) << type;
        EXPECT_STREQ ("", unit->getParameterName (0)) << type;
    }
}

TEST (DelayModulationDisplayUnits, SyncSwitchesMakeOnlyTheirRateParameterFollowTheTempo)
{
    // syncIndex is the switch, syncedIndex the rate parameter it governs, and readBack what
    // getParameter returns after the switch is set to 0.5.
    struct Case { int type; int syncIndex; int syncedIndex; float readBack; };

    // the delay and tremolo keep the switch as a flag, the panner as a ramp target
    for (const Case c : { Case { FXUnitType::delay, 4, 0, 1.0f }, Case { FXUnitType::tremolo, 4, 1, 1.0f }, Case { FXUnitType::panner, 3, 1, 0.5f } })
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (c.type));
        // Unlike the display test, this one calls init before setting the switch.
        unit->init();
        unit->setParameter (c.syncIndex, 0.5f);    // a switch is on at exactly one half

        // The delay and tremolo read back 1 for a switch set to 0.5; the panner reads back the 0.5
        // it was given.
        EXPECT_EQ (c.readBack, unit->getParameter (c.syncIndex)) << c.type;

        // Indices 0 to 6 are checked so that only the governed rate parameter reports synced, and
        // none of the others, the switch itself included.
        for (int i = 0; i <= 6; ++i)
            EXPECT_EQ (i == c.syncedIndex, unit->isParameterSynced (i)) << "type " << c.type << " index " << i;

        // 0.49, just under one half, must turn the switch off again and release the rate parameter
        // from the tempo.
        unit->setParameter (c.syncIndex, 0.49f);
        EXPECT_FALSE (unit->isParameterSynced (c.syncedIndex)) << c.type;
    }
}
} // namespace
