// The preset browser's export through the real binary, in the in-process host, where the system's
// dialog program is a stand-in for zenity that prints the chosen path and leaves a child behind
// that holds its output for 30 s, as a program that starts a helper of its own may.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/ProcessWatch.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/host/EditorSession.h"
#include "tools/host/LeftOpen.h"

#include <csignal>

namespace pivrel::integration
{
namespace
{
    bool hasDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }
}

class DialogProgramThroughBinaryTest : public PluginBinaryTest
{
protected:
    void SetUp() override
    {
        PluginBinaryTest::SetUp();

        if (! hasDisplay())
            GTEST_SKIP() << "no display (run under xvfb-run)";

        ASSERT_TRUE (programs.createDirectory() && record.createDirectory() && home.createDirectory());
        environment.set ("HOME", home.getFullPathName());
        environment.set ("PATH", programs.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {}));
        environment.set ("RECORD", record.getFullPathName());

        host = loadPlugin();
        ASSERT_NE (host, nullptr);
        host->prepare (44100.0, 512);
    }

    void TearDown() override
    {
        if (host != nullptr)
            host->release();

        host.reset();
        folder.deleteRecursively();
        PluginBinaryTest::TearDown();
    }

    juce::File folder = juce::File::createTempFile ("dialog-program");
    juce::File programs = folder.getChildFile ("programs"), record = folder.getChildFile ("record"),
               home = folder.getChildFile ("home");
    ScopedEnvironment environment;
    std::unique_ptr<hosting::PluginHost> host;
};

// The export reaches the printed path while the child still holds the program's output, and the
// host's message loop never stands still for the child's 30 s meanwhile. The bounds are generous:
// they tell seconds from the child's half minute, nothing finer.
TEST_F (DialogProgramThroughBinaryTest, theChosenPathArrivesAndTheHostKeepsTurningWhileAChildOfTheProgramHoldsItsOutput)
{
    const auto zenity = programs.getChildFile ("zenity");
    ASSERT_TRUE (zenity.replaceWithText ("#!/bin/sh\n"
                                         "sleep 30 &\n"
                                         "echo $! > \"$RECORD/leftover\"\n"
                                         "echo \"$RECORD/chosen.pivrelpreset\"\n", false, false, "\n"));
    ASSERT_TRUE (zenity.setExecutePermission (true));

    const auto chosen = record.getChildFile ("chosen.pivrelpreset");
    test_support::LeftoverProcess leftover;
    bool arrived = false;
    juce::uint32 arrivedAfter = 0, longestGap = 0;

    {
        hosting::EditorSession session (*host, false);
        ASSERT_TRUE (session.isOpen());
        ASSERT_TRUE (session.runUntil ([&] { return session.getWindowSize().getWidth() == 1224; }, 5000, 50));

        test_support::MessageLoopWatch watch;
        const auto started = juce::Time::getMillisecondCounter();
        hosting::queueOpening (session, hosting::LeftOpen::exportDialog, 120);
        session.run();

        // A whole preset file: the 16-byte header and the 424-byte payload.
        arrived = session.runUntil ([&] { return chosen.getSize() == 440; }, 20000, 20);
        arrivedAfter = juce::Time::getMillisecondCounter() - started;
        longestGap = watch.longestGapMilliseconds;
    }

    leftover.pid = record.getChildFile ("leftover").loadFileAsString().trim().getIntValue();
    ASSERT_GT (leftover.pid, 0) << "the stand-in did not run";
    const auto state = test_support::processState (leftover.pid);
    EXPECT_TRUE (state != 0 && state != 'Z') << "the child that holds the output is gone already";

    EXPECT_TRUE (arrived) << "no preset file at the chosen path";
    EXPECT_LT (arrivedAfter, 20000u) << "the export waited for the child that held the output";
    EXPECT_LT (longestGap, 10000u) << "the host's message loop was held up";
}

} // namespace pivrel::integration
