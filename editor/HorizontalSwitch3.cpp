/*
 * Gives the three-position switch a drag that adds up small moves and a thumb that follows the
 * unsnapped drag value while the mouse is down.
 */
#include "editor/HorizontalSwitch3.h"

#include <cmath>

int HorizontalSwitch3::positionOf (float v) noexcept
{
    if (v < 0.33f)
        return 0;

    if (v > 0.66f)
        return 2;

    return 1;
}

float HorizontalSwitch3::snap (float v) noexcept
{
    switch (positionOf (v))
    {
        case 0:  return 0.0f;
        case 2:  return 1.0f;
        default: return 0.5f;
    }
}

void HorizontalSwitch3::mouseDown (const juce::MouseEvent& e)
{
    HorizontalSwitch::mouseDown (e);
    dragValue = getValue();
}

void HorizontalSwitch3::mouseDrag (const juce::MouseEvent& e)
{
    // Each move is added and the reference moved on, and moving right raises the value: with width
    // 60 from 0.5, 12 px right gives 0.7, position 2, so the value jumps to 1.
    dragValue += (float) (e.x - lastMousePosition.x) / (float) getWidth();
    lastMousePosition = e.getPosition();

    if (positionOf (value) != positionOf (dragValue))
    {
        value = snap (dragValue);
        changedDuringDrag = true;

        if (callback != nullptr)
            callback->valueChanged (this, parameterIndex, value);

        repaint();
    }
}

int HorizontalSwitch3::getThumbX() const
{
    const int w = getWidth();
    const int d = getHeight() - 4;
    const float v = mouseIsDown ? dragValue : value;

    if (v < 0.33f)
        return 2;

    if (v > 0.66f)
        return w - d - 2;

    // Centred and rounded: width 60 and height 20 give 30 - 8 = 22.
    return (int) std::nearbyint ((float) w / 2.0f - (float) d / 2.0f);
}

void HorizontalSwitch3::paint (juce::Graphics& g)
{
    paintSwitch (g, inset3, getThumbX(), onColour);
}
