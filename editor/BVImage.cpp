/*
 * Draws the picture scaled separately along x and y so that it fills the component exactly.
 */
#include "editor/BVImage.h"

void BVImage::paint (juce::Graphics& g)
{
    if (! image.isValid())
        return;

    const float sx = (float) getWidth() / (float) image.getWidth();
    const float sy = (float) getHeight() / (float) image.getHeight();
    g.drawImageTransformed (image, juce::AffineTransform::scale (sx, sy));
}
