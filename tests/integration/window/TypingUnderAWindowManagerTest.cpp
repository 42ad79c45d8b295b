// Typing into the plug-in's window from the real binary, hosted by the host stand-in on an X
// server of the test's own with the openbox window manager running, driven from outside with
// xdotool as a person would drive it: real pointer clicks that the window manager sees (and
// answers by moving the X focus to the host's top-level window), then real keystrokes, and the
// clicks that follow them. The preset browser's own file dialogs (the system has no dialog
// program here) are driven the same way: they must stay above the host's window, open with the
// focus where typing goes, and take Return and Escape.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/ChildProcessEnd.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace pivrel::integration
{
namespace
{
    const juce::File xvfbRun ("/usr/bin/xvfb-run"), openbox ("/usr/bin/openbox"), xdotool ("/usr/bin/xdotool");

    /** Points of the large layout, in the window's own pixels: the middle of each control. */
    namespace At
    {
        const juce::Point<int> timeBox { 1057, 207 }, feedbackBox { 1057, 304 };
        const juce::Point<int> presetName { 1096, 126 }, saveAsButton { 730, 77 };
        const juce::Point<int> loadButton { 852, 77 }, exportButton { 924, 77 };

        /** A place of the window that a file dialog, on the middle of the screen, leaves free. */
        const juce::Point<int> besideTheDialogs { 100, 700 };
        const juce::Point<int> nameField { 795, 215 }, saveButton { 867, 243 };
        const juce::Point<int> firstUnitMenu { 246, 29 }, freezeBox { 1041, 400 }, freezeModeBox { 1148, 400 };

        /** Empty places that take no input: beside the maker's logo, and on the product logo. */
        const juce::Point<int> elsewhere[] { { 1000, 700 }, { 1100, 40 } };
    }

    /** A child process whose output is collected on a thread of its own while it runs. */
    class RunningProcess
    {
    public:
        explicit RunningProcess (const juce::StringArray& command)
        {
            started = process.start (test_support::throughShell (command));

            if (started)
                reader = std::thread ([this]
                {
                    // A byte at a time: a read returns only once it has all the bytes asked for.
                    std::string line;

                    for (char c = 0; process.readProcessOutput (&c, 1) == 1;)
                    {
                        line += c;

                        if (c == '\n')
                        {
                            const std::lock_guard<std::mutex> lock (mutex);
                            output += juce::String::fromUTF8 (line.data(), (int) line.size());
                            line.clear();
                        }
                    }

                    const std::lock_guard<std::mutex> lock (mutex);
                    output += juce::String::fromUTF8 (line.data(), (int) line.size());

                    ended = true;
                });
        }

        ~RunningProcess()
        {
            if (started && ! process.waitForProcessToFinish (30000))
                process.kill();

            if (reader.joinable())
                reader.join();
        }

        juce::String getOutput()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return output;
        }

        /** Waits for a line that starts with the prefix and returns the rest of it, or "" when the
            process ends or the time runs out first. */
        juce::String waitForLine (const juce::String& prefix, int milliseconds)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

            for (;;)
            {
                for (const auto& line : juce::StringArray::fromLines (getOutput()))
                    if (line.startsWith (prefix))
                        return line.fromFirstOccurrenceOf (prefix, false, false).trim();

                if (ended || juce::Time::getMillisecondCounter() > end)
                    return {};

                juce::Thread::sleep (20);
            }
        }

        /** Waits for the process to end and gives its exit status; a crash or hang of the
            process ends the test as one. */
        juce::uint32 finish (int milliseconds)
        {
            if (process.waitForProcessToFinish (milliseconds) && reader.joinable())
                reader.join();

            return test_support::waitForChildEnd (process, "the host", 0, getOutput());
        }

        bool started = false;

    private:
        juce::ChildProcess process;
        std::thread reader;
        std::mutex mutex;
        juce::String output;
        std::atomic<bool> ended { false };
    };

    /** Runs xdotool on the given display, with the server's key, and returns what it printed,
        trimmed. */
    juce::String runXdotool (const juce::String& display, const juce::File& authority, const juce::StringArray& arguments)
    {
        juce::StringArray command { "/usr/bin/env", "DISPLAY=" + display, "XAUTHORITY=" + authority.getFullPathName(),
                                    xdotool.getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess process;

        if (! process.start (command))
            return {};

        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (10000);
        return output.trim();
    }

    /** One float of a preset file's payload. */
    float payloadValue (const juce::File& preset, int index)
    {
        juce::MemoryBlock bytes;
        preset.loadFileAsData (bytes);

        if (bytes.getSize() < (size_t) (16 + 4 * (index + 1)))
            return -1.0f;

        float value = 0.0f;
        std::memcpy (&value, static_cast<const char*> (bytes.getData()) + 16 + 4 * index, sizeof (value));
        return value;
    }
}

