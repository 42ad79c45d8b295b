/*
 * Shows the preset browser: a framed panel with a folder column and a preset column, filled from
 * the PresetLibrary and drawn from BrowserPictures. Clicks become calls on the Delegate
 * (loadPreset, deletePreset, importPreset, exportPreset, getState), while save and save-as write
 * files here through the preset file writer and then reread the library. The view tracks the
 * listed folder in shownFolder, the file a delete question is about in pendingDeletePath, and a
 * listing of the root user folder in saveAsFolderListing while save-as is open. open() attaches
 * the view and its dim background to parentComponent and close() detaches both; the library
 * pointer is used everywhere and must not be null.
 */
#include "editor/browser/PresetManagerView.h"

#include "editor/browser/BrowserPictures.h"
#include "presets/PresetFileWriter.h"

namespace
{
    /** The widths the panel's columns are computed from: a (folder column), b (preset column) and
        c (the preset column's left edge), all from the view's integer width. */
    struct Columns
    {
        // Worked example for a width of 432: inner is 400, so a = 160 - 2 + 10 = 168, b = 240 - 26
        // = 214 and c = 160 + 39 - 3 = 196.
        float a, b, c;

        explicit Columns (int width)
        {
            // The 32 pixels are the two 16-pixel frame edges that paint draws on the left and
            // right.
            const double inner = (double) (width - 32);
            a = (float) (0.4 * inner - 2.0 + 10.0);
            b = (float) (0.6 * inner - 26.0);
            c = (float) (0.4 * inner + 39.0 - 3.0);
        }
    };

    // An image that failed to load leaves its place unpainted instead of failing.
    void drawPicture (juce::Graphics& g, const juce::Image& image, float x, float y, float w, float h)
    {
        if (image.isValid())
            g.drawImage (image, { x, y, w, h }, juce::RectanglePlacement::stretchToFit);
    }
}

//==================================================================================================
void PresetManagerView::Background::mouseDown (const juce::MouseEvent&)
{
    // The background is built with the view as its delegate, so a click on the dim plate outside
    // the browser closes it.
    if (delegate != nullptr)
        delegate->backgroundClicked();
}

void PresetManagerView::Background::paint (juce::Graphics& g)
{
    // Black at alpha 0x99 dims the plug-in window behind the open browser.
    g.fillAll (juce::Colour (0x99000000));
}

//==================================================================================================
PresetManagerView::PresetManagerView (PresetLibrary* lib, juce::Component* parent, Delegate* d,
                                      const PMRevealButtonStyle& style)
    : dialogue (this, this),
      saveAsOverlay (this),
      delegate (d),
      revealButton (style, this),
      background (this),
      folderList (this, 0),
      presetList (this, 1),
      panel (this),
      library (lib),
      parentComponent (parent)
{
    // Folders are listed before the scrollers get their lists, so the folder scroller starts with
    // the full list.
    rebuildFolders();

    presetScroller.setList (&presetList);
    folderScroller.setList (&folderList);
    addAndMakeVisible (folderScroller);
    addAndMakeVisible (presetScroller);

    frameTopImage = BrowserPictures::get ("pm_frame_top");
    frameLeftImage = BrowserPictures::get ("pm_frame_left");
    frameBottomImage = BrowserPictures::get ("pm_frame_bottom");
    frameRightImage = BrowserPictures::get ("pm_frame_right");
    frameTopLeftImage = BrowserPictures::get ("pm_frame_top_left");
    frameTopRightImage = BrowserPictures::get ("pm_frame_top_right");
    frameBottomLeftImage = BrowserPictures::get ("pm_frame_bottom_left");
    frameBottomRightImage = BrowserPictures::get ("pm_frame_bottom_right");
    frameCentreImage = BrowserPictures::get ("pm_frame_centre");
    categoryTitleImage = BrowserPictures::get ("pm_caption_category");
    presetTitleImage = BrowserPictures::get ("pm_caption_preset");

    // When the current preset is no library entry, shownFolder stays -1 and no folder's presets
    // are listed. Otherwise shownFolder is set first, so showFolder skips its branch for a changed
    // folder. The folder mark then comes from rebuildFolders.
    shownFolder = -1;
    const auto current = library->getCurrentPreset();

    if (current.isLibraryEntry)
    {
        shownFolder = current.folderIndex;
        showFolder (shownFolder);
    }

    // This runs in both cases, so the reveal button and the previous, next and save buttons match
    // the current preset even when no folder is listed.
    setCurrentPresetInfo (library->getCurrentPreset());
    addAndMakeVisible (panel);
    addChildComponent (messageLine);
    // Hidden until open() adds it to the parent with addAndMakeVisible.
    setVisible (false);
}

