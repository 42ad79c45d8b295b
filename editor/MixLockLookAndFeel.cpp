#include "editor/MixLockLookAndFeel.h"

void MixLockLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    // The box and caption sit 2 px below the middle, so the caption shares the baseline of the
    // larger PRESET caption beside it.
    const auto bounds = button.getLocalBounds().toFloat().withTrimmedTop (4.0f);
    constexpr float boxSize = 11.0f;
    // on half pixels, so the 1 px frame stays crisp at 100 %
    const juce::Rectangle<float> box (1.5f, bounds.getY() + std::floor ((bounds.getHeight() - boxSize) * 0.5f) + 0.5f, boxSize, boxSize);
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
    g.drawFittedText (button.getButtonText(), bounds.withTrimmedLeft (box.getRight() + 3.0f).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.8f);
}
