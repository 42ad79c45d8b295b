/*
 * Gives access to the blobs compiled into the build: keys of names are computed here, lookups by
 * name go to the generated PivrelBinaryData table, and the fixed accessors in EmbeddedData wrap
 * lookups that must succeed.
 */
#include "editor/EmbeddedResources.h"

#include "PivrelBinaryData.h"

uint32_t embeddedResourceKey (const char* resourceName) noexcept
{
    uint32_t key = 0;

    // A null name gives key 0, as an empty one does.
    if (resourceName != nullptr)
        for (auto* p = resourceName; *p != 0; ++p)
            key = 31u * key + (uint32_t) (int32_t) (signed char) *p;

    return key;
}

namespace
{
    EmbeddedResource byName (const char* resourceName)
    {
        auto found = findEmbeddedResource (resourceName);
        // jassert is empty in release builds, where a missing name just returns the empty
        // resource.
        jassert (found.isValid());   // every blob asked for here is part of the build
        return found;
    }
}

EmbeddedResource findEmbeddedResource (const char* resourceName)
{
    // The generated lookup switches on the same key.
    int size = 0;
    const auto* data = PivrelBinaryData::getNamedResource (resourceName, size);
    return data != nullptr ? EmbeddedResource { data, size } : EmbeddedResource {};
}

int getNumEmbeddedResources()
{
    return PivrelBinaryData::namedResourceListSize;
}

juce::StringArray getEmbeddedResourceNames()
{
    juce::StringArray names;

    for (int i = 0; i < PivrelBinaryData::namedResourceListSize; ++i)
        names.add (PivrelBinaryData::namedResourceList[i]);

    return names;
}

namespace EmbeddedData
{
    EmbeddedResource overpassLight()          { return byName ("OverpassLight_ttf"); }
    EmbeddedResource overpassRegular()        { return byName ("OverpassRegular_ttf"); }
    EmbeddedResource overpassSemiBold()       { return byName ("OverpassSemiBold_ttf"); }
    EmbeddedResource overpassMonoLight()      { return byName ("OverpassMonoLight_ttf"); }
    EmbeddedResource zoomButtonNormal()       { return byName ("zoom_button_normal_png"); }
    EmbeddedResource zoomButtonPressed()      { return byName ("zoom_button_pressed_png"); }
    EmbeddedResource presetArrowLeft()        { return byName ("preset_arrow_left_png"); }
    EmbeddedResource presetArrowLeftFaded()   { return byName ("preset_arrow_left_faded_png"); }
    EmbeddedResource presetArrowRight()       { return byName ("preset_arrow_right_png"); }
    EmbeddedResource presetArrowRightFaded()  { return byName ("preset_arrow_right_faded_png"); }
}
