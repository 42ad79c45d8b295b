#include "editor/EmbeddedImages.h"

#include "editor/DisplayScale.h"
#include "editor/EmbeddedResources.h"

juce::Image loadEmbeddedImage (const char* name, bool forceTriple)
{
    juce::String resourceName (juce::CharPointer_UTF8 (name != nullptr ? name : ""));

    if (forceTriple)
        resourceName << "3x_png";
    else if (isHighDensityDisplay())
        resourceName << "2x_png";
    else
        resourceName << "_png";

    const auto resource = findEmbeddedResource (resourceName.toRawUTF8());

    if (! resource.isValid())
        return {};

    return juce::ImageCache::getFromMemory (resource.data, resource.size);
}

void drawImageAt (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity)
{
    g.setOpacity (opacity);

    if (! image.isValid())
        return;

    if (isHighDensityDisplay())
    {
        const int w = image.getWidth();
        const int h = image.getHeight();
        g.drawImage (image, x, y, w / 2, h / 2, 0, 0, w, h);
    }
    else
    {
        g.drawImageAt (image, x, y);
    }
}

void drawRotatedImage (juce::Graphics& g, const juce::Image& image, float centreX, float centreY,
                       float opacity, float scale, float angle)
{
    g.setOpacity (opacity);

    if (! image.isValid())
        return;

    const float displayFactor = isHighDensityDisplay() ? 2.0f : 1.0f;
    const float k = displayFactor / scale;

    const float width = (float) image.getWidth();
    const float height = (float) image.getHeight();
    const float halfWidth = (width / k) / 2.0f;
    const float halfHeight = (height / k) / 2.0f;

    if (k == 1.0f && angle == 0.0f)
    {
        g.drawImageAt (image, (int) (centreX - halfWidth), (int) (centreY - halfHeight));
        return;
    }

    const auto transform = juce::AffineTransform::rotation (angle, width / 2.0f, height / 2.0f)
                               .scaled (1.0f / k)
                               .translated (centreX - halfWidth, centreY - halfHeight);
    g.drawImageTransformed (image, transform);
}
