#pragma once

#include "editor/browser/PMList.h"
#include "editor/browser/PMMessageLine.h"
#include "editor/browser/PMModalDialogue.h"
#include "editor/browser/PMPanel.h"
#include "editor/browser/PMRevealButton.h"
#include "editor/browser/PMSaveAs.h"
#include "editor/browser/PMScrollableList.h"
#include "processor/PresetLibrary.h"

#include <memory>

/** What the dim plate behind the open browser reports. */
class BackgroundPlateDelegate
{
public:
    virtual ~BackgroundPlateDelegate() = default;
    virtual void backgroundClicked() = 0;
};

/** The preset browser: a framed dark panel (370 × 335 in the window) with the action bar across
    the top, the folder column on the left and the preset column on the right, and the save-as and
    delete-confirmation overlays over it while they ask something. It also owns the header strip
    `revealButton`, which the window shows at all times, and the dim plate `background` that lies
    over the whole window behind the open browser.

    Open means that `background` and then the view are the two topmost children of the parent
    component; a press on the plate closes the browser. The view reads and moves the library's
    current preset; files and the plug-in state are its delegate's (the controller), except that
    Save and Save As go through the preset writer.

    Save is offered only for a preset lying directly in the root user folder, and only such presets
    get a bin. The header's arrows step over folders without presets, and each arrow is enabled
    exactly when its step has a target.

    The folders are read again from disk whenever the browser opens and after every save (so that
    presets another instance saved appear), and Save As asks before replacing whatever stands on
    disk under the typed name at the click of Save. While the user types, the form asks the disk
    about the exact name only and takes names that differ in letter case from a listing of the
    folder made when it opened; Save looks at the folder again. A save, delete, import or export
    that fails says why in `messageLine` and leaves the current preset and the header as they were.

    The rest of a double click on a button that closes an overlay (its Delete, Cancel, Save or
    Overwrite) reaches no row of the columns it covered (PMList::ignoreRestOfClick); an overlay
    closed by a key leaves every press alone. Neither column holds or wants the keyboard focus
    while an overlay is shown or the browser is closed, until the next press in it. Message
    thread only.
*/
class PresetManagerView : public juce::Component,
                          public PMRevealButton::Delegate,
                          public BackgroundPlateDelegate,
                          public PMList::Delegate,
                          public PMPanel::Delegate,
                          public PMSaveAs::Delegate,
                          public PMModalDialogue::Delegate
{
public:
    /** What the view asks of its owner. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** Applies a library preset to the plug-in; true on success. Leaves the current preset. */
        virtual bool loadPreset (int folderIndex, int presetIndex) = 0;
        /** The plug-in's state in preset form, or null. */
        virtual std::unique_ptr<juce::MemoryBlock> getState() = 0;
        virtual void importPreset() = 0;
        virtual void exportPreset() = 0;
        virtual void deletePreset (int folderIndex, int presetIndex) = 0;
    };

    /** The translucent plate over the whole parent behind the open browser; a press closes it. */
    class Background : public juce::Component
    {
    public:
        explicit Background (BackgroundPlateDelegate* d) : delegate (d) {}
        ~Background() override = default;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        BackgroundPlateDelegate* delegate;
    };

    PresetManagerView (PresetLibrary* library, juce::Component* parentComponent, Delegate* delegate,
                       const PMRevealButtonStyle& style);
    ~PresetManagerView() override;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // PMSaveAs::Delegate
    bool nameExists (int folder, const juce::String& name) override;
    juce::String existingPresetName (int folder, const juce::String& name) override;
    void aboutToSave (int folder, const juce::String& name) override;
    void cancelled() override;
    void save (int folder, const juce::String& name, juce::MemoryBlock* state) override;

    // PMPanel::Delegate
    void saveAsClicked() override;
    void saveClicked() override;
    void importClicked() override;
    void exportClicked() override;

    // BackgroundPlateDelegate: closes the browser.
    void backgroundClicked() override;

    // PMRevealButton::Delegate
    void open() override;
    void next() override;
    void previous() override;
    bool hasNext() override;
    bool hasPrevious() override;

    // PMList::Delegate
    void itemSelected (int listId, int index) override;
    void deleteRequested (int listId, int index) override;

    // PMModalDialogue::Delegate
    void dialogueResult (int id, int result, int folder, int preset) override;

    /** Lists the presets of folder f (none for an index out of range) and makes it the shown one. */
    void showFolder (int folder);

    /** Shows entry in the header and sets the arrows and Save from the library's current preset. */
    void setCurrentPresetInfo (PresetEntry entry);

    /** Lists the library's folders again, the current preset's folder selected. */
    void rebuildFolders();

    /** Shows the library's current preset in the header and selects no preset row. */
    void refreshCurrentPreset();

    /** Closes the browser: frees a held save-as state, takes both overlays off the view and the
        view and its plate off the parent. Nothing happens to what was not shown. */
    void close();

    bool isOpen() const;

    /** Reads the folders and presets from disk again, keeping the current preset when its file is
        still there, and lists the shown folder again (the root user folder when it is gone). A
        folder that the preset writer has just read is given as justRescanned and not read again
        (PresetLibrary::rereadFromDisk). */
    void rereadLibrary (int justRescanned = -1);

    /** Tells the user something in one line over the bottom of the columns, until the next action. */
    void showMessage (const juce::String& text);

    /** The same for a failed action on a named preset or file: action "name": reason, with a long
        name shortened so that the reason shows whole. */
    void showFailure (const juce::String& action, const juce::String& name, const juce::String& reason);

    /** True when Save may write over entry: a library preset lying directly in the root user folder. */
    bool canSaveOver (const PresetEntry& entry) const;

    PMModalDialogue dialogue;
    PMSaveAs saveAsOverlay;
    Delegate* delegate;
    PMRevealButton revealButton;
    Background background;
    PMScrollableList folderScroller, presetScroller;
    PMList folderList, presetList;
    PMPanel panel;
    PMMessageLine messageLine;
    int shownFolder = -1;
    PresetLibrary* library;
    juce::Component* parentComponent;
    juce::Image categoryTitleImage, presetTitleImage;
    juce::Image frameTopImage, frameLeftImage, frameRightImage, frameBottomImage, frameTopLeftImage,
                frameTopRightImage, frameBottomLeftImage, frameBottomRightImage, frameCentreImage;

private:
    int folderCount() const;
    juce::Array<PresetEntry> presetsOf (int folder) const;
    void step (int direction);

    /** Puts an overlay on top; the columns let go of the keys, which it covers. */
    void showOverlay (juce::Component& overlay);

    /** Called by an overlay's answer while the overlay is still shown: when the last press went to
        one of its buttons, the overlay closes at that click, and the rest of the click is kept
        from the rows under the button. */
    void ignoreRestOfClickOn (juce::Component& overlay);

    juce::String pendingDeletePath;   ///< the file the open delete confirmation is about

    /** The root user folder's children as listed when the save-as form opened, and again when a
        click of its Save found the folder changed: names that differ from the typed one only in
        letter case are found here, so that typing lists no folder. The exact name is asked on disk
        at each keystroke. */
    juce::StringArray saveAsFolderListing;
    void listSaveAsFolder();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerView)
};
