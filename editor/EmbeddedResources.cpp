#include "editor/EmbeddedResources.h"

#include "PivrelBinaryData.h"

#include <algorithm>
#include <vector>

uint32_t embeddedResourceKey (const char* resourceName) noexcept
{
    uint32_t key = 0;

    if (resourceName != nullptr)
        for (auto* p = resourceName; *p != 0; ++p)
            key = 31u * key + (uint32_t) (int32_t) (signed char) *p;

    return key;
}

namespace
{
    struct TableEntry
    {
        uint32_t key;
        EmbeddedResource resource;
    };

    const std::vector<TableEntry>& getTable()
    {
        static const std::vector<TableEntry> table = []
        {
            std::vector<TableEntry> entries;
            entries.reserve ((size_t) PivrelBinaryData::namedResourceListSize);

            for (int i = 0; i < PivrelBinaryData::namedResourceListSize; ++i)
            {
                auto* name = PivrelBinaryData::namedResourceList[i];
                int size = 0;
                auto* data = PivrelBinaryData::getNamedResource (name, size);
                entries.push_back ({ embeddedResourceKey (name), { data, data != nullptr ? size : 0 } });
            }

            return entries;
        }();

        return table;
    }

    EmbeddedResource byName (const char* resourceName)
    {
        auto found = findEmbeddedResource (resourceName);
        jassert (found.isValid());   // every blob asked for here is part of the build
        return found;
    }
}

EmbeddedResource findEmbeddedResource (const char* resourceName)
{
    const auto key = embeddedResourceKey (resourceName);
    const auto& table = getTable();

    auto it = std::find_if (table.begin(), table.end(), [key] (const TableEntry& e) { return e.key == key; });
    return it != table.end() ? it->resource : EmbeddedResource {};
}

int getNumEmbeddedResources()
{
    return (int) getTable().size();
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
