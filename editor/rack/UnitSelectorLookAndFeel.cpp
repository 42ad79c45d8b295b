#include "editor/rack/UnitSelectorLookAndFeel.h"

#include "editor/EmbeddedFonts.h"

void UnitSelectorLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                            juce::ComboBox& box)
{
    g.setColour (juce::Colour (box.isEnabled() ? 0xff31312fu : 0x3331312fu));
    const int cy = juce::roundToInt ((float) height * 0.5f);

    for (int dy : { -5, -1, 3 })
        g.fillRect (width - 19, cy + dy, 11, 2);
}

juce::Rectangle<float> UnitSelectorLookAndFeel::tickArea (juce::Rectangle<int> itemArea)
{
    auto r = itemArea.reduced (1);
    r.reduce (juce::jmin (5, r.getWidth() / 20), 0);
    const int tickWidth = juce::jmin (r.getWidth(), juce::roundToInt ((float) r.getHeight() / 1.3f));
    auto tick = r.removeFromLeft (tickWidth).toFloat();
    return tick.reduced (tick.getWidth() / 5.0f, 0.0f);
}

void UnitSelectorLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                 bool hasSubMenu, const juce::String& text,
                                                 const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                                 const juce::Colour* textColour)
{
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, false, hasSubMenu,
                                             text, shortcutKeyText, icon, textColour);

    if (isTicked && ! isSeparator && icon == nullptr)
    {
        // The default drawing leaves the item's text colour set.
        const auto centre = tickArea (area).getCentre();
        g.fillEllipse (centre.x - 3.0f, centre.y - 3.0f, 6.0f, 6.0f);
    }
}

juce::Font UnitSelectorLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return EmbeddedFonts::unitSelectorFont();
}
