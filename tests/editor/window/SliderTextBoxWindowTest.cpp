// Typing into a delay slider's text box in a real desktop window: a click on the box opens its
// editor, keystrokes arrive through the window's own key dispatch, Return commits. Needs an X
// display (run the runner under xvfb-run); skipped without one.

#include "editor/PivrelSyncSlider.h"
#include "processor/ParameterDescriptor.h"
#include "tests/editor/SliderTestSupport.h"

#include <gtest/gtest.h>

using namespace slider_test;

namespace juce
{
    // The framework's own step of its message loop (the runner has no loop running, and modal
    // loops are off in this build): dispatches one pending message, or returns false when there
    // is none and the flag asks not to wait.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** Delivers the messages posted so far, as the host's message loop would. */
    void deliverPendingMessages()
    {
        const auto end = juce::Time::getMillisecondCounter() + 1000;

        while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < end)
        {
        }
    }

    struct SliderInAWindow : public ::testing::Test
    {
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "no display (run under xvfb-run)";

            host.automate (DelayParameter::time, 0.125f);   // 500 ms
            setUpLikeTheEditor (slider, &host.parameter (DelayParameter::time), "ms", 4000.0);
            slider.setTopLeftPosition (20, 20);
            window.setSize (240, 110);
            window.addAndMakeVisible (slider);
            window.addToDesktop (0);
            window.setVisible (true);
            peer = window.getPeer();
            ASSERT_NE (peer, nullptr);
            time = juce::Time::currentTimeMillis();
        }

        void TearDown() override
        {
            if (window.isOnDesktop())
                window.removeFromDesktop();
        }

        /** Clicks the text box (at its middle, in window coordinates) and types the text, then
            the given final key. */
        void type (const juce::String& text, int finalKey = juce::KeyPress::returnKey)
        {
            const juce::Point<float> box { 20.0f + 52.0f, 20.0f + 12.0f };
            const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

            time += 1000;   // apart from any click before: no double-click
            mouse (box, {});
            mouse (box, button);
            mouse (box, {});

            auto* editor = textBox (slider).getCurrentTextEditor();
            ASSERT_NE (editor, nullptr) << "a click did not open the text box's editor";

            // Everything the box showed is selected: typing replaces it.
            for (auto c : text)
                peer->handleKeyPress (juce::KeyPress (0, {}, c));

            EXPECT_EQ (editor->getText(), text);
            peer->handleKeyPress (juce::KeyPress (finalKey));

            // The editor hands Return and Escape to its label through a posted message.
            deliverPendingMessages();
        }

        void mouse (juce::Point<float> at, juce::ModifierKeys mods)
        {
            time += 30;     // a short click, not a long press
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, time);
        }

        RealProcessor host;
        juce::Component window;
        PivrelSyncSlider slider;
        juce::ComponentPeer* peer = nullptr;
        juce::int64 time = 0;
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

    EXPECT_TRUE (log.entries.empty()) << log.kinds();
}

TEST_F (SliderInAWindow, TypedNoteIsCommittedInSyncMode)
{
    host.automate (DelayParameter::time, 0.65f);
    slider.setSyncMode (true, false);
    ASSERT_EQ (textBox (slider).getText(), "4th ");
    ParameterLog log (host.parameter (DelayParameter::time));

    type ("8TH.");

    EXPECT_EQ (slider.getValue(), 12.0);
    EXPECT_EQ (textBox (slider).getText(), "8th .");
    EXPECT_EQ (log.kinds(), "begin value end");
    EXPECT_FLOAT_EQ (host.parameter (DelayParameter::time).getValue(), 0.6f);
}
