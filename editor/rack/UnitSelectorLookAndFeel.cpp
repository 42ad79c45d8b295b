#include "editor/rack/UnitSelectorLookAndFeel.h"

#include "editor/EmbeddedFonts.h"

namespace
{
    /** Lives as long as one menu window: when the menu hides or goes, every window of the
        plug-in redraws the part the menu lay over. The system asks for that redraw itself, but
        when the menu window is destroyed while shown (as after a pick), the framework reads
        that request off the connection inside its own wait for the destruction, and leaves it
        queued until the next input reaches the plug-in: the closed menu stays drawn meanwhile. */
    class RedrawUnderMenu final : private juce::ComponentListener
    {
    public:
        explicit RedrawUnderMenu (juce::Component& m) : menu (m)
        {
            menu.addComponentListener (this);
        }

    private:
        void componentVisibilityChanged (juce::Component&) override
        {
            if (! menu.isVisible())
                redrawWhatTheMenuCovers();
        }

        void componentBeingDeleted (juce::Component&) override
        {
            redrawWhatTheMenuCovers();
            menu.removeComponentListener (this);
            delete this;
        }

        /** The redraw happens with the window's next frame, after the menu window is gone. */
        void redrawWhatTheMenuCovers()
        {
            const auto covered = menu.getScreenBounds();
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
            {
                auto* window = desktop.getComponent (i);

                if (window == nullptr || window == &menu)
                    continue;

                const auto area = window->getLocalArea (nullptr, covered);

                if (area.intersects (window->getLocalBounds()))
                    window->repaint (area);
            }
        }

        juce::Component& menu;
    };
}

void UnitSelectorLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                            juce::ComboBox& box)
{
    g.setColour (juce::Colour (box.isEnabled() ? 0xff31312fu : 0x3331312fu));
    const int cy = juce::roundToInt ((float) height * 0.5f);

    for (int dy : { -5, -1, 3 })
        g.fillRect (width - 19, cy + dy, 11, 2);
}

void UnitSelectorLookAndFeel::preparePopupMenuWindow (juce::Component& menuWindow)
{
    juce::LookAndFeel_V4::preparePopupMenuWindow (menuWindow);
    new RedrawUnderMenu (menuWindow);  // deletes itself with the menu window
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

void UnitSelectorLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    juce::LookAndFeel_V4::positionComboBoxText (box, label);
    label.setBorderSize ({ 4, 5, 0, 5 });
}
