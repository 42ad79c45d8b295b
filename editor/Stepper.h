#pragma once

#include "editor/StepButton.h"
#include "editor/VerticalValueBox.h"

#include <memory>

/** A vertical three-position selector: a VerticalValueBox naming the position ("PRE", "LOOP",
    "POST") between an up arrow (towards PRE) and a down arrow (towards POST).

    A click on an arrow moves the value by one within 0..2; then the up arrow is enabled
    exactly when the value is above 0, the down arrow exactly when it is below 2, the listener
    hears stepperValueChanged, and the box shows the new name. setValue shows a position without
    telling the listener. A new Stepper stands at 1 ("LOOP") with both arrows enabled.

    The owner may write the value, the box's text and the arrows' enabled states directly.
    Message thread only.
*/
class Stepper : public juce::Component,
                public StepButton::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void stepperValueChanged (Stepper* stepper, int newValue) = 0;
    };

    Stepper();
    ~Stepper() override;

    void resized() override;
    void stepButtonClicked (StepButton* button) override;

    /** Shows position v (0..2) without telling the listener. */
    void setValue (int v);
    int getValue() const noexcept { return value; }

    juce::String texts[3] { "PRE", "LOOP", "POST" };
    int value = 1;
    juce::Font font;
    VerticalValueBox box;
    std::unique_ptr<StepButton> upButton;
    std::unique_ptr<StepButton> downButton;
    Listener* listener = nullptr;     ///< not owned; may be null

private:
    void updateButtons();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stepper)
};
