#pragma once

#include "editor/browser/PMSimpleButton.h"
#include "processor/PresetLibrary.h"

#include <memory>

/** The save-as form's name field: a plain one-line text editor. */
class PMTextInput : public juce::TextEditor
{
public:
    PMTextInput() : juce::TextEditor (juce::String()) {}
    ~PMTextInput() override = default;
};

/** The save-as form over the browser: a name field under its PRESET NAME caption, Cancel, and Save
    or Overwrite (whichever fits the typed name) on a dark plate in a dimmed area.

    It holds the state captured when it was opened until Save, Overwrite or Cancel (or Escape),
    then frees it; the owner removes the form. Save stays disabled for a name shorter than two
    characters or one the preset writer would refuse (presetNameProblem), and the line `hint` under
    the plate says why; when Overwrite would replace a preset under a name that differs in letter
    case, the hint names it. The field takes at most as many characters as a file name can hold.
    Save asks the owner once more at the click, after telling it to look at the folder again, so a
    preset that appeared since the name was typed turns it into Overwrite instead of being
    replaced. Return acts as Save only while Save is shown and enabled.

    The form never takes the keyboard focus by itself: each time it is put on screen the field
    stops wanting the focus, and wants it again from the user's first press in it until the form
    leaves the screen. That first press, when it is a click, selects the whole name, so typing
    replaces it; later clicks place the caret. Message thread only. */
class PMSaveAs : public juce::Component,
                 public PMSimpleButton::Delegate,
                 public juce::TextEditor::Listener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool nameExists (int folder, const juce::String& name) = 0;
        /** The name of the preset that saving name into folder would replace, or empty for none. */
        virtual juce::String existingPresetName (int folder, const juce::String& name) = 0;
        /** Save was clicked for name: an owner that answers from what it saw of folder earlier
            looks at the disk again now, before the form asks about the name a last time. */
        virtual void aboutToSave (int /*folder*/, const juce::String& /*name*/) {}
        virtual void cancelled() = 0;
        /** state stays owned by the form: use it during the call only. */
        virtual void save (int folder, const juce::String& name, juce::MemoryBlock* state) = 0;
    };

    explicit PMSaveAs (Delegate* delegate);
    ~PMSaveAs() override;

    /** Shows Save or Overwrite for the field's text, enables Save when the name can be saved and
        sets the hint. */
    void updateButtons();

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (PMSimpleButton* button) override;

    juce::Image titleImage;
    PMTextInput nameInput;
    Delegate* delegate;
    PresetEntry entry;
    std::unique_ptr<juce::MemoryBlock> state;
    PMSimpleButton cancelButton, saveButton, overwriteButton;
    int folder = 0;

    /** The line under the plate: why the name is refused, or which preset Overwrite replaces. */
    juce::String hint;
    juce::Font hintFont;
    juce::Colour hintColour { 0xffe0805a };

private:
    /** Hears the presses in the field, after the field has had them. */
    struct FieldPressWatcher : public juce::MouseListener
    {
        explicit FieldPressWatcher (PMSaveAs& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        PMSaveAs& owner;
    };

    FieldPressWatcher fieldPressWatcher { *this };
    bool fieldPressedSinceShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSaveAs)
};