PresetManagerView::~PresetManagerView()
{
    // Drops any state held for a pending save-as.
    saveAsOverlay.state.reset();
}

//==================================================================================================
int PresetManagerView::folderCount() const
{
    return library->getNumFolders();
}

juce::Array<PresetEntry> PresetManagerView::presetsOf (int folder) const
{
    // An unknown folder index, such as -1, gives an empty list.
    if (auto found = library->getFolder (folder))
        return std::move (found->presets);

    return {};
}

bool PresetManagerView::canSaveOver (const PresetEntry& entry) const
{
    // Only a user library entry in the last folder whose file lies in the root user folder can be
    // saved over. The last folder is the root user folder here, as in existingPresetName.
    return entry.isLibraryEntry && entry.isUser && entry.folderIndex == folderCount() - 1
           && library->isInUserRootFolder (entry.filePath);
}

//==================================================================================================
bool PresetManagerView::hitTest (int x, int y)
{
    // Clicks in the 11-pixel outer margin of the frame fall through to whatever lies behind the
    // view.
    return x >= 11 && x < getWidth() - 11 && y >= 11 && y < getHeight() - 11;
}

void PresetManagerView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // Nine-part frame: 16-pixel corners at their size, with the edges and centre stretched between
    // them.
    drawPicture (g, frameTopLeftImage, 0.0f, 0.0f, 16.0f, 16.0f);
    drawPicture (g, frameTopImage, 16.0f, 0.0f, w - 32.0f, 16.0f);
    drawPicture (g, frameTopRightImage, w - 16.0f, 0.0f, 16.0f, 16.0f);
    drawPicture (g, frameRightImage, w - 16.0f, 16.0f, 16.0f, h - 32.0f);
    drawPicture (g, frameBottomRightImage, w - 16.0f, h - 16.0f, 16.0f, 16.0f);
    drawPicture (g, frameBottomImage, 16.0f, h - 16.0f, w - 32.0f, 16.0f);
    drawPicture (g, frameBottomLeftImage, 0.0f, h - 16.0f, 16.0f, 16.0f);
    drawPicture (g, frameLeftImage, 0.0f, 16.0f, 16.0f, h - 32.0f);
    drawPicture (g, frameCentreImage, 16.0f, 16.0f, w - 32.0f, h - 32.0f);

    g.setColour (juce::Colour (0xff141414));
    juce::Path header;
    // Only the top two corners of the header strip are rounded.
    header.addRoundedRectangle (12.0f, 12.0f, w - 24.0f, 40.0f, 2.0f, 2.0f, true, true, false, false);
    g.fillPath (header);

    const Columns columns (getWidth());
    drawPicture (g, categoryTitleImage, 19.0f, 60.0f, 41.0f, 7.0f);
    drawPicture (g, presetTitleImage, columns.c, 60.0f, 30.0f, 7.0f);

    g.setColour (juce::Colour (0xff2b2b2b));
    // The plates are 2 pixels wider than the scrollers set in resized, which start one pixel lower
    // at y 71.
    g.fillRoundedRectangle (19.0f, 70.0f, columns.a + 2.0f, h - 91.0f, 2.0f);
    g.fillRoundedRectangle (columns.c, 70.0f, columns.b + 2.0f, h - 91.0f, 2.0f);
}

void PresetManagerView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const Columns columns (w);

    // The dim plate covers the whole parent, so any click outside the panel lands on it.
    if (parentComponent != nullptr)
        background.setBounds (0, 0, parentComponent->getWidth(), parentComponent->getHeight());

    // For a width of 432 the panel is 432 - 45 = 387 pixels wide.
    panel.setBounds (23, 20, (int) ((float) w - 32.0f - 3.0f - 10.0f), 24);
    folderScroller.setBounds (19, 71, (int) columns.a, (int) (float) (h - 91));
    presetScroller.setBounds ((int) columns.c, 71, (int) columns.b, (int) (float) (h - 91));

    // Over the bottom of both columns, inside their plates.
    messageLine.setBounds (21, h - 21 - 2 - 24, w - 42, 24);

    // Both overlays cover the panel inside a 13-pixel inset; a 432-wide view gives a
    // 406-pixel-wide overlay.
    const juce::Rectangle<int> overlay (13, 13, juce::roundToInt ((float) w - 24.0f - 2.0f),
                                        juce::roundToInt ((float) h - 24.0f - 2.0f));
    saveAsOverlay.setBounds (overlay);
    dialogue.setBounds (overlay);
}

