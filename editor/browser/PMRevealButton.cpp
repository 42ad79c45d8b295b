/*
 * Draws the current preset's name over an optional stretched background. A press and release on
 * the strip becomes delegate->open(). The arrow buttons exist as members, but they become
 * children, and so able to call previous() and next(), only when the style asks for arrows.
 * pressed links mouseDown to mouseUp and dims the name while the press is held.
 */
#include "editor/browser/PMRevealButton.h"

#include "editor/CutOffPresses.h"

PMRevealButton::PMRevealButton (PMRevealButtonStyle s, Delegate* d)
    : style (std::move (s)), delegate (d)
{
    entry.isLibraryEntry = false;
    entry.name = "Unknown";

    // Without arrows the buttons are never added, so only the strip's own mouse handling remains;
    // resized still gives them bounds.
    if (style.showArrows)
    {
        previousButton.normalImage = style.previousNormalImage;
        previousButton.pressedImage = style.previousPressedImage;
        previousButton.disabledImage = style.previousDisabledImage;
        nextButton.normalImage = style.nextNormalImage;
        nextButton.pressedImage = style.nextPressedImage;
        nextButton.disabledImage = style.nextDisabledImage;

        for (auto* arrow : { &previousButton, &nextButton })
        {
            arrow->imageSize = style.arrowImageSize;
            arrow->delegate = this;
            addAndMakeVisible (*arrow);
        }
    }

    // The height is set on the strip's own copy of the style, once, here.
    style.font.setHeight (style.fontHeight);
}

PMRevealButton::~PMRevealButton() = default;

void PMRevealButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void PMRevealButton::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    pressed = false;

    // Open only when the release lands inside the strip, the press was not cancelled and a
    // delegate exists; dragging off the strip opens nothing.
    if (getLocalBounds().contains (e.getPosition()) && ! CutOffPresses::isCancelling() && delegate != nullptr)
        delegate->open();

    repaint();
}

void PMRevealButton::paint (juce::Graphics& g)
{
    if (style.backgroundImage.isValid())
        g.drawImage (style.backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    const auto colour = entry.isLibraryEntry ? style.libraryPresetColour : style.otherPresetColour;
    // While held, the name's alpha is multiplied by 0.7.
    g.setColour (pressed ? colour.withMultipliedAlpha (0.7f) : colour);
    g.setFont (style.font);

    g.drawText (entry.name, getLocalBounds(), justification, true);
}

void PMRevealButton::resized()
{
    const int h = getHeight();
    // The arrows are squares of the strip's height: on a 200 x 20 strip, previous covers 0 to 20
    // and next covers 180 to 200. The name is laid out across the whole width.
    previousButton.setBounds (0, 0, h, h);
    nextButton.setBounds (getWidth() - h, 0, h, h);
}

void PMRevealButton::buttonClicked (PMSimpleButton* button)
{
    if (delegate == nullptr)
        return;

    if (button == &previousButton)
        delegate->previous();
    else if (button == &nextButton)
        delegate->next();
}
