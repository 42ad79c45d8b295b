/*
 * A small bordered label that fades one step per stepFade call toward shown or hidden, paints
 * nothing while its text is empty, and sits above a control via boundsAbove.
 */
#include "editor/BVChangeView.h"

#include "editor/EmbeddedFonts.h"
#include "editor/SharedEditorFonts.h"

BVChangeView::BVChangeView()
{
    // Clicks pass through to the controls beneath.
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
}

juce::Font BVChangeView::getOverlayFont()
{
    auto font = SharedEditorFonts::get() != nullptr ? SharedEditorFonts::get()->fonts[0]
                                                    : EmbeddedFonts::monoValueFont();
    font.setHeight (12.0f);
    return font;
}

void BVChangeView::paint (juce::Graphics& g)
{
    if (text.isEmpty())
        return;

    const auto bounds = getLocalBounds();

    g.fillAll (juce::Colour (0xff26262b));
    g.setColour (juce::Colour (0xbfffffff));
    g.drawRect (bounds.toFloat(), 1.0f);

    g.setFont (getOverlayFont());
    g.drawText (text, bounds, juce::Justification::centred, true);
}

void BVChangeView::stepFade()
{
    // Clamped, so extra calls hold alpha at 0 or 1.
    alpha = juce::jlimit (0.0f, 1.0f, alpha + (shown ? fadeStep : -fadeStep));
    setAlpha (alpha);
}

juce::Rectangle<int> BVChangeView::boundsAbove (juce::Rectangle<int> control)
{
    constexpr int width = 64, height = 18;
    // A control centred at x 100 with top 50 gets the box at (68, 22), ending 10 px above it.
    return { control.getCentreX() - width / 2, control.getY() - 28, width, height };
}
