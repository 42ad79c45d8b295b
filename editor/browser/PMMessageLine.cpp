/*
 * Shows one line of text on a rounded plate with a narrow coloured mark at its left edge, visible
 * only while the text is not empty. show sets the text and the visibility, and clear and a mouse
 * release both pass it an empty string. showFailure builds action "name": reason and shortens the
 * name in its middle until the whole line fits.
 */
#include "editor/browser/PMMessageLine.h"

#include "editor/EmbeddedFonts.h"

PMMessageLine::PMMessageLine()
    : font (EmbeddedFonts::overpassRegular())
{
    font.setHeight (13.0f);
    setVisible (false);
}

PMMessageLine::~PMMessageLine() = default;

void PMMessageLine::show (const juce::String& newText)
{
    text = newText;
    setVisible (text.isNotEmpty());
    repaint();
}

void PMMessageLine::showFailure (const juce::String& action, const juce::String& name, const juce::String& reason)
{
    const auto compose = [&] (const juce::String& shownName) { return action + " " + shownName.quoted() + ": " + reason; };
    // drawFittedText may narrow text to narrowestScale of its width, so wider text still fits: a
    // 216 px line gives 200 / 0.85 ≈ 235 px.
    const auto room = roomForText() / narrowestScale;
    auto shown = name;

    // Characters leave the middle of the name, one at a time, until the line fits.
    for (int cut = 1; font.getStringWidthFloat (compose (shown)) > room && cut < name.length(); ++cut)
    {
        const int keep = name.length() - cut;
        // The front keeps the larger half. "Bassline" with cut 1 keeps 7: head 4 and tail 3 give
        // "Bass…ine". The last try keeps only "B…", even if the line is still too wide.
        const int head = (keep + 1) / 2;
        shown = name.substring (0, head) + juce::String::charToString (0x2026) + name.substring (name.length() - (keep - head));
    }

    show (compose (shown));
}

float PMMessageLine::roomForText() const
{
    // The 16 px are the 10 left and 6 right that paint trims from the text area.
    return (float) getWidth() - 16.0f;
}

void PMMessageLine::clear()
{
    show ({});
}

void PMMessageLine::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    g.setColour (plateColour);
    g.fillRoundedRectangle (area, 2.0f);
    g.setColour (markColour);
    g.fillRoundedRectangle (area.withWidth (3.0f), 1.5f);

    g.setColour (textColour);
    g.setFont (font);
    g.drawFittedText (text, getLocalBounds().withTrimmedLeft (10).withTrimmedRight (6), juce::Justification::centredLeft,
                      1, narrowestScale);
}

void PMMessageLine::mouseUp (const juce::MouseEvent&)
{
    clear();
}
