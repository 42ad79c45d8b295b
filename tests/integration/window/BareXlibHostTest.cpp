// The plug-in's window on an X server without a window manager, opened by a host that keeps
// Xlib's default error handler: any X error the plug-in's window code causes would end that host.
// Each run gets a fresh server of its own, so no other process has interned atoms on it. The same
// host logs the VST 2 calls the plug-in makes to it, which shows what a host hears of a preset that
// the user loads in the window.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/ChildProcessEnd.h"
#include "tests/processor/PresetTestFiles.h"

#include <map>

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

// The host unmaps its window while the user drags DELAY TIME, the button comes up over another
// window, and the host maps the window again with the same editor open: what the host hears is
// the drag's edit of Time ended once, at the hide, and then the next drag, on FEEDBACK, as an edit
// of Feedback of its own. The plug-in's own look at whether its window is still viewable must not
// trip the host's default X error handler either.
TEST_F (BareXlibHostTest, aDragCutOffByTheHostUnmappingItsWindowEndsThereAndTheNextDragIsItsOwn)
{
    // Points on the sliders' tracks in the large layout, in the window's pixels. Each drag rests
    // before the next mark long enough for a loaded machine to have handled all of its events.
    juce::uint32 exitCode = 1;
    const auto output = runBareHost ({ "0.1", "wait:1000",
                                       "press:1020,241", "wait:60", "drag:1080,241", "wait:60", "drag:1140,241", "wait:500",
                                       "mark:held", "hide", "wait:300", "mark:hidden", "show", "wait:300",
                                       "press:1060,338", "wait:60", "drag:1090,338", "wait:60", "drag:1120,338", "wait:60",
                                       "release:1120,338", "wait:800", "mark:after" },
                                     exitCode);

    ASSERT_EQ (exitCode, 0u) << output;

    // The edits, without their values, in the order the host heard them, and the marks they came
    // between. Moves of the first drag that a loaded machine handles only after the hide still
    // carry values from before it.
    std::map<juce::String, juce::StringArray> heard;
    juce::StringArray calls, all;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.startsWith ("mark "))
        {
            heard[line.fromFirstOccurrenceOf (" ", false, false)] = calls;
            calls.clear();
        }
        else if (line.startsWith ("automate ") || line.startsWith ("begin ") || line.startsWith ("end "))
        {
            calls.add (line.startsWith ("automate ") ? line.upToLastOccurrenceOf (" ", false, false) : line);
            all.add (calls[calls.size() - 1]);
        }
    }

    ASSERT_EQ (heard.size(), 3u) << output;
    EXPECT_TRUE (heard["held"].contains ("begin 0")) << "the drag is under way at the hide";
    EXPECT_TRUE (heard["hidden"].contains ("end 0")) << "the drag ended while the window was hidden";

    // One edit of Time, ended once, nothing of it after its end; then one edit of Feedback.
    const auto allCalls = all.joinIntoString (", ");
    all.removeDuplicates (false);
    EXPECT_EQ (all.joinIntoString (", ").toStdString(), "begin 0, automate 0, end 0, begin 2, automate 2, end 2") << allCalls;
    EXPECT_EQ (allCalls.indexOf ("end 0"), allCalls.lastIndexOf ("end 0")) << allCalls;
}

} // namespace pivrel::integration