class TypingUnderAWindowManagerTest : public PluginBinaryTest
{
protected:
    void SetUp() override
    {
        PluginBinaryTest::SetUp();

        for (const auto& program : { xvfbRun, openbox, xdotool })
            if (! program.existsAsFile())
                GTEST_SKIP() << program.getFullPathName() << " is not installed (tools/install-packages.sh)";

        holdFile = dataFolders.userDataHome().getSiblingFile ("close-the-window");
        authority = dataFolders.userDataHome().getSiblingFile ("Xauthority");
        home = dataFolders.userDataHome().getSiblingFile ("home");
        noPrograms = dataFolders.userDataHome().getSiblingFile ("no-programs");
        ASSERT_TRUE (home.createDirectory() && noPrograms.createDirectory());
    }

    void TearDown() override
    {
        // Whatever happened, the window is closed and the server ends.
        if (host != nullptr)
        {
            holdFile.create();
            host.reset();
        }

        PluginBinaryTest::TearDown();
    }

    /** Starts the host on a server of the test's own with openbox on it, the window held open,
        and waits until openbox has taken the window on. openbox gets the desktop's data folders,
        where its themes are; xvfb-run ends the server (and with it openbox) when the host ends.
        The host finds its home folder in the test's, and no dialog program on its PATH. */
    void startHost (const juce::StringArray& hostArguments)
    {
        const auto serverNumber = juce::String (300 + (int) (juce::Time::getMillisecondCounter() % 300));
        juce::StringArray command { xvfbRun.getFullPathName(), "-a", "-n", serverNumber, "-f", authority.getFullPathName(),
                                    "-s", "-screen 0 1600x1000x24", "/bin/sh", "-c",
                                    "echo \"display: $DISPLAY\"; "
                                    "env -u XDG_DATA_DIRS -u XDG_DATA_HOME \"$0\" --sm-disable >/dev/null 2>&1 & exec \"$@\"",
                                    openbox.getFullPathName(), "/usr/bin/env", "HOME=" + home.getFullPathName(),
                                    "PATH=" + noPrograms.getFullPathName(), PIVREL_HOST_TOOL, "show",
                                    pluginBinary().getFullPathName(), "--wait", "0", "--hold-until", holdFile.getFullPathName() };
        command.addArray (hostArguments);
        host = std::make_unique<RunningProcess> (command);
        ASSERT_TRUE (host->started);

        display = host->waitForLine ("display:", 30000);
        window = host->waitForLine ("holding: window", 60000);
        ASSERT_TRUE (display.isNotEmpty() && window.isNotEmpty()) << host->getOutput();

        // Clicks into the window until openbox makes it the active one: openbox runs and manages it.
        ASSERT_TRUE (waitForXdotool ({ "getactivewindow" }, [this] (const juce::String& active)
                                     {
                                         click (At::elsewhere[0]);
                                         return isTheHostWindow (active);
                                     }))
            << "openbox did not take the window on";
    }

    /** Closes the window and waits for the host to end; its output. */
    juce::String finishHost()
    {
        holdFile.create();
        const auto status = host->finish (30000);
        auto output = host->getOutput();
        EXPECT_EQ (status, 0u) << output;
        host.reset();
        return output;
    }

    /** The id of the shown window of that title, once there is one (decimal, as xdotool gives it). */
    juce::String waitForWindowTitled (const juce::String& title)
    {
        juce::String found;
        waitForXdotool ({ "search", "--onlyvisible", "--name", "^" + title + "$" },
                        [&found] (const juce::String& ids) { found = ids.upToFirstOccurrenceOf ("\n", false, false); return found.isNotEmpty(); });
        return found;
    }

    /** Waits until no window of that title shows; whether none does. */
    bool waitUntilNoWindowTitled (const juce::String& title)
    {
        return waitForXdotool ({ "search", "--onlyvisible", "--name", "^" + title + "$" },
                               [] (const juce::String& ids) { return ids.isEmpty(); });
    }

