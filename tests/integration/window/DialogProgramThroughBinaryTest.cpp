// The preset browser's export through the real binary, in the in-process host, where the system's
// dialog program is a stand-in for zenity: one that prints the chosen path and leaves a child behind
// that holds its output for 30 s, as a program that starts a helper of its own may, one that notes
// how it was started, and one that refuses the host's window as its parent.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/DialogPrograms.h"
#include "tests/support/ProcessWatch.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/host/EditorSession.h"
#include "tools/host/LeftOpen.h"

#include <csignal>
#include <cstdlib>

namespace pivrel::integration
{
namespace
{
    bool hasDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }

    /** How many pixels of an image have the message line's mark colour, the orange of the strip
        along its left end (the browser shows it nowhere else). */
    int countMarkPixels (const juce::Image& image)
    {
        const juce::Colour mark (0xffe0805a);
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (std::abs (pixel.getRed() - mark.getRed()) < 24 && std::abs (pixel.getGreen() - mark.getGreen()) < 24
                    && std::abs (pixel.getBlue() - mark.getBlue()) < 24)
                    ++count;
            }
        }

        return count;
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

        ASSERT_NE (programFolder.getFolder(), juce::File());
        ASSERT_TRUE (record.createDirectory() && home.createDirectory());
        environment.set ("HOME", home.getFullPathName());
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

    // The only dialog programs the plug-in finds are the tests' stand-ins.
    test_support::ScopedDialogPrograms programFolder;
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

// A program that refuses the host's window as its parent (zenity 3.90 to 3.92 end with status 255
// on --attach, before showing anything) is asked again without it, and the export goes on; one
// that fails either way is told in the browser's message line, which lies over the foot of the
// open browser's columns.
TEST_F (DialogProgramThroughBinaryTest, aProgramThatRefusesTheParentWindowIsAskedAgainWithoutItAndAFailureThatStaysIsTold)
{
    struct Case
    {
        const char* name;
        const char* withoutParent;
        bool answers;
    };

    const Case cases[] {
        { "answers without it", "echo \"$RECORD/chosen.pivrelpreset\"", true },
        { "fails either way",   "exit 255", false },
    };

    // At 100 % in the large layout.
    const juce::Rectangle<int> messageLine { 631, 333, 328, 24 };
    const auto starts = record.getChildFile ("starts"), chosen = record.getChildFile ("chosen.pivrelpreset");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        starts.deleteFile();
        ASSERT_NE (programFolder.writeScript ("zenity", "echo \"$*\" >> \"$RECORD/starts\"\n"
                                                        "case \"$*\" in *--attach*) exit 255;; esac\n"
                                                        + juce::String (c.withoutParent)),
                   juce::File());

        hosting::EditorSession session (*host, false);
        ASSERT_TRUE (session.isOpen());
        ASSERT_TRUE (session.runUntil ([&] { return session.getWindowSize().getWidth() == 1224; }, 5000, 50));

        hosting::queueOpening (session, hosting::LeftOpen::exportDialog, 120);
        session.run();

        const auto startLines = [&] { return juce::StringArray::fromLines (starts.loadFileAsString().trimEnd()); };
        const auto told = [&] { return countMarkPixels (session.capture (messageLine)) > 20; };

        ASSERT_TRUE (session.runUntil ([&] { return startLines().size() == 2 && (c.answers ? chosen.getSize() == 440 : told()); },
                                       20000, 20))
            << "starts:\n" << starts.loadFileAsString();

        const auto lines = startLines();
        EXPECT_TRUE (lines[0].contains ("--attach=" + juce::String (session.getHostWindowId()))) << lines[0];
        EXPECT_FALSE (lines[1].contains ("--attach")) << lines[1];

        // Nothing is told of a dialog that answered.
        if (c.answers)
            EXPECT_FALSE (session.runUntil (told, 500, 50)) << "the message line shows after an answer";
    }
}

} // namespace pivrel::integration
