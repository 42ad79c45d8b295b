/*
 * Implements the two-picture toggle: a press dims the picture, a release flips state and calls
 * onClick, and paint stretches the chosen picture over the bounds.
 */
#include "editor/ImageToggleButton.h"

#include "editor/CutOffPresses.h"

void ImageToggleButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void ImageToggleButton::mouseUp (const juce::MouseEvent&)
{
    pressed = false;

    if (CutOffPresses::isCancelling())
    {
        // Still repainted so the dimming of the press goes away.
        repaint();
        return;
    }

    state = state == 0 ? 1 : 0;

    if (onClick)
        onClick();

    repaint();
}

void ImageToggleButton::paint (juce::Graphics& g)
{
    if (pressed)
        g.setOpacity (0.7f);

    const auto& image = images[state != 0 ? 1 : 0];

    if (! image.isValid())
        return;

    // Keeps the scale below from dividing by zero.
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
    {
        g.drawImageAt (image, 0, 0);
        return;
    }

    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) getWidth() / (float) image.getWidth(),
                                                                 (float) getHeight() / (float) image.getHeight()));
}