    /** An X property of a window (of the root window for "root") as xprop prints it. */
    juce::String windowProperty (const juce::String& id, const juce::String& property)
    {
        juce::StringArray command { "/usr/bin/env", "DISPLAY=" + display, "XAUTHORITY=" + authority.getFullPathName(), "xprop" };
        command.addArray (id == "root" ? juce::StringArray { "-root" } : juce::StringArray { "-id", id });
        command.add (property);
        juce::ChildProcess xprop;

        if (! xprop.start (command))
            return {};

        const auto output = xprop.readAllProcessOutput();
        xprop.waitForProcessToFinish (10000);
        return output.trim();
    }

    /** The windows openbox manages, bottom first, as their X ids. */
    juce::Array<juce::int64> stackingOrder()
    {
        juce::Array<juce::int64> ids;
        const auto listed = windowProperty ("root", "_NET_CLIENT_LIST_STACKING").fromFirstOccurrenceOf ("#", false, false);

        for (const auto& id : juce::StringArray::fromTokens (listed, ",", {}))
            ids.add (id.trim().getHexValue64());

        return ids;
    }

    juce::String runXdotool (const juce::StringArray& arguments)
    {
        return pivrel::integration::runXdotool (display, authority, arguments);
    }

    /** Asks xdotool on the test's display, and waits until the answer is the expected one. */
    bool waitForXdotool (const juce::StringArray& arguments, std::function<bool (const juce::String&)> accept,
                         int milliseconds = 10000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        for (;;)
        {
            if (accept (runXdotool (arguments)))
                return true;

            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::Thread::sleep (20);
        }
    }

    /** A left click at a point of the host's window. */
    void click (juce::Point<int> at)
    {
        runXdotool ({ "mousemove", "--window", window, juce::String (at.x), juce::String (at.y), "click", "1" });
    }

    /** A click on a text field, then the wait a person makes before typing: until the X focus is
        inside the plug-in's own window, which takes it back from the window manager's top-level. */
    void clickToType (juce::Point<int> at)
    {
        click (at);
        EXPECT_TRUE (waitForXdotool ({ "getwindowfocus", "-f" },
                                     [this] (const juce::String& focus) { return focus.isNotEmpty() && ! isTheHostWindow (focus); }))
            << "the X focus stayed on the host's window";
    }

    void type (const juce::String& text)   { runXdotool ({ "type", "--delay", "20", text }); }
    void key (const juce::String& keys)    { runXdotool ({ "key", keys }); }

    /** True when xdotool's answer names the host's window. */
    bool isTheHostWindow (const juce::String& answer) const
    {
        return answer.isNotEmpty() && answer.getLargeIntValue() == window.getHexValue64();
    }

    juce::File holdFile, authority, home, noPrograms;
    juce::String display, window;
    std::unique_ptr<RunningProcess> host;
};

