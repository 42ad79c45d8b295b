/*
 * Runs the button's press-and-release cycle. mouseDown arms the pressed flag, and mouseUp clears
 * it and reports a click to the delegate only when the release lands inside and no cut-off press
 * is being cancelled. paint shows the picture that currentImage picks from the enabled and pressed
 * flags, or centred text when there is no normal picture.
 */
#include "editor/browser/PMSimpleButton.h"

#include "editor/CutOffPresses.h"

PMSimpleButton::PMSimpleButton() = default;
PMSimpleButton::~PMSimpleButton() = default;

void PMSimpleButton::setButtonEnabled (bool shouldBeEnabled)
{
    if (enabled == shouldBeEnabled)
        return;

    enabled = shouldBeEnabled;
    repaint();
}

const juce::Image& PMSimpleButton::currentImage() const noexcept
{
    if (! enabled)
        return disabledImage;

    return pressed ? pressedImage : normalImage;
}

void PMSimpleButton::mouseDown (const juce::MouseEvent&)
{
    if (! enabled)
        return;

    pressed = true;
    repaint();
}

void PMSimpleButton::mouseUp (const juce::MouseEvent& e)
{
    // A release with no armed press, such as one that follows a press made while disabled, reports
    // nothing.
    if (! enabled || ! pressed)
        return;

    // Cleared before the delegate is called, so the delegate already sees isPressed() false.
    pressed = false;

    const bool inside = getLocalBounds().contains (e.getPosition()) && ! CutOffPresses::isCancelling();

    // The delegate may take the button off the screen, never delete it.
    if (inside && delegate != nullptr)
        delegate->buttonClicked (this);

    repaint();
}

void PMSimpleButton::paint (juce::Graphics& g)
{
    if (! normalImage.isValid())
    {
        g.fillAll (juce::Colour (0xff000000));
        g.setColour (enabled ? juce::Colour (0xffffffff) : juce::Colour (0xff808080));
        auto font = g.getCurrentFont();
        font.setHeight (14.0f);
        g.setFont (font);
        g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    juce::Rectangle<float> target (0.0f, 0.0f, (float) getWidth(), (float) getHeight());

    // With imageSize 40×20 on a 100×50 button, the picture fills (30, 15, 40, 20), centred; with
    // either dimension 0 or less it stretches over the whole button.
    if (imageSize.width > 0.0f && imageSize.height > 0.0f)
        target = { (float) (getWidth() / 2.0 - imageSize.width / 2.0), (float) (getHeight() / 2.0 - imageSize.height / 2.0),
                   imageSize.width, imageSize.height };

    const auto& image = currentImage();

    if (image.isValid())
        g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
}
