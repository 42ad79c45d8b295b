/*
 * Builds the editor's typefaces from embedded font data, and the fonts drawn with them. Each one
 * is made in a function-local static on its first call and returned as a copy afterwards.
 */
#include "editor/EmbeddedFonts.h"

#include "editor/EmbeddedResources.h"
#include "editor/EmbeddedTypeface.h"

namespace
{
    // An invalid resource gives a null Ptr, which makeFont turns into the default font.
    juce::Typeface::Ptr makeTypeface (const EmbeddedResource& resource)
    {
        if (! resource.isValid())
            return {};

        return EmbeddedTypeface::create (resource.data, (size_t) resource.size);
    }
}

namespace EmbeddedFonts
{
    juce::Typeface::Ptr overpassLight()
    {
        // A null typeface is kept too, so a missing font is not tried again on later calls.
        static const juce::Typeface::Ptr typeface = makeTypeface (EmbeddedData::overpassLight());
        return typeface;
    }

    juce::Typeface::Ptr overpassRegular()
    {
        static const juce::Typeface::Ptr typeface = makeTypeface (EmbeddedData::overpassRegular());
        return typeface;
    }

    juce::Typeface::Ptr overpassSemiBold()
    {
        static const juce::Typeface::Ptr typeface = makeTypeface (EmbeddedData::overpassSemiBold());
        return typeface;
    }

    juce::Typeface::Ptr overpassMonoLight()
    {
        static const juce::Typeface::Ptr typeface = makeTypeface (EmbeddedData::overpassMonoLight());
        return typeface;
    }

    juce::Font makeFont (juce::Typeface::Ptr typeface, float height, float extraKerning)
    {
        // With no typeface, the default font still gets the requested height and kerning.
        juce::Font font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
        font.setHeight (height);
        font.setExtraKerningFactor (extraKerning);
        return font;
    }

    juce::Font unitPanelLabelFont()
    {
        // All four fonts take their typeface from the statics above, so the typefaces are created
        // before the first font is.
        static const juce::Font font = makeFont (overpassLight(), 14.0f, 0.1f);
        return font;
    }

    juce::Font unitSelectorFont()
    {
        static const juce::Font font = makeFont (overpassLight(), 24.0f, 0.025f);
        return font;
    }

    juce::Font sliderTextBoxFont()
    {
        static const juce::Font font = makeFont (overpassMonoLight(), 16.0f, 0.05f);
        return font;
    }

    // Returns the slider text box font itself, so a change to one changes both.
    juce::Font monoValueFont()
    {
        return sliderTextBoxFont();
    }
}
