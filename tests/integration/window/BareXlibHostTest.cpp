// The plug-in's window on an X server without a window manager, opened by a host that keeps
// Xlib's default error handler: any X error the plug-in's window code causes would end that host.
// Each run gets a fresh server of its own, so no other process has interned atoms on it. The same
// host logs the VST 2 calls the plug-in makes to it, which shows what a host hears of a preset that
// the user loads in the window.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/ChildProcessEnd.h"
#include "tests/processor/PresetTestFiles.h"

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace pivrel::integration
{

class BareXlibHostTest : public PluginBinaryTest
{
protected:
    /** Runs the bare host on a fresh X server with the given arguments after the plug-in's path;
        returns its output, or "" (with a failure) when it could not run. */
    void SetUp() override
    {
        PluginBinaryTest::SetUp();

        if (! xvfbRun.existsAsFile())
            GTEST_SKIP() << "xvfb-run is not installed";
    }

    juce::String runBareHost (const juce::StringArray& arguments, juce::uint32& exitCode)
    {
        // A server number of our own, so parallel runs do not race for the first free one.
        const auto serverNumber = juce::String (200 + (int) (juce::Time::getMillisecondCounter() % 300));

        juce::StringArray command { xvfbRun.getFullPathName(), "-a", "-n", serverNumber, "-s", "-screen 0 1920x1080x24",
                                    PIVREL_BARE_XLIB_HOST, pluginBinary().getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess host;

        if (! host.start (test_support::throughShell (command)))
        {
            ADD_FAILURE() << "the bare host did not start";
            return {};
        }

        const auto output = host.readAllProcessOutput();
        exitCode = test_support::waitForChildEnd (host, "the bare Xlib host", 60000, output);
        return output;
    }

    const juce::File xvfbRun { "/usr/bin/xvfb-run" };
};

TEST_F (BareXlibHostTest, opensFeedsAndClosesTheEditorOnAFreshServerWithoutAWindowManager)
{
    juce::uint32 exitCode = 1;
    const auto output = runBareHost ({ "1.5" }, exitCode);

    EXPECT_EQ (exitCode, 0u) << output;
    EXPECT_TRUE (output.contains ("editor open")) << output;
    EXPECT_TRUE (output.contains ("closed cleanly")) << output;
    EXPECT_FALSE (output.contains ("X Error")) << output;
}

TEST_F (BareXlibHostTest, aHostThatMovesTheLastWindowReparentedIntoItsWindowFindsItAliveAtEveryOpenAndShow)
{
    // The host remembers, across editors, the last window reparented into the window it gave the
    // editor, and moves it when the next editor's window takes its size. Ten switches to the host's
    // own controls and back (a new editor in a fresh window each time), then ten hides and shows of
    // the same editor: every time the new window is embedded and viewable, and no X error ends the
    // host (it keeps Xlib's default handler).
    juce::StringArray steps { "0.2", "wait:400", "embedded" };

    for (int i = 0; i < 10; ++i)
        steps.addArray ({ "reopen", "wait:300", "embedded" });

    for (int i = 0; i < 10; ++i)
        steps.addArray ({ "hide", "wait:150", "show", "wait:300", "embedded" });

    juce::uint32 exitCode = 1;
    const auto output = runBareHost (steps, exitCode);

    EXPECT_EQ (exitCode, 0u) << output;
    EXPECT_FALSE (output.contains ("X Error")) << output;
    EXPECT_TRUE (output.contains ("closed cleanly")) << output;

    juce::StringArray embeddings;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.contains ("embedded"))
            embeddings.add (line);

    EXPECT_EQ (embeddings.size(), 21) << output;

    for (const auto& line : embeddings)
        EXPECT_EQ (line, "embedded") << output;
}

TEST_F (BareXlibHostTest, aPresetLoadedInTheWindowReachesTheHostAsAnEditWhileARestoredProjectDoesNot)
{
    using namespace presettest;

    // "Basic" with "4th" (where a new instance starts), "8th" and "8th Dotted", each of its own
    // values in every stored parameter.
    const char* files[] { "03_4th", "04_8th", "05_8th Dotted" };

    for (int i = 0; i < 3; ++i)
        writeFile (dataFolders.factoryRoot().getChildFile ("01_Basic").getChildFile (juce::String (files[i]) + ".pivrelpreset"),
                   presetFile (presetForm (distinctPreset (i + 1))));

    // Points of the large layout, in the window's pixels: the preset name and the header's arrows,
    // the browser's third preset row, and the dimmed plate beside the browser, which closes it.
    const juce::String presetName ("click:1096,126"), previousArrow ("click:989,126"), nextArrow ("click:1203,126"),
                       thirdRow ("click:841,176"), plate ("click:300,600"), settle ("wait:600");

    struct Phase { const char* mark; const char* program; bool fromWindow; };
    const Phase phases[] {
        { "opened", "4th", false },
        { "row", "8th Dotted", true },
        { "previousArrow", "8th", true },
        { "restoredProject", "4th", false },
        { "nextArrow", "8th", true },
        { "restoredProgram", "4th", false },
    };

    juce::uint32 exitCode = 1;
    const auto output = runBareHost ({ "0.1",
                                       "wait:1000", "mark:opened",
                                       presetName, "wait:400", thirdRow, settle, "mark:row",
                                       plate, "wait:300", previousArrow, settle, "mark:previousArrow",
                                       "restore:bank", settle, "mark:restoredProject",
                                       nextArrow, settle, "mark:nextArrow",
                                       "restore:program", settle, "mark:restoredProgram" },
                                     exitCode);

    ASSERT_EQ (exitCode, 0u) << output;
    EXPECT_FALSE (output.contains ("during process")) << "the audio call tells the host nothing";

    // What the host heard before each mark, and the values and program it then read.
    struct Heard { juce::StringArray calls, values; juce::String program; };
    std::map<juce::String, Heard> heard;
    juce::StringArray calls;
    juce::String lastMark;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.startsWith ("mark "))
        {
            lastMark = line.fromFirstOccurrenceOf (" ", false, false);
            heard[lastMark].calls = calls;
            calls.clear();
        }
        else if (line.startsWith ("values "))
            heard[lastMark].values = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (" ", false, false), " ", "");
        else if (line.startsWith ("program "))
            heard[lastMark].program = line.fromFirstOccurrenceOf (" ", false, false);
        else if (line.startsWith ("automate ") || line.startsWith ("begin ") || line.startsWith ("end ") || line == "updateDisplay")
            calls.add (line);
    }

    const Heard* before = nullptr;

    for (const auto& phase : phases)
    {
        SCOPED_TRACE (phase.mark);
        ASSERT_EQ (heard.count (phase.mark), 1u) << output;
        const auto& now = heard[phase.mark];
        ASSERT_EQ (now.values.size(), 95) << output;
        EXPECT_EQ (now.program, phase.program);

        if (before == nullptr)
        {
            EXPECT_EQ (now.calls.joinIntoString ("\n"), "") << "opening the window tells the host nothing";
        }
        else
        {
            // A load from the window: each value it changed inside its own edit, in index order,
            // then one display update. A host's restore: nothing at all.
            juce::StringArray expected;

            for (int i = 0; i < 95; ++i)
                if (now.values[i] != before->values[i] && phase.fromWindow)
                    expected.addArray ({ "begin " + juce::String (i), "automate " + juce::String (i) + " " + now.values[i],
                                         "end " + juce::String (i) });

            if (phase.fromWindow)
            {
                EXPECT_GT (expected.size(), 3 * 80) << "the presets differ in most values";
                expected.add ("updateDisplay");
            }
            else
            {
                EXPECT_NE (now.values, before->values) << "the restore changed the values back";
            }

            EXPECT_EQ (now.calls.joinIntoString ("\n"), expected.joinIntoString ("\n"));
        }

        before = &now;
    }
}

