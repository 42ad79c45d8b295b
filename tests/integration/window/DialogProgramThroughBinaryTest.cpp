// The preset browser's export through the real binary, in the in-process host, where the system's
// dialog program is a stand-in for zenity: one that prints the chosen path and leaves a child behind
// that holds its output for 30 s, as a program that starts a helper of its own may, and one that
// notes how it was started.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/ProcessWatch.h"
#include "tests/support/ProgramFolder.h"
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

        ASSERT_NE (programs, juce::File());
        ASSERT_TRUE (record.createDirectory() && home.createDirectory());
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

    test_support::ScopedProgramFolder programFolder;
    juce::File programs = programFolder.getFolder();
    juce::File folder = juce::File::createTempFile ("dialog-program");
    juce::File record = folder.getChildFile ("record"), home = folder.getChildFile ("home");
    ScopedEnvironment environment;
    std::unique_ptr<hosting::PluginHost> host;
};

// The export reaches the printed path while the child still holds the program's output, and the
// host's message loop never stands still for the child's 30 s meanwhile. The bounds are generous:
// they tell seconds from the child's half minute, nothing finer.
TEST_F (DialogProgramThroughBinaryTest, theChosenPathArrivesAndTheHostKeepsTurningWhileAChildOfTheProgramHoldsItsOutput)
{
    ASSERT_NE (programFolder.writeScript ("zenity", "sleep 30 &\n"
                                                    "echo $! > \"$RECORD/leftover\"\n"
                                                    "echo \"$RECORD/chosen.pivrelpreset\""),
               juce::File());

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

// The system's dialog is kept above the host's window that holds the plug-in's: the program is
// given that window as its parent, by its X id.
TEST_F (DialogProgramThroughBinaryTest, theDialogProgramIsGivenTheHostsWindowAsItsParent)
{
    ASSERT_NE (programFolder.writeScript ("zenity", "printf '%s\\n' \"$@\" > \"$RECORD/arguments\""), juce::File());
    const auto arguments = record.getChildFile ("arguments");

    hosting::EditorSession session (*host, false);
    ASSERT_TRUE (session.isOpen());
    ASSERT_TRUE (session.runUntil ([&] { return session.getWindowSize().getWidth() == 1224; }, 5000, 50));

    hosting::queueOpening (session, hosting::LeftOpen::exportDialog, 120);
    session.run();
    ASSERT_TRUE (session.runUntil ([&] { return arguments.loadFileAsString().contains ("--filename="); }, 20000, 20))
        << "the stand-in did not run";

    const auto hostWindow = session.getHostWindowId();
    ASSERT_NE (hostWindow, 0u);
    EXPECT_TRUE (juce::StringArray::fromLines (arguments.loadFileAsString()).contains ("--attach=" + juce::String (hostWindow)))
        << "host window " << hostWindow << ", arguments:\n" << arguments.loadFileAsString();
}

} // namespace pivrel::integration
