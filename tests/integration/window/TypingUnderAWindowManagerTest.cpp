// Typing into the plug-in's window from the real binary, hosted by the host stand-in on an X
// server of the test's own with the openbox window manager running, driven from outside with
// xdotool as a person would drive it: real pointer clicks that the window manager sees (and
// answers by moving the X focus to the host's top-level window), then real keystrokes, and the
// clicks that follow them.

#include "tests/integration/PluginBinaryTest.h"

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
            started = process.start (command);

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

        bool finish (int milliseconds)
        {
            return process.waitForProcessToFinish (milliseconds);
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

    void TearDown() override
    {
        // Whatever happened, the window is closed and the server ends.
        holdFile.create();
        host.reset();
        PluginBinaryTest::TearDown();
    }

    /** Starts openbox on a server of the test's own (with the desktop's data folders, where its
        themes are), then the host's show command in the foreground with the given options, and
        clicks into the window until openbox makes it the active one. xvfb-run ends the server,
        and with it openbox, when the host ends. False when any of it fails. */
    bool showUnderOpenbox (const juce::StringArray& options)
    {
        const auto serverNumber = juce::String (300 + (int) (juce::Time::getMillisecondCounter() % 300));

        juce::StringArray command { xvfbRun.getFullPathName(), "-a", "-n", serverNumber, "-f", authority.getFullPathName(),
                                    "-s", "-screen 0 1600x1000x24", "/bin/sh", "-c",
                                    "echo \"display: $DISPLAY\"; "
                                    "env -u XDG_DATA_DIRS -u XDG_DATA_HOME \"$0\" --sm-disable >/dev/null 2>&1 & exec \"$@\"",
                                    openbox.getFullPathName(), PIVREL_HOST_TOOL, "show", pluginBinary().getFullPathName() };
        command.addArray (options);
        command.addArray ({ "--wait", "0", "--hold-until", holdFile.getFullPathName() });
        host = std::make_unique<RunningProcess> (command);

        if (! host->started)
            return false;

        display = host->waitForLine ("display:", 30000);
        window = host->waitForLine ("holding: window", 60000);

        if (display.isEmpty() || window.isEmpty())
        {
            ADD_FAILURE() << host->getOutput();
            return false;
        }

        // openbox runs and manages the window once it makes it the active one.
        if (! waitForXdotool ({ "getactivewindow" }, [this] (const juce::String& active)
                              {
                                  click (At::elsewhere[0]);
                                  return isTheHostWindow (active);
                              }))
        {
            ADD_FAILURE() << "openbox did not take the window on";
            return false;
        }

        return true;
    }

    juce::File holdFile, authority;
    juce::String display, window;
    std::unique_ptr<RunningProcess> host;
};

TEST_F (TypingUnderAWindowManagerTest, typedTimesFeedbacksAndPresetNamesArriveEachTime)
{
    // Sync off, so that the delay time takes milliseconds.
    ASSERT_TRUE (showUnderOpenbox ({ "--param", "1=0" }));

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

    holdFile.create();
    ASSERT_TRUE (host->finish (30000));
    const auto output = host->getOutput();
    EXPECT_TRUE (output.contains ("changed: 0 Time = 0.01 ")) << output;
    EXPECT_TRUE (output.contains ("changed: 2 Feedback = 0.025 ")) << output;
}

// A unit menu closed with Escape: the click that follows reaches the window, each time.
TEST_F (TypingUnderAWindowManagerTest, theFirstClickAfterEscapeClosedAUnitMenuArrives)
{
    ASSERT_TRUE (showUnderOpenbox ({}));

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

    holdFile.create();
    ASSERT_TRUE (host->finish (30000));
    const auto output = host->getOutput();
    EXPECT_TRUE (output.contains ("changed: 3 Freeze = 1 ")) << output;
    EXPECT_TRUE (output.contains ("changed: 4 ")) << output;
}

} // namespace pivrel::integration