//==================================================================================================
void PresetManagerView::open()
{
    // Without a parent there is nowhere to show the browser, so opening does nothing.
    if (parentComponent == nullptr)
        return;

    messageLine.clear();
    // The library is read from disk again before the view shows, so files changed while it was
    // closed are listed.
    rereadLibrary();

    background.setBounds (0, 0, parentComponent->getWidth(), parentComponent->getHeight());
    parentComponent->addAndMakeVisible (background);
    parentComponent->addAndMakeVisible (this);
}

void PresetManagerView::close()
{
    // Besides detaching, close forgets the pending delete path. A dialogue result arriving later
    // finds it empty and deletes nothing.
    folderScroller.releaseKeyboardFocus();
    presetScroller.releaseKeyboardFocus();
    saveAsOverlay.state.reset();
    saveAsFolderListing.clear();
    removeChildComponent (&saveAsOverlay);
    removeChildComponent (&dialogue);
    pendingDeletePath = {};
    messageLine.clear();

    if (parentComponent != nullptr)
    {
        parentComponent->removeChildComponent (this);
        parentComponent->removeChildComponent (&background);
    }
}

bool PresetManagerView::isOpen() const
{
    // True only while the view is attached to the parent it was given.
    return parentComponent != nullptr && getParentComponent() == parentComponent;
}

void PresetManagerView::showMessage (const juce::String& text)
{
    messageLine.show (text);
}

void PresetManagerView::showFailure (const juce::String& action, const juce::String& name, const juce::String& reason)
{
    messageLine.showFailure (action, name, reason);
}

void PresetManagerView::rereadLibrary (int justRescanned)
{
    // The shown folder and the folder column's scroll are taken before the reread, because the
    // reread can renumber the folders.
    const auto shown = library->getFolder (shownFolder);
    const int folderY = folderScroller.getViewPositionY();

    library->rereadFromDisk (justRescanned);

    // The same folder by its place on disk; its index may have moved.
    int target = -1;

    // Matched by user flag and path, and the last match wins. If the folder is gone, the last
    // folder (the root user folder) is shown instead. With no folder shown before, target stays
    // -1.
    if (shown)
    {
        target = folderCount() - 1;

        for (const auto& folder : library->getFolders())
            if (folder.isUser == shown->isUser && folder.path == shown->path)
                target = folder.index;
    }

    // The list is rebuilt and sized before the selection is set, so the selected index refers to
    // the new rows.
    rebuildFolders();
    folderScroller.updateListSize();
    folderList.resized();
    folderList.setSelectedIndex (target);

    // Listed as the same folder, so the preset column keeps its place.
    shownFolder = target;
    showFolder (target);
    // Restores the folder column's scroll, which a change of folder in showFolder would have reset
    // to the top.
    folderScroller.setViewPosition (0, folderY);
}

void PresetManagerView::backgroundClicked()
{
    close();
}

//==================================================================================================
void PresetManagerView::showFolder (int folder)
{
    // Kept so the preset column keeps its scroll when the same folder is listed again, and jumps
    // to the top for another one.
    const int previouslyShown = shownFolder;

    if (folder != shownFolder)
    {
        folderList.setSelectedIndex (folder);
        shownFolder = folder;
        folderScroller.updateListSize();
        folderScroller.setViewPosition (0, 0);
    }

    const auto current = library->getCurrentPreset();
    const auto presets = presetsOf (folder);

    std::vector<PMList::Row> rows;
    rows.reserve ((size_t) presets.size());

    // The entries of a folder all lie in its directory, so whether they lie in the root user
    // folder is asked once.
    const bool inUserRoot = ! presets.isEmpty() && library->isInUserRootFolder (presets.getReference (0).filePath);

    for (const auto& entry : presets)
    {
        // Only the row of the current preset is marked, and only when that preset is a library
        // entry of this folder.
        const bool selected = current.isLibraryEntry && current.folderIndex == folder
                              && current.presetIndex == entry.presetIndex;
        // The third flag is set only for user entries in the root user folder.
        rows.push_back ({ entry.name, entry.presetIndex, entry.isUser && inUserRoot, selected });
    }

    // The rows already there are kept, so listing the same folder again costs little.
    presetList.setItems (rows);

    setCurrentPresetInfo (current);

    const int scrollY = presetScroller.getViewPositionY();
    presetScroller.updateListSize();
    presetScroller.setViewPosition (0, folder == previouslyShown ? scrollY : 0);
    presetList.resized();
}

