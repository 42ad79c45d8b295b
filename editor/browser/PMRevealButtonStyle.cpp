/*
 * Fills a style record with the editor header's font, name colours and arrow pictures, decoding
 * the pictures from embedded data. The font's height is only recorded here; the strip applies it
 * to its own copy.
 */
#include "editor/browser/PMRevealButtonStyle.h"

#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"

PMRevealButtonStyle PMRevealButtonStyle::forEditor()
{
    PMRevealButtonStyle style;
    style.font = juce::Font (EmbeddedFonts::overpassMonoLight());
    style.fontHeight = 16.0f;
    style.libraryPresetColour = juce::Colour (0xff9bd9c3);
    style.otherPresetColour = juce::Colour (0x80ffffff);
    // Normal and pressed share one picture, so the arrows do not change when pressed; the faded
    // ones are shown when disabled.
    style.previousNormalImage = style.previousPressedImage = loadEmbeddedImage (EmbeddedData::presetArrowLeft());
    style.previousDisabledImage = loadEmbeddedImage (EmbeddedData::presetArrowLeftFaded());
    style.nextNormalImage = style.nextPressedImage = loadEmbeddedImage (EmbeddedData::presetArrowRight());
    style.nextDisabledImage = loadEmbeddedImage (EmbeddedData::presetArrowRightFaded());
    style.arrowImageSize = { 16.0f, 16.0f };
    style.showArrows = true;
    return style;
}
