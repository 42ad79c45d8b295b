#pragma once

#include "editor/ValueBox.h"

/** A ValueBox that acts as a two-state switch bound to a parameter: it shows offText while
    the value is below 0.5 and onText otherwise, and each click flips the value between 0 and 1.

    An accepted press (the box and all its parents enabled) begins the gesture and draws the
    text at alpha 0xb2 until the release; the release, wherever it happens, stores the new
    value (1 when the value was at most 0.5 or NaN, else 0) and reports valueChanged and then
    gestureEnd. A disabled box makes no calls and keeps its value; a box disabled between its
    press and its release, or whose press is cancelled (CutOffPresses), only ends the gesture it
    began.
*/
class ToggleValueBox : public ValueBox
{
public:
    ToggleValueBox() = default;
    ~ToggleValueBox() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Colour getColour (int index) const override;
    const juce::String& getText() const override;

    juce::String onText { "ON" };
    juce::String offText { "OFF" };
    bool pressed = false;
    bool gestureOpen = false;   ///< a gesture began at the press and has not ended yet

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleValueBox)
};