// The previous and next buttons follow the library's neighbours. Save follows canSaveOver for the
// given entry, not necessarily the current one.
void PresetManagerView::setCurrentPresetInfo (PresetEntry entry)
{
    revealButton.entry = entry;
    revealButton.previousButton.setButtonEnabled (hasPrevious());
    revealButton.nextButton.setButtonEnabled (hasNext());
    revealButton.repaint();
    panel.saveButton.setButtonEnabled (canSaveOver (entry));
}

void PresetManagerView::rebuildFolders()
{
    const auto current = library->getCurrentPreset();
    const auto folders = library->getFolders();

    folderList.clear();

    // The folder at the current preset's folder position is marked selected.
    for (int i = 0; i < folders.size(); ++i)
        folderList.addItem (folders.getReference (i).name, folders.getReference (i).index, false,
                            i == current.folderIndex);
}

void PresetManagerView::refreshCurrentPreset()
{
    setCurrentPresetInfo (library->getCurrentPreset());
    // Clears the mark in the preset column while the header takes the library's current preset.
    presetList.setSelectedIndex (-1);
}

//==================================================================================================
bool PresetManagerView::hasNext()
{
    return library->hasNextPreset();
}

bool PresetManagerView::hasPrevious()
{
    // The neighbour's indices are not needed here; only whether one exists.
    int folder = 0, preset = 0;
    return library->findNeighbourPreset (-1, folder, preset);
}

void PresetManagerView::next()
{
    step (1);
}

void PresetManagerView::previous()
{
    step (-1);
}

// The library's current preset is moved first and the plug-in asked to load it afterwards. If
// loading fails, both the library and the view go back to the preset from before.
void PresetManagerView::step (int direction)
{
    int folder = 0, preset = 0;

    if (! library->findNeighbourPreset (direction, folder, preset))
        return;

    const auto before = library->getCurrentPreset();

    if (! library->setCurrentPreset (folder, preset))
        return;

    const auto target = library->getCurrentPreset();
    const bool crossesFolders = shownFolder != target.folderIndex;

    if (crossesFolders)
        showFolder (target.folderIndex);

    // After a change of folder, shownFolder equals the target's folder, so the indices passed
    // belong together.
    if (delegate != nullptr && delegate->loadPreset (shownFolder, target.presetIndex))
    {
        setCurrentPresetInfo (target);
        return;
    }

    // The preset could not be applied: the plug-in still runs the one before, and so does the header.
    // The folders have not changed since, so the indices of the one before still find it.
    library->setCurrentPreset (before.folderIndex, before.presetIndex);

    if (crossesFolders)
        showFolder (before.folderIndex);
    else
        setCurrentPresetInfo (before);
}

//==================================================================================================
void PresetManagerView::itemSelected (int listId, int index)
{
    messageLine.clear();

    if (listId == 0)
    {
        // A folder click keeps the folder column's scroll, which showFolder resets to the top when
        // the folder changes.
        const int y = folderScroller.getViewPositionY();
        showFolder (index);
        folderScroller.setViewPosition (0, y);
        return;
    }

    if (delegate != nullptr && delegate->loadPreset (shownFolder, index))
    {
        // The library's current preset changes only after the plug-in accepted the load.
        library->setCurrentPreset (shownFolder, index);
        setCurrentPresetInfo (library->getCurrentPreset());
        return;
    }

    // Not loaded: the mark goes back to the preset that is still running. Only flags change, so the
    // clicked row stays alive.
    const auto current = library->getCurrentPreset();
    presetList.setSelectedIndex (current.isLibraryEntry && current.folderIndex == shownFolder ? current.presetIndex : -1);
}

