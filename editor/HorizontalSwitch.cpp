/*
 * Implements the two-position switch: the mouse handlers turn presses and drags into value changes
 * and gesture reports through the callback, and paint draws the pill through paintSwitch, which
 * HorizontalSwitch3 reuses with its own inset, thumb position and dot colour.
 */
#include "editor/HorizontalSwitch.h"

#include "editor/CutOffPresses.h"

void HorizontalSwitch::setValue (float newValue)
{
    // Equal values are dropped, so EComponent::setValue runs only on a real change.
    if (newValue != value)
        EComponent::setValue (newValue, true);
}

void HorizontalSwitch::mouseEnter (const juce::MouseEvent&)
{
    if (reportsGestures())
        callback->controlEntered (this, parameterIndex);
}

void HorizontalSwitch::mouseExit (const juce::MouseEvent&)
{
    if (reportsGestures())
        callback->controlExited (this, parameterIndex);
}

void HorizontalSwitch::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    lastMousePosition = e.getPosition();

    if (reportsGestures())
        callback->gestureBegin (this, parameterIndex);

    repaint();
}

void HorizontalSwitch::mouseDrag (const juce::MouseEvent& e)
{
    // The press point is not moved during the drag, so d is the offset from it as a share of the
    // width. Width 40, value 1, 24 px right: d = 0.6, candidate 0.4, so the value flips to 0;
    // after that candidate is 0 - d, and flipping back needs the pointer half the width left of
    // the press point.
    const float d = (float) (e.x - lastMousePosition.x) / (float) getWidth();
    const float candidate = value - d;

    if ((value >= 0.5f) != (candidate >= 0.5f))
    {
        value = candidate < 0.5f ? 0.0f : 1.0f;
        changedDuringDrag = true;

        if (callback != nullptr)
            callback->valueChanged (this, parameterIndex, value);

        repaint();
    }
}

void HorizontalSwitch::mouseUp (const juce::MouseEvent& e)
{
    mouseIsDown = false;

    if (getLocalBounds().contains (e.getPosition()) && ! CutOffPresses::isCancelling())
    {
        if (! changedDuringDrag)
            setValue (valueForClick());

        if (callback != nullptr)
            callback->valueChanged (this, parameterIndex, value);
    }

    // Cleared so the next press counts as a plain click unless its own drag flips the value.
    changedDuringDrag = false;

    if (reportsGestures())
        callback->gestureEnd (this, parameterIndex);

    repaint();
}

int HorizontalSwitch::getThumbX() const
{
    // The thumb is a circle of diameter height - 4 with a 2 px margin: height 20 and width 40 put
    // it at 2 for value 1 and at 22 for value 0.
    const int d = getHeight() - 4;
    return value >= 0.5f ? 2 : getWidth() - d - 2;
}

void HorizontalSwitch::paint (juce::Graphics& g)
{
    paintSwitch (g, inset, getThumbX(), value >= 0.5f ? onColour : offColour);
}

void HorizontalSwitch::paintSwitch (juce::Graphics& g, float trackInset, int thumbX, juce::Colour dotColour)
{
    static const juce::Colour gradientTop { 0xff000000 };
    static const juce::Colour trackColour { 0xff2a2a2a };
    static const juce::DropShadow thumbShadow { juce::Colour (0xc2000000), 1, { 1, 1 } };

    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (gradientTop, 0.0f, 0.0f, trackColour, 0.0f, 0.75f * h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, h / 2.0f);

    const float i = trackInset;
    g.setColour (trackColour);
    g.fillRoundedRectangle (i, i, w - 2.0f * i, h - 2.0f * i, (h - 2.0f * i) / 2.0f);

    const float d = h - 4.0f;
    const float x = (float) thumbX;

    juce::Path thumb;
    thumb.addEllipse (x, 2.0f, d, d);
    thumbShadow.drawForPath (g, thumb);

    const bool disabled = ! isEnabled();

    // The shadow is drawn outside the layer, so a disabled switch dims only the thumb and its dot,
    // to 35 %.
    if (disabled)
        g.beginTransparencyLayer (0.35f);

    g.setColour (thumbColour);
    g.fillEllipse (x, 2.0f, d, d);

    g.setColour (dotColour);
    g.fillEllipse (x + 1.0f, 3.0f, d - 2.0f, d - 2.0f);

    if (disabled)
        g.endTransparencyLayer();
}
