/*
 * Draws one arrow and reports a completed click to its listener. mouseDown only marks the button
 * as pressed. mouseUp clears that mark and calls the listener unless CutOffPresses is cancelling
 * the press. paint draws the arrow dimmer while pressed.
 */
#include "editor/StepButton.h"

#include "editor/CutOffPresses.h"

StepButton::StepButton (Listener& listenerToUse, int directionToUse)
    : listener (&listenerToUse), direction (directionToUse)
{
}

void StepButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    pressed = true;
    repaint();
}

void StepButton::mouseUp (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // Cleared before the cancel check, so a cancelled press does not stay drawn as pressed.
    pressed = false;

    if (! CutOffPresses::isCancelling())
        listener->stepButtonClicked (this);

    repaint();
}

void StepButton::paint (juce::Graphics& g)
{
    const bool disabled = ! isEnabled();

    // A layer so that the shadow and the fill fade together to 40 %.
    if (disabled)
        g.beginTransparencyLayer (0.4f);

    // Centres the 14-pixel triangle: a width of 30 gives left 8, with the tip at x 15.
    const float left = (float) (getWidth() - 14) / 2.0f;
    const float h = (float) getHeight();

    juce::Path arrow;

    if (direction == 0)
        arrow.addTriangle (left, 14.0f, left + 14.0f, 14.0f, left + 7.0f, 0.0f);
    else
        arrow.addTriangle (left, h - 14.0f, left + 14.0f, h - 14.0f, left + 7.0f, h);

    shadow.drawForPath (g, arrow);

    g.setColour (juce::Colour (pressed ? 0xb2eeeeeeu : 0xffeeeeeeu));
    g.fillPath (arrow);

    if (disabled)
        g.endTransparencyLayer();
}