TEST_F (TypingUnderAWindowManagerTest, typedTimesFeedbacksAndPresetNamesArriveEachTime)
{
    // Sync off, so that the delay time takes milliseconds.
    ASSERT_NO_FATAL_FAILURE (startHost ({ "--param", "1=0" }));

    // The click into the name field selects the whole name it offers, so typing replaces it; one
    // round relies on that, the others select it all again with ctrl+a as well.
    struct Round { const char* time; const char* feedback; const char* name; bool selectAllAgain; };
    const Round rounds[] { { "250", "75", "First", true }, { "1000", "150", "Second", false }, { "40", "5", "Third", true } };

    for (const auto& round : rounds)
    {
        SCOPED_TRACE (round.name);

        for (const auto& place : At::elsewhere)
            click (place);

        clickToType (At::timeBox);
        type (round.time);
        key ("Return");

        click (At::elsewhere[0]);
        clickToType (At::feedbackBox);
        type (round.feedback);
        key ("Return");

        click (At::elsewhere[1]);
        click (At::presetName);
        click (At::saveAsButton);
        clickToType (At::nameField);

        if (round.selectAllAgain)
            key ("ctrl+a");

        type (round.name);
        click (At::saveButton);

        // The file is written at the click; its values are the ones typed in this round.
        const auto preset = dataFolders.userRoot().getChildFile (juce::String (round.name) + ".pivrelpreset");
        const auto end = juce::Time::getMillisecondCounter() + 10000;

        while (! preset.existsAsFile() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (20);

        juce::StringArray saved;

        for (const auto& file : dataFolders.userRoot().findChildFiles (juce::File::findFiles, false))
            saved.add (file.getFileName());

        ASSERT_TRUE (preset.existsAsFile()) << "saved: " << saved.joinIntoString (", ");
        EXPECT_FLOAT_EQ (payloadValue (preset, 0), juce::String (round.time).getFloatValue() / 4000.0f);
        EXPECT_FLOAT_EQ (payloadValue (preset, 2), juce::String (round.feedback).getFloatValue() / 200.0f);
    }

    const auto output = finishHost();
    EXPECT_TRUE (output.contains ("changed: 0 Time = 0.01 ")) << output;
    EXPECT_TRUE (output.contains ("changed: 2 Feedback = 0.025 ")) << output;
}

// A unit menu closed with Escape: the click that follows reaches the window, each time.
TEST_F (TypingUnderAWindowManagerTest, theFirstClickAfterEscapeClosedAUnitMenuArrives)
{
    ASSERT_NO_FATAL_FAILURE (startHost ({}));

    const auto menuIsShown = [this]
    {
        return runXdotool ({ "search", "--onlyvisible", "--name", "^menu$" }).isNotEmpty();
    };

    for (const auto& box : { At::freezeBox, At::freezeModeBox })
    {
        click (At::firstUnitMenu);
        ASSERT_TRUE (waitForXdotool ({ "search", "--onlyvisible", "--name", "^menu$" },
                                     [] (const juce::String& found) { return found.isNotEmpty(); }))
            << "the menu opens";

        key ("Escape");
        const auto end = juce::Time::getMillisecondCounter() + 10000;

        while (menuIsShown() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (20);

        ASSERT_FALSE (menuIsShown()) << "Escape closes it";
        click (box);
    }

    const auto output = finishHost();
    EXPECT_TRUE (output.contains ("changed: 3 Freeze = 1 ")) << output;
    EXPECT_TRUE (output.contains ("changed: 4 ")) << output;
}

// Presses with the real pointer cut off by the host hiding its window while the button is held
// (the window is unmapped, and openbox withdraws it); each time the button comes up over the bare
// desktop, and the host shows the same editor again. A held layout toggle does not act, so the
// window stays in the large layout; a drag on DELAY TIME stops where it was; and the next drag,
// on FEEDBACK, moves FEEDBACK.
TEST_F (TypingUnderAWindowManagerTest, pressesCutOffByTheHostHidingItsWindowDoNotActAndTheNextDragIsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE (startHost ({ "--param", "0=0.25" }));

    const auto moveTo = [this] (int x, int y)
    {
        return juce::StringArray { "mousemove", "--window", window, juce::String (x), juce::String (y) };
    };

    // Presses at a point of the window and drags through the others, the button held.
    const auto pressAndDrag = [&] (std::initializer_list<juce::Point<int>> points)
    {
        juce::StringArray arguments;

        for (const auto& p : points)
        {
            arguments.addArray (moveTo (p.x, p.y));

            if (arguments.size() == 5)
                arguments.addArray ({ "mousedown", "1" });
        }

        return arguments;
    };

    const auto cutOff = [&] (std::initializer_list<juce::Point<int>> points)
    {
        runXdotool (pressAndDrag (points));
        juce::Thread::sleep (200);
        runXdotool ({ "windowunmap", "--sync", window });
        juce::Thread::sleep (300);
        runXdotool ({ "mousemove", "1590", "990", "mouseup", "1" });
        runXdotool ({ "windowmap", "--sync", window });
        juce::Thread::sleep (500);
    };

    // The layout toggle in the bottom-right corner, then DELAY TIME's track.
    cutOff ({ { 1197, 693 } });
    cutOff ({ { 1100, 241 }, { 1120, 241 }, { 1140, 241 } });

    auto feedbackDrag = pressAndDrag ({ { 1060, 338 }, { 1090, 338 }, { 1120, 338 } });
    feedbackDrag.addArray ({ "mouseup", "1" });
    runXdotool (feedbackDrag);
    juce::Thread::sleep (200);

    const auto output = finishHost();
    EXPECT_TRUE (output.contains ("window: 1224 x 720")) << "still the large layout: " << output;
    EXPECT_TRUE (output.contains ("changed: 0 ")) << "the first drag moved DELAY TIME: " << output;
    EXPECT_TRUE (output.contains ("changed: 2 ")) << "the second drag moved FEEDBACK: " << output;
}

// Export's dialog belongs to the host's window: it is its transient and stays above it when the
// host's window is clicked. It opens with the focus in the file name box, which holds the current
// preset's name ("4th", the preset a new instance starts with) with the extension, all selected:
// Return saves it there, a name typed replaces it, and Escape, from the same box, cancels.
TEST_F (TypingUnderAWindowManagerTest, theExportDialogStaysAboveTheHostAndTakesReturnAndEscape)
{
    ASSERT_NO_FATAL_FAILURE (startHost ({}));

    click (At::presetName);
    click (At::exportButton);
    const auto dialog = waitForWindowTitled ("Export Preset");
    ASSERT_TRUE (dialog.isNotEmpty());

    EXPECT_EQ (windowProperty (dialog, "WM_TRANSIENT_FOR").fromFirstOccurrenceOf ("#", false, false).trim().getHexValue64(),
               window.getHexValue64());

    // The host's window clicked: openbox raises it, and its transient with it, above.
    click (At::besideTheDialogs);
    ASSERT_TRUE (waitForXdotool ({ "getactivewindow" }, [this] (const juce::String& active) { return isTheHostWindow (active); }));
    const auto stacking = stackingOrder();
    EXPECT_GT (stacking.indexOf (dialog.getLargeIntValue()), stacking.indexOf (window.getHexValue64())) << "the dialog went behind";

    // Back to the dialog: the focus is where typing goes, on the proposed name.
    runXdotool ({ "windowactivate", "--sync", dialog });
    key ("Return");
    ASSERT_TRUE (waitUntilNoWindowTitled ("Export Preset"));

    const auto exported = home.getChildFile ("4th.pivrelpreset");
    ASSERT_TRUE (waitForXdotool ({ "version" }, [&exported] (const juce::String&) { return exported.getSize() == 440; }))
        << "home holds: " << home.findChildFiles (juce::File::findFiles, false).size() << " files";

    // The proposed name is all selected: what is typed replaces it. (The click beside the dialog
    // closed the browser; an export leaves it open.)
    click (At::presetName);
    click (At::exportButton);
    ASSERT_TRUE (waitForWindowTitled ("Export Preset").isNotEmpty());
    type ("Other");
    key ("Return");
    const auto typed = home.getChildFile ("Other.pivrelpreset");
    EXPECT_TRUE (waitForXdotool ({ "version" }, [&typed] (const juce::String&) { return typed.getSize() == 440; }));

    click (At::exportButton);
    ASSERT_TRUE (waitForWindowTitled ("Export Preset").isNotEmpty());
    key ("Escape");
    EXPECT_TRUE (waitUntilNoWindowTitled ("Export Preset"));
    EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFiles), 2);
}

