#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One arrow button of the Stepper: a 14 x 14 triangle pointing up at the top edge
    (direction 0) or down at the bottom edge (any other direction), light on the dark window
    with a soft shadow.

    A press and a release while enabled (the button and all its parents) tell the listener, unless
    the press was cancelled (CutOffPresses);
    while disabled the button does nothing and draws at 40 % opacity. The listener is not
    owned, must not be null and must outlive the button. Message thread only.
*/
class StepButton : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void stepButtonClicked (StepButton* button) = 0;
    };

    StepButton (Listener& listenerToUse, int directionToUse);
    ~StepButton() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    Listener* listener;
    int direction;
    juce::DropShadow shadow { juce::Colour (0x40000000), 2, { 1, 1 } };
    bool pressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepButton)
};
