#include "editor/browser/BrowserPictures.h"

#include "editor/EmbeddedResources.h"

juce::Image BrowserPictures::get (const char* name)
{
    const auto resource = findEmbeddedResource ((juce::String (name) + "_png").toRawUTF8());

    if (! resource.isValid())
        return {};

    return juce::ImageCache::getFromMemory (resource.data, resource.size);
}
