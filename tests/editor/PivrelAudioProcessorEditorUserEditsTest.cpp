// The window's controls after the user's own edits, against a real processor with every host
// notification logged: the poll shows what the host holds, whatever the user did last, and
// closing the window in the middle of an edit ends the gesture the control began, once.

#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/SliderTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace editor_test;
using namespace widget_test;

namespace
{
    using Editor = PivrelAudioProcessorEditor;

    /** One control of the window and how the user moves it. Positions are fractions of the
        control's width and height; a control pressed and released at the same point is clicked. */
    struct ControlCase
    {
        const char* name;
        int parameter;                                       // the host parameter it edits
        float before;                                        // the host's value before the edit
        std::function<juce::Component& (Editor&)> control;
        std::function<float (Editor&)> shown;                // the normalised value it shows
        juce::Point<float> from, to;
        bool syncOn = false;                                 // the delay time in sync mode
        int slotUnit = FXUnitType::empty;                    // a unit in the Loop row's slot 1
    };

    constexpr int loopRow = 1, slotPosition = 1;

    FXRackSlotView& loopSlot (Editor& e)
    {
        return *e.rackViews[loopRow]->getSlot (slotPosition);
    }

    float shownBySlider (PivrelSlider& slider)    { return slider.getNormalisedValue(); }
    float shownByControl (EComponent& control)    { return control.getValue(); }

    const std::vector<ControlCase>& controlCases()
    {
        static const std::vector<ControlCase> cases {
            { "feedback slider", DelayParameter::feedback, 0.1f,
              [] (Editor& e) -> juce::Component& { return e.feedbackSlider; },
              [] (Editor& e) { return shownBySlider (e.feedbackSlider); },
              { 0.2f, 0.75f }, { 0.8f, 0.75f } },
            { "delay-time slider, free", DelayParameter::time, 500.0f / 4000.0f,
              [] (Editor& e) -> juce::Component& { return e.timeSlider; },
              [] (Editor& e) { return shownBySlider (e.timeSlider); },
              { 0.2f, 0.75f }, { 0.8f, 0.75f } },
            { "delay-time slider, sync", DelayParameter::time, 13.0f / 20.0f,
              [] (Editor& e) -> juce::Component& { return e.timeSlider; },
              [] (Editor& e) { return shownBySlider (e.timeSlider); },
              { 0.2f, 0.75f }, { 0.9f, 0.75f }, true },
            { "knob", DelayParameter::modulationMix, 0.5f,
              [] (Editor& e) -> juce::Component& { return e.modMixKnob; },
              [] (Editor& e) { return shownByControl (e.modMixKnob); },
              { 0.5f, 0.5f }, { 0.5f, 0.0f } },
            { "box", DelayParameter::freeze, 0.0f,
              [] (Editor& e) -> juce::Component& { return e.freezeBox; },
              [] (Editor& e) { return shownByControl (e.freezeBox); },
              { 0.5f, 0.5f }, { 0.5f, 0.5f } },
            { "Feedback Mode box", DelayParameter::feedbackMode, 0.0f,
              [] (Editor& e) -> juce::Component& { return e.feedbackModeBox; },
              [] (Editor& e) { return shownByControl (e.feedbackModeBox); },
              { 0.5f, 0.5f }, { 0.5f, 0.5f } },
            { "slot on/off switch", PivrelWindowInterface::slotParameterIndex (loopRow, slotPosition, 6), 0.0f,
              [] (Editor& e) -> juce::Component& { return loopSlot (e).getOnOffSwitch(); },
              [] (Editor& e) { return 1.0f - shownByControl (loopSlot (e).getOnOffSwitch()); },   // on = not bypassed
              { 0.25f, 0.5f }, { 0.25f, 0.5f }, false, FXUnitType::delay },
            { "panel control", PivrelWindowInterface::slotParameterIndex (loopRow, slotPosition, 2), 0.5f,
              [] (Editor& e) -> juce::Component& { return *loopSlot (e).getPanel()->getControl (2); },
              [] (Editor& e) { return shownByControl (*loopSlot (e).getPanel()->getControl (2)); },
              { 0.5f, 0.7f }, { 0.5f, 0.2f }, false, FXUnitType::delay },
        };

        return cases;
    }

    juce::Point<float> pointIn (juce::Component& c, juce::Point<float> fraction)
    {
        return { std::round (fraction.x * (float) c.getWidth()), std::round (fraction.y * (float) c.getHeight()) };
    }

    struct UserEdits : public ::testing::Test, public EditorFixture
    {
        /** Sets the host as the case needs it, opens the window and lets it show that. */
        void openFor (const ControlCase& c)
        {
            setHostValue (DelayParameter::sync, c.syncOn ? 1.0f : 0.0f);
            setHostValue (c.parameter, c.before);

            if (c.slotUnit != FXUnitType::empty)
                processor->requestSlotUnitType (loopRow, slotPosition, c.slotUnit);

            open();
            poll();
            poll();   // a new panel takes its values from the host at the tick after it is built
            log->entries.clear();
        }

