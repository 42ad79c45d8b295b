/*
 * Checks FXRack against a recording unit whose calls all go into one shared log, then against the
 * real unit factory. Each fixture test builds a rack from makeRecordingUnit and drains the
 * construction entries with takeLog. It then compares the log entries of the next calls, or lane 0
 * of a processed frame, with the expected values. Every recording unit adds its type number to
 * lane 0, so the sum shows which units ran and that none ran twice. The log is a function-local
 * static shared by all units and all tests, which is why SetUp empties it first. The last two
 * tests use createFXUnit to check that empty slots pass frames bit for bit and that out-of-range
 * type numbers give the empty unit.
 */
#include <gtest/gtest.h>

#include "processor/FXRack.h"
#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    /** A unit that records every lifecycle call into a shared log and adds its type number to
        lane 0 of each processed frame, so that the order of the slots is visible in the output. */
    class RecordingUnit final : public FXUnit
    {
    public:
        explicit RecordingUnit (int t) : type (t) {}

        // Function-local static, built on first use: one log for every RecordingUnit in the
        // process, so entries from several units interleave in call order.
        static std::vector<std::string>& log()
        {
            static std::vector<std::string> entries;
            return entries;
        }

        // Each entry is the type number, a colon and the call, e.g. a type-5 unit being reset logs
        // "5:reset".
        void note (const char* what)    { log().push_back (std::to_string (type) + ":" + what); }

        void init() override                        { note ("init"); }
        void reset() override                       { note ("reset"); }
        void setSampleRate (float) override         { note ("rate"); }
        int getNumParameters() override             { return 0; }
        float getParameter (int) override           { return 0.0f; }
        void setParameter (int, float) override {}
        float getDefaultParameter (int) override    { return 0.0f; }
        const char* getName() override              { return "recording"; }
        const char* getParameterName (int) override { return ""; }
        void prepare() override                     { note ("prepare"); }
        void onActivated() override                 { note ("activated"); }

        // Frames are read as four floats each, so frame i's lane 0 sits at index 4 * i and only
        // that lane changes; with count 1, a type-3 unit turns 0.25 into 3.25.
        void process (float* frames, int count) override
        {
            note ("process");
            for (int i = 0; i < count; ++i)
                frames[4 * i] += (float) type;
        }

        const int type;
    };

    FXUnit* makeRecordingUnit (int type)    { return new RecordingUnit (type); }

    struct RackWithRecordingUnits : public ::testing::Test
    {
        // The log outlives every test, so it is emptied before the rack under test writes its
        // first entry.
        void SetUp() override   { RecordingUnit::log().clear(); }

        // Returns a copy of the log and then empties it, so each check sees only the calls made
        // since the previous takeLog.
        std::vector<std::string> takeLog()
        {
            auto entries = RecordingUnit::log();
            RecordingUnit::log().clear();
            return entries;
        }
    };
}

TEST_F (RackWithRecordingUnits, BuildsAndInitialisesEveryTypeInSlotOrderWithEverySlotEmpty)
{
    FXRack rack (4, makeRecordingUnit);
    const auto entries = takeLog();

    // Each of the 4 slots creates and inits types 0 through 18 in turn, so entry i belongs to type
    // i % 19; e.g. entry 20 is the second slot's type 1.
    ASSERT_EQ (entries.size(), 4u * 19u);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ (entries[i], std::to_string (i % 19) + ":init");

    EXPECT_EQ (rack.numUnitParameters, 24);
    EXPECT_EQ (rack.sampleRate, 44100.0f);

    // After construction, every slot has type 0 active.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (rack.activeType (s), 0);
}

TEST_F (RackWithRecordingUnits, SwitchingResetsTheNewUnitAndActivatesItOnlyWhenFlagged)
{
    FXRack rack (4, makeRecordingUnit);
    takeLog();

    // With the flag false, switching slot 1 to type 5 logs only a reset of the new unit; the unit
    // being left is not called at all.
    rack.setActiveType (1, 5, false);
    EXPECT_EQ (takeLog(), (std::vector<std::string> { "5:reset" }));
    EXPECT_EQ (rack.activeUnit (1), rack.unit (1, 5));

    // With the flag true, the new unit is reset first and then told it was activated.
    rack.setActiveType (2, 7, true);
    EXPECT_EQ (takeLog(), (std::vector<std::string> { "7:reset", "7:activated" }));

    // The same type again: nothing at all, flag or not.
    rack.setActiveType (2, 7, true);
    EXPECT_TRUE (takeLog().empty());

    // Away and back: the same instance returns, reset again.
    auto* before = rack.activeUnit (1);
    // Going back to type 0 resets that slot's type-0 unit, and returning to 5 resets the same
    // type-5 object again rather than a new one.
    rack.setActiveType (1, 0, false);
    rack.setActiveType (1, 5, false);
    EXPECT_EQ (rack.activeUnit (1), before);
    EXPECT_EQ (takeLog(), (std::vector<std::string> { "0:reset", "5:reset" }));
}