/** The edits the bare host heard, without their values, in the order it heard them, and each
    run of them by the mark it came before. */
struct HeardEdits
{
    explicit HeardEdits (const juce::String& output)
    {
        juce::StringArray calls;
        juce::String mark;

        for (const auto& line : juce::StringArray::fromLines (output))
        {
            if (line.startsWith ("mark "))
            {
                mark = line.fromFirstOccurrenceOf (" ", false, false);
                byMark[mark] = calls;
                calls.clear();
            }
            else if (line.startsWith ("values "))
            {
                valuesByMark[mark] = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (" ", false, false), " ", "");
            }
            else if (line.startsWith ("automate ") || line.startsWith ("begin ") || line.startsWith ("end "))
            {
                calls.add (line.startsWith ("automate ") ? line.upToLastOccurrenceOf (" ", false, false) : line);
                all.add (calls[calls.size() - 1]);
                valued.add (line);
            }
        }
    }

    /** The kinds of edit, each once, in the order they first came. */
    juce::String kinds() const
    {
        auto distinct = all;
        distinct.removeDuplicates (false);
        return distinct.joinIntoString (", ");
    }

    std::map<juce::String, juce::StringArray> byMark, valuesByMark;
    juce::StringArray all, valued;
};

// The user drags DELAY TIME by hand while the host unmaps its window, and the button comes up
// over another window: the framework never hears that release. However the window went away, for
// an instant as a reparent does or for as long as the button stays down, what the host hears is
// the drag's edit of Time ended once, once the button is up, and then the next drag, on FEEDBACK,
// as an edit of Feedback of its own. Nothing the plug-in asks of the X server may trip the host's
// default error handler either.
TEST_F (BareXlibHostTest, aDragWhoseReleaseTheHostsUnmapLostEndsOnceTheButtonIsUpAndTheNextDragIsItsOwn)
{
    // Points on the sliders' tracks in the large layout, in the window's pixels, and one beside
    // the window, over the root window. Each step rests long enough for a loaded machine to have
    // handled its events.
    const juce::StringArray timeDrag { "press:1020,241", "wait:60", "drag:1080,241", "wait:60", "drag:1140,241", "wait:500", "mark:held" },
                            feedbackDrag { "press:1060,338", "wait:60", "drag:1090,338", "wait:60", "drag:1120,338", "wait:60",
                                           "release:1120,338", "wait:800", "mark:after" };

    struct Case { const char* name; juce::StringArray cutOff; };
    const Case cases[] {
        { "unmapped and mapped at once", { "hide", "show", "wait:100", "release:1500,900", "wait:500", "mark:released" } },
        { "hidden while the button comes up", { "hide", "wait:300", "release:1500,900", "wait:500", "mark:released", "show", "wait:300" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        juce::StringArray steps { "0.1", "wait:1000" };
        steps.addArray (timeDrag);
        steps.addArray (c.cutOff);
        steps.addArray (feedbackDrag);

        juce::uint32 exitCode = 1;
        const auto output = runBareHost (steps, exitCode);
        ASSERT_EQ (exitCode, 0u) << output;

        const HeardEdits heard (output);
        ASSERT_EQ (heard.byMark.size(), 3u) << output;
        EXPECT_TRUE (heard.byMark.at ("held").contains ("begin 0")) << "the drag is under way when the window goes";
        EXPECT_TRUE (heard.byMark.at ("released").contains ("end 0")) << "the drag ended once the button was up: " << output;

        // One edit of Time, ended once, nothing of it after its end; then one edit of Feedback.
        const auto allCalls = heard.all.joinIntoString (", ");
        EXPECT_EQ (heard.kinds().toStdString(), "begin 0, automate 0, end 0, begin 2, automate 2, end 2") << allCalls;
        EXPECT_EQ (allCalls.indexOf ("end 0"), allCalls.lastIndexOf ("end 0")) << allCalls;
    }
}

// The second press of a double-click by hand, cut off by the host hiding its window before the
// button comes up: the press is no click, so the double-click that resets a control to its
// default never happens. FEEDBACK stands at 0.6 and MIX at 0.9, away from their defaults.
TEST_F (BareXlibHostTest, theSecondPressOfADoubleClickCutOffByAHideResetsNothing)
{
    struct Case { const char* name; int index; const char* point; };
    const Case cases[] {
        { "feedback slider", 2, "1060,338" },
        { "master mix knob", 9, "1144,620" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::String at (c.point), index (c.index);

        juce::uint32 exitCode = 1;
        const auto output = runBareHost ({ "0.1", "wait:1000", "mark:defaults", "set:2,0.6", "set:9,0.9", "wait:300", "mark:set",
                                           "press:" + at, "release:" + at, "wait:40", "press:" + at, "wait:60", "hide",
                                           "release:1500,900", "wait:300", "show", "wait:500", "mark:after" },
                                         exitCode);
        ASSERT_EQ (exitCode, 0u) << output;

        const HeardEdits heard (output);
        auto& values = heard.valuesByMark;
        ASSERT_EQ (values.size(), 3u) << output;
        const auto defaultValue = values.at ("defaults")[c.index];
        ASSERT_NE (values.at ("set")[c.index], defaultValue) << output;
        EXPECT_NE (values.at ("after")[c.index], defaultValue) << "the cut-off press completed a double-click: " << output;

        // Whatever the first click did, the host heard it as edits of that control alone, and
        // never its default.
        for (const auto& line : heard.valued)
        {
            EXPECT_EQ (juce::StringArray::fromTokens (line, " ", "")[1], index) << line;
            EXPECT_NE (line, "automate " + index + " " + defaultValue) << output;
        }
    }
}

// Quick clicks by hand on FREEZE while every core is kept busy: the host's idle calls and the
// plug-in's poll come late and at odd moments, often while a release has reached the plug-in's
// connection but not yet its controls. A release that waits is never taken for a lost one: every
// click toggles Freeze, each inside an edit of its own.
TEST_F (BareXlibHostTest, quickClicksByHandAllActWhileEveryCoreIsBusy)
{
    constexpr int clicks = 10;
    juce::StringArray steps { "0.1", "wait:1000" };

    for (int i = 0; i < clicks; ++i)
        steps.addArray ({ "press:1041,400", "wait:" + juce::String (10 + 15 * (i % 4)), "release:1041,400", "wait:450" });

    steps.addArray ({ "wait:500", "mark:after" });

    std::atomic<bool> busy { true };
    std::vector<std::thread> spinners;

    for (unsigned int i = 0; i < juce::jmax (1u, std::thread::hardware_concurrency()); ++i)
        spinners.emplace_back ([&busy]
        {
            volatile unsigned long spins = 0;

            while (busy.load (std::memory_order_relaxed))
                spins = spins + 1;
        });

    juce::uint32 exitCode = 1;
    const auto output = runBareHost (steps, exitCode);

    busy = false;

    for (auto& spinner : spinners)
        spinner.join();

    ASSERT_EQ (exitCode, 0u) << output;

    const HeardEdits heard (output);
    juce::StringArray expected;

    for (int i = 0; i < clicks; ++i)
        expected.addArray ({ "begin 3", "automate 3", "end 3" });

    EXPECT_EQ (heard.all.joinIntoString (", "), expected.joinIntoString (", ")) << output;
    EXPECT_EQ (heard.valuesByMark.at ("after")[3], "0") << "an even number of toggles: " << output;
}

} // namespace pivrel::integration
