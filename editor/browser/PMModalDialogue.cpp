/*
 * Paints a 250 x 120 plate centred over a translucent dark fill, with a title, a message and two
 * 48 x 24 picture buttons at its bottom right. paint and resized use the same centre-based origin.
 * A click on either button reports id, result, folder and preset to the delegate, then detaches
 * the dialogue from host, which does not delete it.
 */
#include "editor/browser/PMModalDialogue.h"

#include "editor/EmbeddedFonts.h"
#include "editor/browser/BrowserPictures.h"

PMModalDialogue::PMModalDialogue (juce::Component* h, Delegate* d)
    : font (EmbeddedFonts::overpassRegular()), host (h), delegate (d)
{
    // Only the pressed look differs, so a disabled button looks like a normal one.
    confirmButton.normalImage = confirmButton.disabledImage = BrowserPictures::get ("pm_dialogue_delete");
    confirmButton.pressedImage = BrowserPictures::get ("pm_dialogue_delete_pressed");
    cancelButton.normalImage = cancelButton.disabledImage = BrowserPictures::get ("pm_dialogue_cancel");
    cancelButton.pressedImage = BrowserPictures::get ("pm_dialogue_cancel_pressed");

    for (auto* button : { &confirmButton, &cancelButton })
    {
        button->imageSize = { 48.0f, 24.0f };
        button->delegate = this;
        addAndMakeVisible (*button);
    }

    // Each Label keeps its own copy of the font, so the title stays at 22 after the height changes
    // to 16 for the message.
    font.setHeight (22.0f);
    title.setFont (font);
    title.setJustificationType (juce::Justification::centred);
    font.setHeight (16.0f);
    message.setFont (font);
    message.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (title);
    addAndMakeVisible (message);
}

PMModalDialogue::~PMModalDialogue() = default;

void PMModalDialogue::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));
    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle ((float) (getWidth() / 2.0 - 125.0), (float) (getHeight() / 2.0 - 60.0), 250.0f, 120.0f, 4.0f);
}

void PMModalDialogue::resized()
{
    const float x0 = (float) (getWidth() / 2.0 - 125.0);
    const float y0 = (float) (getHeight() / 2.0 - 60.0);
    // For a height of 300, y0 is 90 and buttonY is 90 + 120 - 24 - 10 = 176, which leaves 10 px
    // under the buttons.
    const float buttonY = ((120.0f + y0) - 24.0f) - 10.0f;

    confirmButton.setBounds ((int) ((250.0f + x0 - 48.0f) - 10.0f), (int) buttonY, 48, 24);
    // Cancel sits one button width plus a 10 px gap to the left of confirm.
    cancelButton.setBounds ((int) ((((250.0f + x0 - 48.0f) - 48.0f) - 10.0f) - 10.0f), (int) buttonY, 48, 24);
    title.setBounds ((int) (x0 + 5.0f), (int) (y0 + 10.0f), 240, 20);
    message.setBounds ((int) (x0 + 5.0f), (int) ((y0 + 10.0f) + 35.0f), 240, 15);
}

void PMModalDialogue::buttonClicked (PMSimpleButton* button)
{
    // Without a delegate, either button still closes the dialogue.
    if (delegate != nullptr)
    {
        if (button == &cancelButton)
            delegate->dialogueResult (id, 0, folder, preset);
        else if (button == &confirmButton)
            delegate->dialogueResult (id, 1, folder, preset);
    }

    // Removal happens only while the dialogue is still a child of host, so a dialogue that is
    // already detached is left alone.
    if (host != nullptr && host->getIndexOfChildComponent (this) >= 0)
        host->removeChildComponent (this);
}
