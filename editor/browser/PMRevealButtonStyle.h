#pragma once

#include "editor/browser/PMSimpleButton.h"

/** The look of the header strip that shows the current preset's name between its previous and
    next arrows. A plain record: copies share the font and pictures. The defaults are a bare strip;
    forEditor() gives the plug-in window's look. */
struct PMRevealButtonStyle
{
    juce::Font font;
    float fontHeight = 14.0f;                 ///< set on the strip's copy of the font once, when it is built
    juce::Image backgroundImage;              ///< when valid, stretched over the strip under the name
    juce::Colour libraryPresetColour { 0xffffffff };  ///< the name of a library preset
    juce::Colour otherPresetColour { 0xffff0000 };    ///< the name of a state from elsewhere (an import)
    juce::Image previousNormalImage, previousPressedImage, previousDisabledImage;
    juce::Image nextNormalImage, nextPressedImage, nextDisabledImage;
    PMImageSize arrowImageSize;               ///< 0 or less: the arrow picture fills its square
    bool showArrows = false;                  ///< without arrows the whole strip opens the browser

    /** The plug-in window's header: Overpass Mono Light 16, teal for library presets, half-white
        otherwise, the dark 16 x 16 arrows (faded while there is no step). */
    static PMRevealButtonStyle forEditor();
};
