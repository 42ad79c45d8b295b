#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of a slot's unit selector: no box of its own (the slot picture provides the field),
    three short bars at the right end as its menu sign, the unit name in Overpass Light 24, and
    popup items that mark the chosen unit with a small dot instead of a tick.

    Holds no state; painting changes nothing on the box. Each menu window it prepares redraws, as
    it closes, whatever it lay over. */
class UnitSelectorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    UnitSelectorLookAndFeel() = default;
    ~UnitSelectorLookAndFeel() override = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;

    /** The name's capitals sit in the middle of the recessed field: the label keeps JUCE's bounds,
        but its text area starts lower, as the large font's descent would otherwise lift the
        capitals against the field's top edge. */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** A closed menu leaves nothing drawn: once it hides or goes, the windows it lay over draw
        that part again at once. */
    void preparePopupMenuWindow (juce::Component& menuWindow) override;

    /** The area the default item drawing reserves for a tick, for an item's area. */
    static juce::Rectangle<float> tickArea (juce::Rectangle<int> itemArea);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitSelectorLookAndFeel)
};