void PresetManagerView::deleteRequested (int listId, int index)
{
    // Only the preset column (list 1) deletes; folders cannot be deleted from here.
    if (listId != 1)
        return;

    messageLine.clear();
    const auto presets = presetsOf (shownFolder);
    // An index outside the list leaves an empty path, so confirming the dialogue deletes nothing.
    const bool exists = juce::isPositiveAndBelow (index, presets.size());

    pendingDeletePath = exists ? presets.getReference (index).filePath : juce::String();

    // The folder and preset indices are stored in the dialogue and come back in dialogueResult.
    dialogue.folder = shownFolder;
    dialogue.preset = index;
    dialogue.title.setText ("Delete preset?", juce::dontSendNotification);
    dialogue.message.setText (exists ? presets.getReference (index).name : juce::String(), juce::dontSendNotification);
    showOverlay (dialogue);
}

void PresetManagerView::showOverlay (juce::Component& overlay)
{
    // Focus leaves the lists so keys typed while an overlay is open do not move through them.
    folderScroller.releaseKeyboardFocus();
    presetScroller.releaseKeyboardFocus();
    addAndMakeVisible (overlay);
}

// Picks the pointer that pressed most recently. If its press lies on a button of the overlay, both
// lists are told to ignore the rest of that click, so the release does not select a row once the
// overlay is gone. Callers call it before removing the overlay, since a hidden overlay returns at
// once.
void PresetManagerView::ignoreRestOfClickOn (juce::Component& overlay)
{
    // The pointer that pressed last: with touch, not always the main mouse.
    const juce::MouseInputSource* last = nullptr;

    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (last == nullptr || source.getLastMouseDownTime() > last->getLastMouseDownTime())
            last = &source;

    if (last == nullptr || ! overlay.isShowing())
        return;

    // A key (Return or Escape in the name field) closes with the last press elsewhere.
    const auto at = overlay.getLocalPoint (nullptr, last->getLastMouseDownPosition()).roundToInt();

    if (dynamic_cast<PMSimpleButton*> (overlay.getComponentAt (at)) == nullptr)
        return;

    folderList.ignoreRestOfClick (*last);
    presetList.ignoreRestOfClick (*last);
}

void PresetManagerView::dialogueResult (int, int result, int folder, int preset)
{
    // Either button closes the dialogue once this returns.
    ignoreRestOfClickOn (dialogue);

    // The path is taken and cleared at once, so a second result for the same question deletes
    // nothing.
    const auto path = pendingDeletePath;
    pendingDeletePath = {};

    // Only result 1 deletes; any other result just closes the question.
    if (result != 1 || path.isEmpty() || delegate == nullptr)
        return;

    // The folder may have been listed again since the question was asked: delete the file that was
    // asked about, wherever its entry lies now, or nothing.
    const auto presets = presetsOf (folder);

    // When the stored index no longer points at the file, the entry is looked up by path. If no
    // entry holds that path, nothing is deleted.
    if (! (juce::isPositiveAndBelow (preset, presets.size()) && presets.getReference (preset).filePath == path))
    {
        preset = -1;

        for (const auto& entry : presets)
            if (entry.filePath == path)
                preset = entry.presetIndex;
    }

    if (preset >= 0)
        delegate->deletePreset (folder, preset);
}

//==================================================================================================
void PresetManagerView::saveClicked()
{
    messageLine.clear();
    const auto current = library->getCurrentPreset();

    if (! canSaveOver (current) || delegate == nullptr)
        return;

    // Save writes the current preset's own file. With that file gone, another file listed under
    // its name (one differing in letter case, or in the case of its extension) is replaced only
    // when the user says so.
    const juce::File own (current.filePath);

    // A dangling symbolic link still counts as the own file present. Only when neither exists and
    // a differently cased name matches does save-as open instead.
    if (! (own.exists() || own.isSymbolicLink())
        && findFileToReplace (library->userRootFolder(), current.name + "." + PresetLibrary::extension) != juce::File())
    {
        saveAsClicked();
        return;
    }

    // Without a state nothing is written and no message is shown.
    auto state = delegate->getState();

    if (state == nullptr)
        return;

    juce::String why;

    if (overwritePresetFile (*library, *state, current, &why) == PresetWriteResult::written)
    {
        // The writer has just read the folder it wrote into.
        rereadLibrary (current.folderIndex);
        return;
    }

    // On failure the shown folder is listed again before the reason is shown, so the message line
    // comes after the refresh.
    showFolder (shownFolder);
    showFailure ("Could not save", current.name, why);
}

