#include "editor/EmbeddedImages.h"

#include "editor/DisplayScale.h"
#include "editor/EmbeddedResources.h"

#include <map>
#include <mutex>

namespace
{
    /** The decoded pictures, keyed by the address of their embedded data, while holds exist. */
    struct EmbeddedImageStore
    {
        std::mutex lock;
        int numHolds = 0;
        std::map<const void*, juce::Image> images;
    };

    EmbeddedImageStore& getEmbeddedImageStore()
    {
        static EmbeddedImageStore store;
        return store;
    }

    juce::Image decodeEmbeddedImage (const void* data, size_t size)
    {
        return juce::ImageFileFormat::loadFrom (data, size);
    }

    /** Outside any editor, pictures go through JUCE's timed image cache as before. */
    juce::Image loadWithoutHold (const void* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
}

EmbeddedImageHold::EmbeddedImageHold()
{
    auto& store = getEmbeddedImageStore();
    const std::lock_guard<std::mutex> guard (store.lock);
    ++store.numHolds;
}

EmbeddedImageHold::~EmbeddedImageHold()
{
    std::map<const void*, juce::Image> released;

    {
        auto& store = getEmbeddedImageStore();
        const std::lock_guard<std::mutex> guard (store.lock);

        if (--store.numHolds == 0)
            released.swap (store.images);
    }
    // The pictures themselves are freed here, outside the lock.
}

int EmbeddedImageHold::getNumStoredImages()
{
    auto& store = getEmbeddedImageStore();
    const std::lock_guard<std::mutex> guard (store.lock);
    return (int) store.images.size();
}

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

    auto& store = getEmbeddedImageStore();

    {
        const std::lock_guard<std::mutex> guard (store.lock);

        if (store.numHolds == 0)
            return loadWithoutHold (resource.data, resource.size);

        const auto found = store.images.find (resource.data);

        if (found != store.images.end())
            return found->second;
    }

    // Decoded outside the lock so that one slow picture does not stall other threads; when two
    // threads race for the same picture, the first one stored wins and both return it.
    auto image = decodeEmbeddedImage (resource.data, (size_t) resource.size);

    const std::lock_guard<std::mutex> guard (store.lock);

    if (store.numHolds == 0)
        return image;

    return store.images.emplace (resource.data, image).first->second;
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