        void press (const ControlCase& c)
        {
            auto& control = c.control (*editor);
            const auto from = pointIn (control, c.from);
            control.mouseDown (mouseAt (control, from, leftButton(), 1, from));
        }

        void moveToEnd (const ControlCase& c)
        {
            auto& control = c.control (*editor);
            const auto from = pointIn (control, c.from), to = pointIn (control, c.to);

            for (int i = 1; i <= 5; ++i)
            {
                const auto p = from + (to - from) * ((float) i / 5.0f);
                control.mouseDrag (mouseAt (control, { std::round (p.x), std::round (p.y) }, leftButton(), 1, from));
            }
        }

        void release (const ControlCase& c)
        {
            auto& control = c.control (*editor);
            const auto from = pointIn (control, c.from), to = pointIn (control, c.to);
            control.mouseUp (mouseAt (control, to, {}, 1, from));
        }

        bool isDrag (const ControlCase& c) const { return c.from != c.to; }

        /** How often the log holds an entry. */
        int count (const std::string& entry) const
        {
            return (int) std::count (log->entries.begin(), log->entries.end(), entry);
        }
    };
}

TEST_F (UserEdits, aHostValueThatDiffersFromTheControlAfterAnEditIsShownAtTheNextPoll)
{
    for (const auto& c : controlCases())
    {
        SCOPED_TRACE (c.name);
        openFor (c);
        ASSERT_NEAR (c.shown (*editor), c.before, 1.0e-6f);

        press (c);

        if (isDrag (c))
        {
            moveToEnd (c);

            // While the user holds a slider the poll leaves it alone, whatever the host says.
            if (auto* slider = dynamic_cast<PivrelSlider*> (&c.control (*editor)))
            {
                const auto held = slider->getNormalisedValue();
                ASSERT_NE (held, c.before);
                setHostValue (c.parameter, c.before);
                poll();
                EXPECT_EQ (slider->getNormalisedValue(), held);
                setHostValue (c.parameter, held);
            }
        }

        release (c);

        // The edit reached the host, and the host puts the value from before it back before the
        // next tick (read automation, an undo).
        const auto edited = c.shown (*editor);
        ASSERT_GT (std::abs (edited - c.before), 0.01f);
        EXPECT_NEAR (hostValue (c.parameter), edited, 1.0e-6f);
        setHostValue (c.parameter, c.before);

        poll();
        EXPECT_NEAR (c.shown (*editor), c.before, 1.0e-6f);
        EXPECT_EQ (count ("begin " + std::to_string (c.parameter)), count ("end " + std::to_string (c.parameter)));
    }
}

TEST_F (UserEdits, aHostValueThatDiffersFromASliderAfterTheWheelOrATypedValueIsShownAtTheNextPoll)
{
    setHostValue (DelayParameter::time, 0.125f);
    const ControlCase& feedback = controlCases().front();
    openFor (feedback);

    editor->feedbackSlider.mouseWheelMove (mouseAt (editor->feedbackSlider, { 90.0f, 46.0f }), { 0.0f, 1.0f, false, false, false });
    ASSERT_GT (hostValue (DelayParameter::feedback), feedback.before);
    setHostValue (DelayParameter::feedback, feedback.before);
    poll();
    EXPECT_FLOAT_EQ (editor->feedbackSlider.getNormalisedValue(), feedback.before);

    auto& box = slider_test::textBox (editor->timeSlider);
    box.showEditor();
    ASSERT_NE (box.getCurrentTextEditor(), nullptr);
    box.getCurrentTextEditor()->setText ("1234", false);
    box.hideEditor (false);
    ASSERT_FLOAT_EQ (hostValue (DelayParameter::time), 1234.0f / 4000.0f);
    setHostValue (DelayParameter::time, 0.125f);
    poll();
    EXPECT_EQ (editor->timeSlider.getValue(), 500.0);
}

TEST_F (UserEdits, closingTheWindowInTheMiddleOfAnEditEndsItsGestureOnce)
{
    for (const auto& c : controlCases())
    {
        SCOPED_TRACE (c.name);
        openFor (c);

        press (c);

        if (isDrag (c))
            moveToEnd (c);

        const auto begin = "begin " + std::to_string (c.parameter), end = "end " + std::to_string (c.parameter);
        ASSERT_EQ (count (begin), 1) << log->joined();
        ASSERT_EQ (count (end), 0) << log->joined();

        editor.reset();

        EXPECT_EQ (count (end), 1) << log->joined();
        EXPECT_EQ (log->entries.back(), end) << log->joined();

        // Nothing else is left open either.
        for (int i = 0; i < PivrelWindowInterface::numHostParameters; ++i)
            EXPECT_EQ (count ("begin " + std::to_string (i)), count ("end " + std::to_string (i))) << i;
    }
}
