/*
 * Decodes embedded PNG pictures, shares the decoded images and draws them at their logical size.
 * While EmbeddedImageHold objects exist, their count keeps a process-wide store keyed by data
 * address. loadEmbeddedImage reads that count under the mutex to choose between the store and
 * JUCE's image cache. EmbeddedImagePrefetch resolves the resource name on the creating thread and
 * decodes on a std::async thread.
 */
#include "editor/EmbeddedImages.h"

#include "editor/DisplayScale.h"
#include "editor/EmbeddedPngDecoder.h"

#include <map>
#include <mutex>

namespace
{
    /** The decoded pictures, keyed by the address of their embedded data, while holds exist. */
    struct EmbeddedImageStore
    {
        // Guards numHolds and images; a decode is never done while it is held.
        std::mutex lock;
        int numHolds = 0;
        std::map<const void*, juce::Image> images;
    };

    EmbeddedImageStore& getEmbeddedImageStore()
    {
        static EmbeddedImageStore store;
        return store;
    }

    /** Outside any editor, pictures go through JUCE's timed image cache, keyed by their address
        as juce::ImageCache::getFromMemory keys them. */
    juce::Image loadWithoutHold (const void* data, int size)
    {
        // The data address as a 64-bit number is the cache key.
        const auto key = (juce::int64) (juce::pointer_sized_int) data;
        auto image = juce::ImageCache::getFromHashCode (key);

        // A miss in the cache decodes the picture and adds it, so a later load finds it while the
        // cache keeps it.
        if (! image.isValid())
        {
            image = decodePngImage (data, (size_t) size);
            juce::ImageCache::addImageToCache (image, key);
        }

        return image;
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
    // Filled by the swap below. The map's images are destroyed at the end of this destructor,
    // after the lock is released.
    std::map<const void*, juce::Image> released;

    {
        auto& store = getEmbeddedImageStore();
        const std::lock_guard<std::mutex> guard (store.lock);

        // Only the last hold empties the store; a hold made later starts decoding again from
        // empty.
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

juce::String getEmbeddedImageResourceName (const char* name, bool forceTriple)
{
    // A null name counts as empty, which leaves only the suffix.
    juce::String resourceName (juce::CharPointer_UTF8 (name != nullptr ? name : ""));

    // forceTriple wins over the display check.
    if (forceTriple)
        resourceName << "3x_png";
    else if (isHighDensityDisplay())
        resourceName << "2x_png";
    else
        resourceName << "_png";

    return resourceName;
}

juce::Image loadEmbeddedImage (const char* name, bool forceTriple)
{
    return loadEmbeddedImageResource (getEmbeddedImageResourceName (name, forceTriple));
}

juce::Image loadEmbeddedImageResource (const juce::String& resourceName)
{
    return loadEmbeddedImage (findEmbeddedResource (resourceName.toRawUTF8()));
}

juce::Image loadEmbeddedImage (const EmbeddedResource& resource)
{
    if (! resource.isValid())
        return {};

    auto& store = getEmbeddedImageStore();

    {
        const std::lock_guard<std::mutex> guard (store.lock);

        // With no hold, the store is bypassed entirely.
        if (store.numHolds == 0)
            return loadWithoutHold (resource.data, resource.size);

        const auto found = store.images.find (resource.data);

        if (found != store.images.end())
            return found->second;
    }

    // Decoded outside the lock so that one slow picture does not stall other threads; when two
    // threads race for the same picture, the first one stored wins and both return it.
    auto image = decodePngImage (resource.data, (size_t) resource.size);

    const std::lock_guard<std::mutex> guard (store.lock);

    // When the last hold went during the decode, the picture is returned without being stored, so
    // a store with no holds stays empty.
    if (store.numHolds == 0)
        return image;

    // emplace keeps an existing entry, so a racing thread gets the picture that was stored first.
    return store.images.emplace (resource.data, image).first->second;
}

EmbeddedImagePrefetch::EmbeddedImagePrefetch (const char* name)
    : resourceName (getEmbeddedImageResourceName (name, false))
{
    try
    {
        // The name is resolved before the thread starts, because the resolving reads the display
        // on this thread.
        pending = std::async (std::launch::async, [resource = resourceName] { return loadEmbeddedImageResource (resource); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare: get() loads the picture itself.
    }
}

EmbeddedImagePrefetch::~EmbeddedImagePrefetch()
{
    // Waits for a decode whose result get() never took.
    if (pending.valid())
        pending.wait();
}

juce::Image EmbeddedImagePrefetch::get()
{
    // After one get() the future is no longer valid, so another call loads the picture again on
    // the calling thread.
    return pending.valid() ? pending.get() : loadEmbeddedImageResource (resourceName);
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
        // The source covers the full picture while the destination is halved: a 200 x 100 picture
        // fills 100 x 50 at (x, y).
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
    // k is the picture's pixels per drawn unit: a high-density display at scale 1 gives k = 2, so
    // an 84-pixel-wide picture has a halfWidth of 21.
    const float k = displayFactor / scale;

    const float width = (float) image.getWidth();
    const float height = (float) image.getHeight();
    const float halfWidth = (width / k) / 2.0f;
    const float halfHeight = (height / k) / 2.0f;

    // The plain path needs no scaling and no rotation, as on a 1x display at scale 1 with angle 0.
    if (k == 1.0f && angle == 0.0f)
    {
        g.drawImageAt (image, (int) (centreX - halfWidth), (int) (centreY - halfHeight));
        return;
    }

    // Rotates about the pixel centre, shrinks by k, then moves the scaled top-left to the centre
    // minus the half size, so the centre lands on (centreX, centreY).
    const auto transform = juce::AffineTransform::rotation (angle, width / 2.0f, height / 2.0f)
                               .scaled (1.0f / k)
                               .translated (centreX - halfWidth, centreY - halfHeight);
    g.drawImageTransformed (image, transform);
}