// Import's dialog opens with the focus in its list: Down picks the first file, Return imports it
// (the browser closes and the preset's values reach the host); Escape from the list cancels.
TEST_F (TypingUnderAWindowManagerTest, theImportDialogsListTakesTheKeys)
{
    // A preset file (header, 94 parameter values, 12 slot types) whose Feedback (parameter 2) is 0.5.
    juce::MemoryOutputStream preset;
    preset.write ("sirBqhmJ", 8);
    preset.writeInt (0x01000000);
    preset.writeInt (16 + 424);

    for (int i = 0; i < 94; ++i)
        preset.writeFloat (i == 2 ? 0.5f : 0.0f);

    for (int slot = 0; slot < 12; ++slot)
        preset.writeInt (0);

    ASSERT_TRUE (home.getChildFile ("Mine.pivrelpreset").replaceWithData (preset.getData(), preset.getDataSize()));
    ASSERT_NO_FATAL_FAILURE (startHost ({}));

    click (At::presetName);
    click (At::loadButton);
    ASSERT_TRUE (waitForWindowTitled ("Import Preset").isNotEmpty());
    key ("Escape");
    ASSERT_TRUE (waitUntilNoWindowTitled ("Import Preset"));

    click (At::loadButton);
    ASSERT_TRUE (waitForWindowTitled ("Import Preset").isNotEmpty());
    key ("Down");
    key ("Return");
    EXPECT_TRUE (waitUntilNoWindowTitled ("Import Preset"));

    const auto output = finishHost();
    EXPECT_TRUE (output.contains ("changed: 2 Feedback = 0.5 ")) << output;
}

} // namespace pivrel::integration
