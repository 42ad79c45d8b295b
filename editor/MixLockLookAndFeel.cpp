/*
 * Draws the MIX LOCK check box: an 11 px framed square, a filled inner square while on, and the
 * caption on one line to its right.
 */
#include "editor/MixLockLookAndFeel.h"

void MixLockLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto bounds = button.getLocalBounds().toFloat();
    constexpr float boxSize = 11.0f;
    // Centred vertically: height 20 gives y = 4.5.
    const juce::Rectangle<float> box (1.0f, (bounds.getHeight() - boxSize) * 0.5f, boxSize, boxSize);
    const auto alpha = down ? 0.7f : (highlighted ? 1.0f : 0.9f);

    g.setColour (frameColour.withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (box, 2.0f, 1.0f);

    if (button.getToggleState())
    {
        g.setColour (tickColour.withMultipliedAlpha (alpha));
        g.fillRoundedRectangle (box.reduced (2.5f), 1.0f);
    }

    g.setColour (textColour.withMultipliedAlpha (button.isEnabled() ? alpha : 0.4f));
    g.setFont (font);
    // The caption starts 4 px past the box (left edge 16) and may be squeezed to 80 % width before
    // it is cut short.
    g.drawFittedText (button.getButtonText(), bounds.withTrimmedLeft (box.getRight() + 4.0f).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.8f);
}
