/*
 * Implements the image knob's input and drawing. Mouse handlers turn drags, wheel turns and
 * double-clicks into a 0..1 value and report it to the owner's callback inside
 * gestureBegin/gestureEnd brackets, and paint rotates the picture to the shown value's angle.
 * mouseIsDown is set by mouseDown and cleared by mouseUp; it keeps updateFromCallback from
 * overwriting a drag and decides whether a wheel turn opens its own gesture.
 */
#include "editor/BVImageKnob.h"

#include "editor/CutOffPresses.h"
#include "editor/EmbeddedImages.h"

void BVImageKnob::setValue (float newValue)
{
    // Forwards only a changed value, always with repaintNow set.
    if (newValue != value)
        setValue (newValue, true);
}

void BVImageKnob::setValue (float newValue, bool repaintNow)
{
    EComponent::setValue (newValue, repaintNow);
}

void BVImageKnob::updateFromCallback (bool notify)
{
    // The user's drag wins over the owner's poll.
    if (mouseIsDown)
        return;

    EComponent::updateFromCallback (notify);
}

float BVImageKnob::snapToSteps (float v, int steps) noexcept
{
    // Truncates down to one of steps - 1 equal intervals, so steps must be at least 2: with 5
    // steps n = 4, and 0.6 gives (int) 2.4 = 2, so 2 / 4 = 0.5; only 1.0 reaches the top step.
    const int n = steps - 1;
    return (float) (int) (v * (float) n) / (float) n;
}

float BVImageKnob::getShownValue() const noexcept
{
    return numSteps >= 2 ? snapToSteps (value, numSteps) : value;
}

float BVImageKnob::angleForValue (float shownValue) noexcept
{
    // Spreads 0..1 over 1.5 pi radians centred on upright: 0 gives -0.75 pi (-135 degrees), 0.5
    // gives 0, 1 gives +0.75 pi.
    return shownValue * juce::MathConstants<float>::pi * 1.5f - juce::MathConstants<float>::pi * 0.75f;
}

juce::Point<float> BVImageKnob::centreInParent() const
{
    // getBounds is in the parent's coordinates, so the owner can place the value overlay among the
    // knob's siblings.
    const auto b = getBounds().toFloat();
    return { b.getX() + b.getWidth() * 0.5f, b.getY() + b.getHeight() * 0.5f };
}

void BVImageKnob::mouseEnter (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->controlEntered (this, parameterIndex);

    repaint();
}

void BVImageKnob::mouseExit (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->controlExited (this, parameterIndex);

    repaint();
}

void BVImageKnob::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    lastMousePosition = e.getPosition();

    if (callback != nullptr)
    {
        callback->gestureBegin (this, parameterIndex);
        callback->showValue (this, parameterIndex, centreInParent());
    }
}

void BVImageKnob::mouseDrag (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    const int dy = position.y - lastMousePosition.y;

    float step = (float) dy * 0.45f;

    if (e.mods.isAltDown())
        step *= 0.1f;

    lastMousePosition = position;
    // Subtracts because screen y grows downward: dragging up 10 px on a 35 px high knob gives dy =
    // -10, step = -4.5 and divisor max (60, 35) = 60, so the value rises by 0.075.
    value = juce::jlimit (0.0f, 1.0f, value - step / (float) juce::jmax (60, getHeight()));

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);

    repaint();
}

void BVImageKnob::mouseUp (const juce::MouseEvent&)
{
    mouseIsDown = false;

    // A cancelled press moves no value: it is left where the drag put it.
    if (numSteps >= 2 && ! CutOffPresses::isCancelling())
    {
        // Snaps before the release notifications, so the owner gets the snapped value before
        // controlReleased and gestureEnd; an already aligned value sends no extra valueChanged.
        const float snapped = snapToSteps (value, numSteps);

        if (snapped != value)
        {
            value = snapped;
            repaint();

            if (callback != nullptr)
                callback->valueChanged (this, parameterIndex, value);
        }
    }

    if (callback != nullptr)
    {
        callback->controlReleased (this, parameterIndex);
        callback->gestureEnd (this, parameterIndex);
    }
}

void BVImageKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    if (callback == nullptr)
        return;

    // The default is taken as returned, without clamping, and reported in the same order as a
    // press, drag and release.
    value = callback->getDefaultValue (parameterIndex);

    callback->gestureBegin (this, parameterIndex);
    callback->showValue (this, parameterIndex, centreInParent());
    callback->valueChanged (this, parameterIndex, value);
    callback->controlReleased (this, parameterIndex);
    callback->gestureEnd (this, parameterIndex);

    repaint();
}

void BVImageKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A deltaY of 0.1 moves the value by 0.02, or by 0.002 with Alt held.
    const double factor = e.mods.isAltDown() ? 0.02 : 0.2;
    value = (float) juce::jlimit (0.0, 1.0, (double) value + (double) wheel.deltaY * factor);

    if (callback != nullptr)
    {
        // A wheel turn is a complete change of its own: bracket it as a gesture so that the
        // host sees begin/end around it and the owner's value overlay is released again.
        // While a drag is running the drag's gesture already brackets it.
        const bool ownGesture = ! mouseIsDown;

        if (ownGesture)
            callback->gestureBegin (this, parameterIndex);

        callback->valueChanged (this, parameterIndex, value);

        if (ownGesture)
            callback->gestureEnd (this, parameterIndex);
    }

    repaint();
}

void BVImageKnob::paint (juce::Graphics& g)
{
    const auto* picture = getKnobImage();
    jassert (picture != nullptr);

    if (picture == nullptr)
        return;

    // Pivots at the horizontal centre, size / 2 below the top, and uses the shown value, so a
    // stepped knob is drawn snapped even during a drag.
    drawRotatedImage (g, *picture, (float) getWidth() / 2.0f, (float) size / 2.0f,
                      1.0f, 1.0f, angleForValue (getShownValue()));
}