TEST_F (RackWithRecordingUnits, FramesRunThroughTheActiveUnitsInSlotOrderAndBypassedOnesPassUnchanged)
{
    FXRack rack (4, makeRecordingUnit);
    rack.setActiveType (0, 3, false);
    rack.setActiveType (3, 11, false);
    takeLog();

    // Only lane 0 is set. Slot 0 adds 3 and slot 3 adds 11, so lane 0 becomes 14.25, and the log
    // shows slot 0 ran before slot 3.
    SampleFrame frame;
    frame.lanes[0] = 0.25f;
    rack.processFrame (frame);
    EXPECT_EQ (frame.lanes[0], 0.25f + 3.0f + 11.0f);
    EXPECT_EQ (takeLog(), (std::vector<std::string> { "3:process", "11:process" }));

    // A bypassed unit is skipped entirely: its process is not called, and lane 0 gets only the 3
    // from slot 0.
    rack.activeUnit (3)->setBypassed (true);
    frame.lanes[0] = 0.0f;
    rack.processFrame (frame);
    EXPECT_EQ (frame.lanes[0], 3.0f);

    for (const auto& entry : takeLog())
        EXPECT_NE (entry, "11:process");
}

TEST_F (RackWithRecordingUnits, SampleRateAndPrepareReachIdleUnitsToo)
{
    FXRack rack (2, makeRecordingUnit);
    takeLog();

    // The new rate reaches all 19 units of both slots, not just the active ones, which gives 38
    // entries.
    rack.setSampleRate (96000.0f);
    EXPECT_EQ (rack.sampleRate, 96000.0f);
    EXPECT_EQ (takeLog().size(), 2u * 19u);

    // prepareAll also calls every unit, in slot order and then type order, from type 0 of slot 0
    // to type 18 of the last slot.
    rack.prepareAll();
    const auto entries = takeLog();
    ASSERT_EQ (entries.size(), 2u * 19u);
    EXPECT_EQ (entries.front(), "0:prepare");
    EXPECT_EQ (entries.back(), "18:prepare");
}

TEST (FXRack, FourEmptySlotsLeaveFramesBitIdentical)
{
    FXRack rack (4, createFXUnit);

    // memcmp compares bits. A -0.0 that came back as +0.0, or the subnormal 1.0e-38 flushed to
    // zero, would fail here even though EXPECT_EQ would accept the zero case.
    for (const float value : { 0.0f, -0.0f, 1.0e-38f, 0.123456789f, -3.5f, 1.0e30f })
    {
        SampleFrame frame;
        frame.lanes[0] = value;
        frame.lanes[1] = -value;
        rack.processFrame (frame);
        EXPECT_EQ (std::memcmp (&frame.lanes[0], &value, sizeof (float)), 0);
        EXPECT_EQ (frame.lanes[1], -value);
    }
}

TEST (FXUnitFactory, NumbersOutsideTheTypeRangeGiveTheEmptyUnit)
{
    // Type 0 is listed with the out-of-range numbers because it must also give the empty unit:
    // named EMPTY, with no parameters, and sync bounds of 0 and 16.
    for (const int type : { -1, 19, 1000, 0 })
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        EXPECT_STREQ (unit->getName(), "EMPTY") << type;
        EXPECT_EQ (unit->getNumParameters(), 0);
        EXPECT_STREQ (unit->getParameterName (3), "");
        EXPECT_EQ (unit->getDefaultParameter (5), 0.0f);
        EXPECT_FALSE (unit->isParameterSynced (0));
        EXPECT_EQ (unit->getSyncMinRate(), 0.0);
        EXPECT_EQ (unit->getSyncMaxRate(), 16.0);
    }
}
