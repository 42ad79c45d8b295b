// Typing into a delay slider's text box in a real desktop window: a click on the box opens its
// editor, keystrokes arrive through the window's own key dispatch, Return commits. Needs an X
// display (run the runner under xvfb-run); skipped without one.

#include "editor/PivrelSyncSlider.h"
#include "processor/ParameterDescriptor.h"
#include "tests/editor/SliderTestSupport.h"
#include "tests/editor/window/RealWindow.h"

#include <gtest/gtest.h>

using namespace slider_test;

namespace
{
    struct SliderInAWindow : public ::testing::Test
    {
        void SetUp() override
        {
            if (! window_test::hasDisplay())
                GTEST_SKIP() << "no display (run under xvfb-run)";

            host.setHostValue (DelayParameter::time, 0.125f);   // 500 ms
            setUpLikeTheEditor (slider, &host.parameter (DelayParameter::time), "ms", 4000.0);
            slider.setTopLeftPosition (20, 20);
            window.content.addAndMakeVisible (slider);
            ASSERT_TRUE (window.open (240, 110));
        }

        /** Clicks the text box (at its middle, in window coordinates) and types the text, then
            the given final key. */
        void type (const juce::String& text, int finalKey = juce::KeyPress::returnKey)
        {
            window.wait (1000);   // apart from any click before: no double-click
            window.click ({ 20.0f + 52.0f, 20.0f + 12.0f });

            auto* editor = textBox (slider).getCurrentTextEditor();
            ASSERT_NE (editor, nullptr) << "a click did not open the text box's editor";

            // Everything the box showed is selected: typing replaces it.
            for (auto c : text)
                window.key (juce::KeyPress (0, {}, c));

            EXPECT_EQ (editor->getText(), text);
            window.key (juce::KeyPress (finalKey));

            // The editor hands Return and Escape to its label through a posted message.
            window_test::deliverPendingMessages();
        }

        editor_test::EditorFixture host;   // a real processor in temporary data folders
        PivrelSyncSlider slider;
        window_test::RealWindow window;
    };
}

TEST_F (SliderInAWindow, TypedTimeIsCommittedByReturnAsOneGesture)
{
    ParameterLog log (host.parameter (DelayParameter::time));

    type ("250 ms");

    EXPECT_FALSE (textBox (slider).isBeingEdited());
    EXPECT_EQ (slider.getValue(), 250.0);
    EXPECT_EQ (textBox (slider).getText(), "250 ms");
    EXPECT_EQ (log.kinds(), "begin value end");
    EXPECT_FLOAT_EQ (host.parameter (DelayParameter::time).getValue(), 250.0f / 4000.0f);
}

TEST_F (SliderInAWindow, RefusedOrCancelledTextShowsTheValueAgain)
{
    ParameterLog log (host.parameter (DelayParameter::time));

    type ("soon");
    EXPECT_EQ (slider.getValue(), 500.0);
    EXPECT_EQ (textBox (slider).getText(), "500 ms");

    type ("900", juce::KeyPress::escapeKey);
    EXPECT_FALSE (textBox (slider).isBeingEdited());
    EXPECT_EQ (slider.getValue(), 500.0);
    EXPECT_EQ (textBox (slider).getText(), "500 ms");

    EXPECT_TRUE (log.calls.empty()) << log.kinds();
}

TEST_F (SliderInAWindow, TypedNoteIsCommittedInSyncMode)
{
    host.setHostValue (DelayParameter::time, 0.65f);
    slider.setSyncMode (true, false);
    ASSERT_EQ (textBox (slider).getText(), "4th ");
    ParameterLog log (host.parameter (DelayParameter::time));

    type ("8TH.");

    EXPECT_EQ (slider.getValue(), 12.0);
    EXPECT_EQ (textBox (slider).getText(), "8th .");
    EXPECT_EQ (log.kinds(), "begin value end");
    EXPECT_FLOAT_EQ (host.parameter (DelayParameter::time).getValue(), 0.6f);
}
