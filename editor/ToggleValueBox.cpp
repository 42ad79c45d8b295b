/*
 * Turns a press and release into one host gesture that flips the value between 0 and 1. mouseDown
 * opens the gesture only when there is a callback and records this in gestureOpen. mouseUp either
 * only closes that gesture or stores the flipped value, reports it and closes the gesture.
 * getColour and getText adapt ValueBox's drawing to the pressed state and the value.
 */
#include "editor/ToggleValueBox.h"

#include "editor/CutOffPresses.h"

#include <cmath>

void ToggleValueBox::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    pressed = true;

    if (callback != nullptr)
    {
        callback->gestureBegin (this, parameterIndex);
        // Set only when a gesture really began, so mouseUp never ends a gesture that was not
        // begun.
        gestureOpen = true;
    }

    repaint();
}

void ToggleValueBox::mouseUp (const juce::MouseEvent&)
{
    // Cleared first, so every path's repaint shows the text at full alpha again.
    pressed = false;

    if (! isEnabled() || CutOffPresses::isCancelling())
    {
        // Disabled between press and release, or the press cancelled: no value, but the host's
        // gesture still ends.
        if (gestureOpen && callback != nullptr)
            callback->gestureEnd (this, parameterIndex);

        gestureOpen = false;
        repaint();
        return;
    }

    gestureOpen = false;

    // A value of 0.3 gives 1 and 0.7 gives 0; NaN gives 1.
    const float newValue = (value <= 0.5f || std::isnan (value)) ? 1.0f : 0.0f;
    EComponent::setValue (newValue, false);

    if (callback != nullptr)
    {
        // The value just stored is reported, so the host sees the flipped value before the gesture
        // ends.
        callback->valueChanged (this, parameterIndex, value);
        callback->gestureEnd (this, parameterIndex);
    }

    repaint();
}

juce::Colour ToggleValueBox::getColour (int index) const
{
    const auto colour = ValueBox::getColour (index);
    // 0xb2 is about 70 % of full alpha; only the text role is dimmed.
    return (pressed && index == 2) ? colour.withAlpha ((juce::uint8) 0xb2) : colour;
}

const juce::String& ToggleValueBox::getText() const
{
    return value < 0.5f ? offText : onText;
}
