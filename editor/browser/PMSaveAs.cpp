/*
 * Runs the save-as form: a name field, Cancel, and Save and Overwrite stacked in one place. Each
 * text change calls updateButtons, which asks presetNameProblem and the delegate to choose the
 * visible button and the hint. A Save click calls aboutToSave and updateButtons again, so it can
 * turn into Overwrite instead of saving. Save or Overwrite passes state to save and then frees it;
 * Cancel frees it first. FieldPressWatcher turns on keyboard focus at the first press in the
 * field, and parentHierarchyChanged turns it off again.
 */
#include "editor/browser/PMSaveAs.h"

#include "editor/EmbeddedFonts.h"
#include "editor/browser/BrowserPictures.h"
#include "presets/PresetFileWriter.h"

#include <cstring>
#include <utility>

namespace
{
    /** The most characters a name can have: 255 bytes of file name less the extension and its dot. */
    int longestName()
    {
        // The limit drops by one per extension character: if the extension were 6 characters,
        // names could have 255 - 1 - 6 = 248.
        return 255 - 1 - (int) std::strlen (PresetLibrary::extension);
    }
}

PMSaveAs::PMSaveAs (Delegate* d)
    : delegate (d)
{
    titleImage = BrowserPictures::get ("pm_caption_preset_name");

    // Only Save is ever disabled, so it alone has a distinct disabled picture.
    cancelButton.normalImage = cancelButton.disabledImage = BrowserPictures::get ("pm_dialogue_cancel");
    cancelButton.pressedImage = BrowserPictures::get ("pm_dialogue_cancel_pressed");
    cancelButton.imageSize = { 48.0f, 24.0f };

    saveButton.normalImage = BrowserPictures::get ("pm_dialogue_save");
    saveButton.pressedImage = BrowserPictures::get ("pm_dialogue_save_pressed");
    saveButton.disabledImage = BrowserPictures::get ("pm_dialogue_save_disabled");
    saveButton.imageSize = { 56.0f, 24.0f };

    overwriteButton.normalImage = overwriteButton.disabledImage = BrowserPictures::get ("pm_dialogue_overwrite");
    overwriteButton.pressedImage = BrowserPictures::get ("pm_dialogue_overwrite_pressed");
    overwriteButton.imageSize = { 56.0f, 24.0f };

    for (auto* button : { &cancelButton, &saveButton, &overwriteButton })
    {
        button->delegate = this;
        addAndMakeVisible (*button);
    }

    addAndMakeVisible (nameInput);

    // Background and outlines are transparent so the field shows the light rounded rectangle that
    // paint draws under it.
    nameInput.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    nameInput.setColour (juce::TextEditor::textColourId, juce::Colour (0xff3d3d3d));
    nameInput.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    nameInput.setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000));
    nameInput.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    nameInput.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff3d3d3d));
    nameInput.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffeeeeee));
    nameInput.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff3d3d3d));

    juce::Font font (EmbeddedFonts::overpassRegular());
    font.setHeight (18.0f);
    nameInput.setFont (font);
    // The hint uses the field's face at a smaller height.
    hintFont = font.withHeight (13.0f);
    nameInput.setInputRestrictions (longestName());
    // The field does not take focus until FieldPressWatcher sees a press in it.
    nameInput.setWantsKeyboardFocus (false);
    nameInput.addListener (this);
    // true also delivers presses on the editor's nested children to the watcher.
    nameInput.addMouseListener (&fieldPressWatcher, true);
}

PMSaveAs::~PMSaveAs()
{
    nameInput.removeMouseListener (&fieldPressWatcher);
    nameInput.removeListener (this);
}

void PMSaveAs::parentHierarchyChanged()
{
    // Put on screen or taken off it: the field waits for the user's press again.
    nameInput.setWantsKeyboardFocus (false);
    // Reset so the next first click after showing selects the whole name again.
    fieldPressedSinceShown = false;
}

void PMSaveAs::FieldPressWatcher::mouseDown (const juce::MouseEvent&)
{
    owner.nameInput.setWantsKeyboardFocus (true);

    // grabKeyboardFocus is tried only while the field is on screen.
    if (owner.nameInput.isShowing())
        owner.nameInput.grabKeyboardFocus();
}

void PMSaveAs::FieldPressWatcher::mouseUp (const juce::MouseEvent& e)
{
    // The field has placed the caret at the release; the first click replaces that with the
    // whole name. A drag keeps what it selected.
    if (! std::exchange (owner.fieldPressedSinceShown, true) && e.mouseWasClicked() && ! e.mods.isPopupMenu())
        owner.nameInput.selectAll();
}

