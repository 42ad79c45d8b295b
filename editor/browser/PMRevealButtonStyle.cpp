#include "editor/browser/PMRevealButtonStyle.h"

#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedResources.h"

namespace
{
    juce::Image decoded (const EmbeddedResource& resource)
    {
        return resource.isValid() ? juce::ImageCache::getFromMemory (resource.data, resource.size) : juce::Image();
    }
}

PMRevealButtonStyle PMRevealButtonStyle::forEditor()
{
    PMRevealButtonStyle style;
    style.font = juce::Font (EmbeddedFonts::overpassMonoLight());
    style.fontHeight = 16.0f;
    style.libraryPresetColour = juce::Colour (0xff9bd9c3);
    style.otherPresetColour = juce::Colour (0x80ffffff);
    style.previousNormalImage = style.previousPressedImage = decoded (EmbeddedData::presetArrowLeft());
    style.previousDisabledImage = decoded (EmbeddedData::presetArrowLeftFaded());
    style.nextNormalImage = style.nextPressedImage = decoded (EmbeddedData::presetArrowRight());
    style.nextDisabledImage = decoded (EmbeddedData::presetArrowRightFaded());
    style.arrowImageSize = { 16.0f, 16.0f };
    style.showArrows = true;
    return style;
}
