#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Typefaces made from the embedded Overpass font files.

    Each function creates its typeface on first use (juce::Typeface::createSystemTypefaceFor
    on the embedded bytes) and keeps it until the process ends; later calls return the same
    typeface. Message thread only.
*/
namespace EmbeddedFonts
{
    juce::Typeface::Ptr overpassLight();
    juce::Typeface::Ptr overpassRegular();
    juce::Typeface::Ptr overpassSemiBold();
    juce::Typeface::Ptr overpassMonoLight();

    /** A font of the given typeface with the given height and extra kerning factor. */
    juce::Font makeFont (juce::Typeface::Ptr typeface, float height, float extraKerning);

    /** Overpass Light, 14 px, extra kerning 0.1: the labels of the unit panels. */
    juce::Font unitPanelLabelFont();

    /** Overpass Light, 24 px, extra kerning 0.025: a slot's unit selector. */
    juce::Font unitSelectorFont();

    /** Overpass Mono Light, 16 px, extra kerning 0.05: the delay sliders' text boxes. */
    juce::Font sliderTextBoxFont();

    /** Overpass Mono Light, 16 px, extra kerning 0.05: the editor's value font (value boxes,
        stepper, preset header); the value overlay draws it at 12 px. */
    juce::Font monoValueFont();
}