void PMSaveAs::updateButtons()
{
    const auto name = nameInput.getText();
    // An empty name skips presetNameProblem: no hint, and Save stays disabled. "A" passes the
    // check but gets the two-character hint; "Ab" is acceptable.
    const auto problem = name.isEmpty() ? juce::String() : presetNameProblem (name);
    const bool acceptable = name.length() >= 2 && problem.isEmpty();
    auto newHint = problem;

    if (problem.isEmpty() && name.length() == 1)
        newHint = "A name needs two characters or more";

    // Only acceptable names are looked up on the delegate.
    if (acceptable && delegate != nullptr && delegate->nameExists (folder, name))
    {
        const auto existing = delegate->existingPresetName (folder, name);

        // The hint appears only when the stored name differs from the typed one, e.g. typing bass
        // over "Bass" shows Overwrites "Bass".
        if (existing.isNotEmpty() && existing != name)
            newHint = "Overwrites " + existing.quoted();

        overwriteButton.setVisible (true);
        saveButton.setVisible (false);
        // Save is both hidden and disabled while Overwrite shows.
        saveButton.setButtonEnabled (false);
    }
    else
    {
        overwriteButton.setVisible (false);
        saveButton.setVisible (true);
        saveButton.setButtonEnabled (acceptable);
    }

    // Repaint only when the hint text actually changes.
    if (newHint != hint)
    {
        hint = newHint;
        repaint();
    }
}

void PMSaveAs::paint (juce::Graphics& g)
{
    // For a height of 300, y0 is 140.4, so the field spans 140.4 to 164.4 inside the plate from
    // 122 to 200.
    const float x0 = (float) (getWidth() / 2.0 - 100.0);
    const float y0 = (float) (getHeight() / 2.0 - 9.600000000000001);

    g.fillAll (juce::Colour (0xaa000000));
    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle ((float) (getWidth() / 2.0 - 107.0), (float) (getHeight() / 2.0 - 28.0), 214.0f, 78.0f, 4.0f);
    g.setColour (juce::Colour (0xffeeeeee));
    // The light field background sits under the transparent editor.
    g.fillRoundedRectangle (x0, y0, 200.0f, 24.0f, 4.0f);

    if (titleImage.isValid())
        g.drawImage (titleImage, { x0, y0 - 11.0f, 53.0f, 7.0f }, juce::RectanglePlacement::stretchToFit);

    if (hint.isNotEmpty())
    {
        // On a plate of its own under the form's plate, as wide as the words need.
        const auto plateBottom = (float) (getHeight() / 2.0 + 50.0);
        // The plate is 20 px wider than the words but at most the width less 16: words 150 px wide
        // give 170.
        const auto width = juce::jmin ((float) getWidth() - 16.0f, hintFont.getStringWidthFloat (hint) + 20.0f);
        const juce::Rectangle<float> area ((float) getWidth() / 2.0f - width / 2.0f, plateBottom + 4.0f, width, 22.0f);

        g.setColour (juce::Colour (0xff333333));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (hintColour);
        g.setFont (hintFont);
        // The hint may narrow to 0.85 of its width before it is cut.
        g.drawFittedText (hint, area.reduced (8.0f, 0.0f).toNearestInt(), juce::Justification::centred, 1, 0.85f);
    }
}

void PMSaveAs::resized()
{
    const float x0 = (float) (getWidth() / 2.0 - 100.0);
    const float y0 = (float) (getHeight() / 2.0 - 9.600000000000001);
    const float r = 200.0f + x0;
    // Buttons sit 5 px below the field.
    const int buttonY = (int) ((y0 + 24.0f) + 5.0f);

    saveButton.setBounds ((int) (r - 56.0f), buttonY, 56, 24);
    // Save and Overwrite share these bounds; updateButtons shows only one of them.
    overwriteButton.setBounds ((int) (r - 56.0f), buttonY, 56, 24);
    cancelButton.setBounds ((int) (((r - 48.0f) - 56.0f) - 8.0f), buttonY, 48, 24);
    // roundToInt places the editor on the fractional origin that paint uses for the field's
    // background.
    nameInput.setBounds (juce::roundToInt (x0), juce::roundToInt (y0), 200, 24);
}

void PMSaveAs::textEditorTextChanged (juce::TextEditor&)
{
    updateButtons();
}

void PMSaveAs::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // While Overwrite shows, Return does nothing; replacing a preset needs a click.
    if (saveButton.isVisible() && saveButton.isButtonEnabled())
        buttonClicked (&saveButton);
}

void PMSaveAs::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape behaves exactly like Cancel.
    buttonClicked (&cancelButton);
}

void PMSaveAs::buttonClicked (PMSimpleButton* button)
{
    if (button == &saveButton)
    {
        // A preset of that name may have appeared on disk since the name was typed.
        if (delegate != nullptr)
            delegate->aboutToSave (folder, nameInput.getText());

        // If the name now exists, Save is hidden and the method returns, leaving the form open
        // with Overwrite shown.
        updateButtons();

        if (! saveButton.isVisible() || ! saveButton.isButtonEnabled())
            return;
    }

    if (button == &saveButton || button == &overwriteButton)
    {
        if (delegate != nullptr)
            delegate->save (folder, nameInput.getText(), state.get());

        state.reset();
    }
    else if (button == &cancelButton)
    {
        // The state is freed before the delegate hears of the cancel.
        state.reset();

        if (delegate != nullptr)
            delegate->cancelled();
    }
}
