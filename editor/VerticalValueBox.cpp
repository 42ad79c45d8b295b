/*
 * Draws the plate through ValueBox and then stacks the text one character per line.
 */
#include "editor/VerticalValueBox.h"

void VerticalValueBox::paint (juce::Graphics& g)
{
    paintPlate (g);

    const auto& shown = getText();
    const float step = font.getHeight() + 1.0f;
    const int n = shown.length();
    // Example: "LOOP" in a 16-pixel font gives a step of 17, so in a 100-pixel box the stack
    // starts at y (100 - 68) / 2 = 16.
    float y = ((float) getHeight() - (float) n * step) / 2.0f;

    for (auto p = shown.getCharPointer(); ! p.isEmpty();)
    {
        const auto character = juce::String::charToString (p.getAndAdvance());
        g.drawText (character, juce::Rectangle<int> (0, (int) y, getWidth(), (int) step),
                    juce::Justification::centred, false);
        y += step;
    }
}