void PresetManagerView::saveAsClicked()
{
    messageLine.clear();
    // The state is taken at the click, so later edits before the name is confirmed are not saved.
    // A null state is reported when saving.
    auto state = delegate != nullptr ? delegate->getState() : nullptr;
    const auto current = library->getCurrentPreset();

    saveAsOverlay.entry = current;
    saveAsOverlay.state = std::move (state);
    // Save-as writes into the last folder, the root user folder.
    saveAsOverlay.folder = folderCount() - 1;
    // The folder is listed now, so name checks while typing do not read the disk on each key.
    listSaveAsFolder();
    saveAsOverlay.nameInput.setText (current.name, true);
    saveAsOverlay.updateButtons();
    saveAsOverlay.resized();
    showOverlay (saveAsOverlay);
}

void PresetManagerView::importClicked()
{
    messageLine.clear();

    if (delegate != nullptr)
        delegate->importPreset();
}

void PresetManagerView::exportClicked()
{
    messageLine.clear();

    if (delegate != nullptr)
        delegate->exportPreset();
}

bool PresetManagerView::nameExists (int folder, const juce::String& name)
{
    return existingPresetName (folder, name).isNotEmpty();
}

juce::String PresetManagerView::existingPresetName (int folder, const juce::String& name)
{
    // The root user folder is asked on disk: another instance, or the user by hand, may have put a
    // file there that the list does not hold.
    if (folder == folderCount() - 1 && isSafePresetName (name))
    {
        const auto file = findFileToReplace (library->userRootFolder(), name + "." + PresetLibrary::extension,
                                             saveAsFolderListing);
        return file == juce::File() ? juce::String() : file.getFileNameWithoutExtension();
    }

    // Other folders compare names ignoring letter case and answer with the listed spelling.
    for (const auto& entry : presetsOf (folder))
        if (entry.name.equalsIgnoreCase (name))
            return entry.name;

    return {};
}

void PresetManagerView::aboutToSave (int folder, const juce::String& name)
{
    if (folder != folderCount() - 1 || ! isSafePresetName (name))
        return;

    // What the name meets on disk now, by one look at the folder. When the listing says otherwise
    // the folder has changed since, and it is listed again for the answer and for what follows.
    const auto root = library->userRootFolder();
    const auto fileName = name + "." + PresetLibrary::extension;

    // A fresh look at the folder is compared with the lookup through the stored listing. When they
    // differ, the folder is listed again.
    if (findFileToReplace (root, fileName) != findFileToReplace (root, fileName, saveAsFolderListing))
        listSaveAsFolder();
}

void PresetManagerView::listSaveAsFolder()
{
    // Files and directories of every name are listed, sorted.
    saveAsFolderListing = AppFolders::findSortedChildNames (library->userRootFolder(),
                                                            juce::File::findFilesAndDirectories, "*");
}

void PresetManagerView::cancelled()
{
    // The click is dealt with before the overlay is removed, while it still shows.
    ignoreRestOfClickOn (saveAsOverlay);
    saveAsFolderListing.clear();
    removeChildComponent (&saveAsOverlay);
}

void PresetManagerView::save (int folder, const juce::String& name, juce::MemoryBlock* state)
{
    messageLine.clear();

    // The writer refuses a name that is no safe file name and then writes nothing.
    juce::String why = "the plug-in gave no state";
    // These defaults make a null state end as a failed write with that reason.
    auto result = PresetWriteResult::writeFailed;

    if (state != nullptr)
        result = writePresetFile (*library, *state, name, folder, &why);

    // This reason replaces the writer's own words for a folder that is not the user folder.
    if (result == PresetWriteResult::notUserFolder)
        why = "presets are saved only into " + library->getUserFolderName().quoted();

    // The overlay closes whatever the result, after its click is dealt with.
    ignoreRestOfClickOn (saveAsOverlay);
    saveAsFolderListing.clear();
    removeChildComponent (&saveAsOverlay);

    if (result == PresetWriteResult::written)
    {
        // The writer has just read the folder it wrote into.
        rereadLibrary (folder);
        // The reread listed the folder shown before; the root user folder is then shown, since
        // that is where save-as writes.
        showFolder (folderCount() - 1);
        return;
    }

    // On failure the target folder is listed and the reason shown below it.
    showFolder (folder);
    showFailure ("Could not save", name, why);
}
