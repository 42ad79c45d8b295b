/*
 * A knob that keeps two pictures by name and loads them again on request; the enabled state picks
 * which one is drawn.
 */
#include "editor/OnOffKnob.h"

#include "editor/EmbeddedImages.h"

OnOffKnob::OnOffKnob (int knobSize, const juce::String& onName, const juce::String& offName)
    : onImageName (onName), offImageName (offName)
{
    size = knobSize;
    onImage = loadEmbeddedImage (onImageName.toRawUTF8());
    offImage = loadEmbeddedImage (offImageName.toRawUTF8());
}

const juce::Image* OnOffKnob::getKnobImage()
{
    // isEnabled is false under a disabled parent, so the off picture shows there too.
    return isEnabled() ? &onImage : &offImage;
}

void OnOffKnob::reloadImages()
{
    onImage = loadEmbeddedImage (onImageName.toRawUTF8());
    offImage = loadEmbeddedImage (offImageName.toRawUTF8());
    repaint();
}
