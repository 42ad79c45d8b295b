// The browser view on a temporary library tree: layout, construction, opening and closing, the
// header's walk through the presets, Save, Save As and delete.

#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/support/ProcessorInternals.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace browser_test;

namespace
{
    /** A key pressed in the field; the field reports Return and Escape through the message loop. */
    void pressKey (juce::TextEditor& field, int keyCode)
    {
        // keyPressed is called directly, then pending messages run, so a Return or Escape that the
        // field reports asynchronously has been handled before the test checks.
        field.keyPressed (juce::KeyPress (keyCode));
        deliverPendingMessages();
    }
}

TEST (PresetManagerView, LaysOutAt370By335AndLeavesTheShadowBandToWhatLiesBehind)
{
    LibraryTree tree;
    Browser browser (tree);
    auto& view = browser.view();

    // Bounds for the view at 370 by 335. The Save As form and the delete dialogue share one 344 by
    // 309 area, inset by 13.
    EXPECT_EQ (view.panel.getBounds(), juce::Rectangle<int> (23, 20, 325, 24));
    EXPECT_EQ (view.folderScroller.getBounds(), juce::Rectangle<int> (19, 71, 143, 244));
    EXPECT_EQ (view.presetScroller.getBounds(), juce::Rectangle<int> (171, 71, 176, 244));
    EXPECT_EQ (view.saveAsOverlay.getBounds(), juce::Rectangle<int> (13, 13, 344, 309));
    EXPECT_EQ (view.dialogue.getBounds(), juce::Rectangle<int> (13, 13, 344, 309));
    // The background is a separate component at the window's origin, larger than the view. It is
    // what receives presses in the view's shadow band.
    EXPECT_EQ (view.background.getBounds(), juce::Rectangle<int> (0, 0, 1224, 720));
    EXPECT_EQ (view.folderList.getWidth(), 135);
    EXPECT_EQ (view.presetList.getWidth(), 168);

    // The view hits only from 11 to 358 across and from 11 to 322 down. (11,11) and (358,322) are
    // corners inside; x 10 or 359 and y 10 or 324 fall in the shadow band, which hitTest leaves to
    // what lies behind.
    struct Case { int x, y; bool inside; };
    const Case cases[] { { 10, 100, false }, { 11, 11, true }, { 358, 322, true }, { 359, 50, false },
                         { 50, 324, false }, { 50, 10, false }, { 185, 167, true } };

    for (const auto& c : cases)
        EXPECT_EQ (view.hitTest (c.x, c.y), c.inside) << c.x << ", " << c.y;

    // The overlays' own layouts at that size.
    EXPECT_EQ (view.dialogue.confirmButton.getBounds(), juce::Rectangle<int> (239, 180, 48, 24));
    EXPECT_EQ (view.dialogue.cancelButton.getBounds(), juce::Rectangle<int> (181, 180, 48, 24));
    EXPECT_EQ (view.dialogue.title.getBounds(), juce::Rectangle<int> (52, 104, 240, 20));
    EXPECT_EQ (view.saveAsOverlay.saveButton.getBounds(), juce::Rectangle<int> (216, 173, 56, 24));
    EXPECT_EQ (view.saveAsOverlay.overwriteButton.getBounds(), juce::Rectangle<int> (216, 173, 56, 24));
    EXPECT_EQ (view.saveAsOverlay.cancelButton.getBounds(), juce::Rectangle<int> (160, 173, 48, 24));
    EXPECT_EQ (view.saveAsOverlay.nameInput.getBounds(), juce::Rectangle<int> (72, 145, 200, 24));

    // The frame: an opaque dark plate inside, a faint shadow in the band, nothing outside it.
    const auto image = paintToImage (view);
    EXPECT_EQ (image.getPixelAt (185, 300), juce::Colour (0xff2b2b2b)) << "the preset column's plate";
    EXPECT_EQ (image.getPixelAt (14, 200).getAlpha(), 255) << "the panel's edge";
    EXPECT_LT (image.getPixelAt (4, 200).getAlpha(), 0x3c) << "the side shadow";
    EXPECT_EQ (image.getPixelAt (185, 30), juce::Colour (0xff141414)) << "the header bar";
}

TEST (PresetManagerView, ConstructionShowsTheCurrentPresetsFolderAndRow)
{
    LibraryTree tree;
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderB, 1));
    Browser browser (tree);
    auto& view = browser.view();

    // Construction builds the view hidden and without a parent. Only open() puts it into the
    // window.
    EXPECT_FALSE (view.isVisible());
    EXPECT_EQ (view.getParentComponent(), nullptr);
    EXPECT_EQ (view.shownFolder, LibraryTree::folderB);
    EXPECT_EQ (browser.presetColumn(), "b1 [b2]");
    // The current preset's folder is both shown and selected in the folder column, and its row is
    // marked: "[b2]".
    EXPECT_TRUE (view.folderList.getItem (LibraryTree::folderB)->selected);
    EXPECT_EQ (view.folderList.getNumItems(), 4);
    EXPECT_EQ (view.revealButton.entry.name, "b2");
    EXPECT_TRUE (view.revealButton.entry.isLibraryEntry);

    // A state from elsewhere: nothing listed, nothing selected, both arrows and Save off.
    LibraryTree other;
    other.library.detachCurrentPreset ("From Elsewhere");
    // A second controller on a library whose current preset is detached. A shownFolder of -1 means
    // no folder is shown.
    PresetManagerController controller (&browser.provider, &other.library, PMRevealButtonStyle::forEditor(),
                                        std::make_unique<FakeDialogs>());
    EXPECT_EQ (controller.view.shownFolder, -1);
    EXPECT_EQ (controller.view.presetList.getNumItems(), 0);
    EXPECT_EQ (controller.view.revealButton.entry.name, "From Elsewhere");
    EXPECT_FALSE (controller.view.revealButton.previousButton.isButtonEnabled());
    EXPECT_FALSE (controller.view.revealButton.nextButton.isButtonEnabled());
    EXPECT_FALSE (controller.view.panel.saveButton.isButtonEnabled());
}

TEST (PresetManagerView, OpeningAndClosingOnlyChangeParentage)
{
    LibraryTree tree;
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 2));
    Browser browser (tree);
    auto& view = browser.view();
    auto& window = browser.provider.window;

    const auto columnBefore = browser.presetColumn();
    view.open();
    // open() adds the background and then the view above the window's one existing child, so the
    // background lies between the two.
    ASSERT_EQ (window.getNumChildComponents(), 3);
    EXPECT_EQ (window.getChildComponent (1), &view.background);
    EXPECT_EQ (window.getChildComponent (2), &view);
    EXPECT_TRUE (view.isOpen());

    // A press in the shadow band reaches the plate behind, which closes the browser.
    auto* hit = window.getComponentAt (610 + 5, 45 + 100);
    EXPECT_EQ (hit, &view.background);
    // The press arrives at the background in window coordinates, since the background sits at the
    // window's origin.
    view.background.mouseDown (mouseAt (view.background, { 615.0f, 145.0f }, leftButton()));

    EXPECT_FALSE (view.isOpen());
    EXPECT_EQ (window.getNumChildComponents(), 1);
    // Opening and closing change only the parents: the column, the current preset and the provider
    // are as before.
    EXPECT_EQ (browser.presetColumn(), columnBefore);
    EXPECT_EQ (tree.library.getCurrentPreset().name, "a3");
    EXPECT_TRUE (browser.provider.applied.empty());
}

TEST (PresetManagerView, OpeningAgainShowsWhatChangedOnDisk)
{
    LibraryTree tree ({ "a", "b", "c" });
    const auto root = tree.folders.userRoot();

    // Every file is dated an hour back, so files written later in the test carry newer stamps that
    // the rescan can tell apart.
    for (const auto& file : root.findChildFiles (juce::File::findFiles, false, "*"))
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));

    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0));
    Browser browser (tree);
    auto& view = browser.view();
    view.open();
    ASSERT_EQ (browser.presetColumn(), "[a] b c");
    view.close();

    // What the library read is trusted from now on, so only the files' stamps tell it of changes:
    // another instance removes b, puts a broken file in c's place and adds d.
    PresetLibrary::Internals::trustEverythingRead (tree.library);
    // The row component shown for "a", kept to check that the reopened list reuses it.
    const auto* firstRow = view.presetList.getItem (0);
    root.getChildFile ("b.pivrelpreset").deleteFile();
    // Four bytes only, so c no longer reads as a preset and drops out of the list.
    writeFile (root.getChildFile ("c.pivrelpreset"), Bytes().text ("sirB"));
    tree.add (root, "d");

    view.open();
    // b was deleted, c broke and d was added, so the column is now "a" and "d", with "a" still
    // current.
    EXPECT_EQ (browser.presetColumn(), "[a] d");
    EXPECT_EQ (view.presetList.getItem (0), firstRow) << "the row on screen was kept";
    EXPECT_EQ (tree.library.getCurrentPreset().filePath, root.getChildFile ("a.pivrelpreset").getFullPathName());
}

TEST (PresetManagerView, ARowClickLoadsAndAFolderClickOnlyLists)
{
    LibraryTree tree ({ "Root One" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 0));
    Browser browser (tree);
    auto& view = browser.view();

    // A folder click lists folder B but loads nothing, and the current preset stays "a1".
    clickAt (*view.folderList.getItem (LibraryTree::folderB), 5, 5);
    EXPECT_EQ (view.shownFolder, LibraryTree::folderB);
    EXPECT_EQ (browser.presetColumn(), "b1 b2");
    EXPECT_TRUE (browser.provider.applied.empty());
    EXPECT_EQ (tree.library.getCurrentPreset().name, "a1");

    // A row click applies that row's payload, makes it current and names it in the header.
    clickAt (*view.presetList.getItem (1), 5, 5);
    ASSERT_EQ (browser.provider.applied.size(), 1u);
    EXPECT_EQ (browser.provider.applied[0], tree.payloadOf (LibraryTree::folderB, 1));
    EXPECT_EQ (tree.library.getCurrentPreset().name, "b2");
    EXPECT_EQ (view.revealButton.entry.name, "b2");
    ASSERT_EQ (browser.provider.loadedHashes.size(), 1u);
    EXPECT_EQ (browser.provider.loadedHashes[0], std::make_pair (nameHash ("B"), nameHash ("b2")));

    // A row whose file went bad: nothing applied, the mark returns to the preset still running.
    writeFile (juce::File (tree.library.getFolder (LibraryTree::folderB)->presets.getReference (0).filePath),
               Bytes().text ("broken"));
    // The file behind b1 was overwritten with text. The click applies nothing, and the mark goes
    // back to b2.
    clickAt (*view.presetList.getItem (0), 5, 5);
    EXPECT_EQ (browser.provider.applied.size(), 1u);
    EXPECT_EQ (tree.library.getCurrentPreset().name, "b2");
    EXPECT_EQ (browser.presetColumn(), "b1 [b2]");
}

TEST (PresetManagerView, TheArrowsWalkThroughTheFoldersPassingOverEmptyOnes)
{
    // Folders: A (a1 a2 a3), B (b1 b2), Mine (empty), User Presets (empty or "u1 u2").
    for (const bool filledRoot : { false, true })
    {
        // The root user folder is empty in the first pass and holds u1 and u2 in the second. Only
        // the step past b2 differs between the passes.
        LibraryTree tree (filledRoot ? juce::StringArray { "u1", "u2" } : juce::StringArray {});
        ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 2));
        Browser browser (tree);
        auto& view = browser.view();
        auto& arrows = view.revealButton;
        const juce::String label = filledRoot ? "filled root" : "empty root";

        // Next from a3, the last preset of A, loads the first preset of B and shows B.
        clickAt (arrows.nextButton, 10, 10);
        EXPECT_EQ (tree.library.getCurrentPreset().name, "b1") << label;
        EXPECT_EQ (view.shownFolder, LibraryTree::folderB) << label;
        EXPECT_EQ (browser.presetColumn(), "[b1] b2") << label;
        EXPECT_EQ (browser.provider.applied.back(), tree.payloadOf (LibraryTree::folderB, 0)) << label;

        clickAt (arrows.previousButton, 10, 10);
        EXPECT_EQ (tree.library.getCurrentPreset().name, "a3") << label;
        EXPECT_EQ (view.revealButton.entry.name, "a3") << label;

        ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderB, 1));
        view.setCurrentPresetInfo (tree.library.getCurrentPreset());
        // From b2, the last of B, next is on only if a later folder has a preset. The sub-folder
        // is empty, so that depends on the root user folder.
        EXPECT_EQ (arrows.nextButton.isButtonEnabled(), filledRoot) << label;

        const auto appliedBefore = browser.provider.applied.size();
        clickAt (arrows.nextButton, 10, 10);

        if (filledRoot)
        {
            EXPECT_EQ (tree.library.getCurrentPreset().name, "u1") << "the empty sub-folder is passed over";
            EXPECT_EQ (view.shownFolder, LibraryTree::folderRoot);
            EXPECT_EQ (browser.presetColumn(), "[u1] u2");

            clickAt (arrows.previousButton, 10, 10);
            EXPECT_EQ (tree.library.getCurrentPreset().name, "b2") << "back over the empty sub-folder";
            EXPECT_EQ (view.shownFolder, LibraryTree::folderB);
        }
        else
        {
            EXPECT_EQ (browser.provider.applied.size(), appliedBefore) << "no step, nothing reloaded";
            EXPECT_EQ (tree.library.getCurrentPreset().name, "b2");
        }

        ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 0));
        view.setCurrentPresetInfo (tree.library.getCurrentPreset());
        // At a1, the first preset of the first folder, previous is off while next stays on.
        EXPECT_FALSE (arrows.previousButton.isButtonEnabled()) << label;
        EXPECT_TRUE (arrows.nextButton.isButtonEnabled()) << label;
    }
}

TEST (PresetManagerView, AStepThatCannotLoadKeepsTheCurrentPresetAndItsName)
{
    LibraryTree tree;
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 2));
    Browser browser (tree);
    auto& view = browser.view();

    // b1 goes missing (within a folder) and a2 goes bad (across folders).
    juce::File (tree.library.getFolder (LibraryTree::folderB)->presets.getReference (0).filePath).deleteFile();
    writeFile (juce::File (tree.library.getFolder (LibraryTree::folderA)->presets.getReference (1).filePath),
               Bytes().text ("bad"));

    // Next from a3 would load b1, whose file is gone. The step fails and leaves the preset, the
    // header, the shown folder and the mark where they were.
    clickAt (view.revealButton.nextButton, 10, 10);
    EXPECT_TRUE (browser.provider.applied.empty());
    EXPECT_EQ (tree.library.getCurrentPreset().name, "a3");
    EXPECT_EQ (tree.library.getCurrentPreset().folderIndex, LibraryTree::folderA);
    EXPECT_EQ (view.revealButton.entry.name, "a3");
    EXPECT_EQ (view.shownFolder, LibraryTree::folderA);
    EXPECT_EQ (browser.presetColumn(), "a1 a2 [a3]");

    // Previous would load a2, whose file is broken, so again nothing changes.
    clickAt (view.revealButton.previousButton, 10, 10);
    EXPECT_TRUE (browser.provider.applied.empty());
    EXPECT_EQ (tree.library.getCurrentPreset().name, "a3");
    EXPECT_EQ (view.revealButton.entry.name, "a3");
}

TEST (PresetManagerView, SaveIsOfferedExactlyForPresetsDirectlyInTheUserRoot)
{
    // "Lead" sits in the root user folder and "03_Pad" in the user sub-folder, where it is listed
    // as "Pad".
    LibraryTree tree ({ "Lead" }, { "03_Pad" });
    Browser browser (tree);
    auto& view = browser.view();
    auto& save = view.panel.saveButton;

    struct Case { int folder, preset; bool enabled; const char* what; };
    const Case cases[] { { LibraryTree::folderA, 0, false, "factory" }, { LibraryTree::folderMine, 0, false, "user sub-folder" },
                         { LibraryTree::folderRoot, 0, true, "user root" } };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (tree.library.setCurrentPreset (c.folder, c.preset));
        browser.controller->refreshView();
        EXPECT_EQ (save.isButtonEnabled(), c.enabled) << c.what;

        // Bins: only on rows of the root user folder.
        for (int i = 0; i < view.presetList.getNumItems(); ++i)
            EXPECT_EQ (view.presetList.getItem (i)->deletable, c.enabled) << c.what;
    }

    // Save over the sub-folder's "Pad" (listed without its prefix) writes nothing anywhere, even
    // when called while the button is off.
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderMine, 0));
    const auto before = snapshot (tree.folders);
    // saveClicked is called directly, past the disabled button. It must not even ask the provider
    // for its state.
    view.saveClicked();
    EXPECT_EQ (snapshot (tree.folders), before);
    EXPECT_EQ (browser.provider.statesHandedOut, 0);

    // Save over the root preset writes the live state into its file.
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0));
    browser.controller->refreshView();
    // Save over the root preset writes the header and the live state into Lead's own file.
    clickAt (save, 20, 12);
    EXPECT_EQ (fileBytes (tree.folders.userRoot().getChildFile ("Lead.pivrelpreset")), presetFile (Bytes { browser.provider.liveState }).data);
    EXPECT_EQ (tree.library.getCurrentPreset().name, "Lead");

    // An imported state cannot be saved over.
    tree.library.detachCurrentPreset ("Lead");
    view.refreshCurrentPreset();
    EXPECT_FALSE (save.isButtonEnabled());
}

TEST (PresetManagerView, SaveAsStartsFromTheCurrentNameAndAlwaysSavesIntoTheRoot)
{
    LibraryTree tree ({ "Lead" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderB, 0));
    Browser browser (tree);
    auto& view = browser.view();
    auto& form = view.saveAsOverlay;
    view.open();

    // The form opens with the current name "b1" and captures the state. It targets the root user
    // folder although folder B is shown.
    clickAt (view.panel.saveAsButton, 10, 10);
    ASSERT_EQ (form.getParentComponent(), &view);
    EXPECT_EQ (form.nameInput.getText(), "b1");
    EXPECT_EQ (form.folder, LibraryTree::folderRoot);
    ASSERT_NE (form.state, nullptr);
    EXPECT_TRUE (form.saveButton.isVisible() && form.saveButton.isButtonEnabled());

    // A name differing only in letter case offers Overwrite, which leaves one file.
    form.nameInput.setText ("LEAD", false);
    // "LEAD" matches "Lead" when letter case is ignored, so Overwrite replaces Save, and Return
    // does not trigger it.
    form.updateButtons();
    EXPECT_TRUE (form.overwriteButton.isVisible());
    EXPECT_FALSE (form.saveButton.isVisible());
    pressKey (form.nameInput, juce::KeyPress::returnKey);
    EXPECT_EQ (form.getParentComponent(), &view) << "Return never overwrites";

    clickAt (form.overwriteButton, 10, 10);
    // Overwrite closes the form and frees the captured state. It replaces Lead's file, so the
    // folder still holds one file and not two.
    EXPECT_EQ (form.getParentComponent(), nullptr);
    EXPECT_EQ (form.state, nullptr);
    EXPECT_EQ (fileNamesIn (tree.folders.userRoot()), juce::StringArray ({ "Lead.pivrelpreset" }));
    EXPECT_EQ (fileBytes (tree.folders.userRoot().getChildFile ("Lead.pivrelpreset")), presetFile (Bytes { browser.provider.liveState }).data);
    EXPECT_EQ (view.shownFolder, LibraryTree::folderRoot);
    EXPECT_EQ (browser.presetColumn(), "[Lead]");

    // A new name with Return; then one character: Save greyed and Return does nothing.
    clickAt (view.panel.saveAsButton, 10, 10);
    form.nameInput.setText ("x", false);
    // A one-character name shows Save but disables it, and Return then leaves the form open.
    form.updateButtons();
    EXPECT_TRUE (form.saveButton.isVisible());
    EXPECT_FALSE (form.saveButton.isButtonEnabled());
    pressKey (form.nameInput, juce::KeyPress::returnKey);
    EXPECT_EQ (form.getParentComponent(), &view);

    form.nameInput.setText ("Brand New", false);
    form.updateButtons();
    // Return with a valid new name saves into the root user folder and makes the new preset
    // current.
    pressKey (form.nameInput, juce::KeyPress::returnKey);
    EXPECT_EQ (form.getParentComponent(), nullptr);
    EXPECT_EQ (fileNamesIn (tree.folders.userRoot()), juce::StringArray ({ "Brand New.pivrelpreset", "Lead.pivrelpreset" }));
    EXPECT_EQ (tree.library.getCurrentPreset().name, "Brand New");

    // Closing the browser with the form open frees the captured state; reopening shows no form.
    clickAt (view.panel.saveAsButton, 10, 10);
    ASSERT_NE (form.state, nullptr);
    // Clicking the background closes the browser and frees the captured state. The form does not
    // come back on reopening.
    view.backgroundClicked();
    EXPECT_EQ (form.state, nullptr);
    view.open();
    EXPECT_EQ (form.getParentComponent(), nullptr);
}

TEST (PMSaveAs, EscapeFreesTheStateBeforeCancelledIsCalled)
{
    struct Owner : public PMSaveAs::Delegate
    {
        bool nameExists (int, const juce::String&) override    { return false; }
        juce::String existingPresetName (int, const juce::String&) override { return {}; }
        void cancelled() override                                { stateWhenCancelled = form->state.get(); ++cancels; }
        void save (int, const juce::String&, juce::MemoryBlock*) override {}
        PMSaveAs* form = nullptr;
        // A non-null marker, never dereferenced. It lets the test see that cancelled() overwrote
        // it with the state as it was at that moment.
        juce::MemoryBlock* stateWhenCancelled = reinterpret_cast<juce::MemoryBlock*> (1);
        int cancels = 0;
    } owner;

    PMSaveAs form (&owner);
    owner.form = &form;
    form.setBounds (0, 0, 344, 309);
    // 424 bytes, the size of a preset payload after its 16-byte header.
    form.state = std::make_unique<juce::MemoryBlock> (424);

    pressKey (form.nameInput, juce::KeyPress::escapeKey);
    EXPECT_EQ (owner.cancels, 1);
    // The state had already been freed when cancelled() ran.
    EXPECT_EQ (owner.stateWhenCancelled, nullptr);
}

TEST (PresetManagerView, HostileNamesInTheSaveAsFieldWriteNothing)
{
    LibraryTree tree ({ "Keep" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0));

    // The home folder too: a name must not reach it through "~".
    const auto home = tree.folders.userDataHome().getParentDirectory().getChildFile ("home");
    // HOME points at a fresh folder that holds "x". A name expanded through "~" would land there
    // and change the snapshot of home.
    home.getChildFile ("x").createDirectory();
    ScopedEnvironment environment;
    environment.set ("HOME", home.getFullPathName());

    Browser browser (tree);
    auto& view = browser.view();
    auto& form = view.saveAsOverlay;
    const auto before = snapshot (tree.folders);
    const auto homeBefore = snapshot (home);

    // The names are a parent step, an absolute path, a home path, both path separators, ".." and
    // 300 characters, which is beyond the 255 checked below.
    const juce::String hostile[] { "../x", "/x", "~/x", "a/b", "a\\b", "..", juce::String::repeatedString ("n", 300) };

    for (const auto& name : hostile)
    {
        clickAt (view.panel.saveAsButton, 10, 10);
        form.nameInput.setText (name, false);
        form.updateButtons();
        EXPECT_FALSE (form.saveButton.isButtonEnabled()) << name.quoted();
        pressKey (form.nameInput, juce::KeyPress::returnKey);
        // Return and a click on the disabled Save must both do nothing.
        clickAt (form.saveButton, 10, 10);

        // Even a direct save with that name writes nothing.
        view.save (form.folder, name, form.state.get());
        EXPECT_EQ (snapshot (tree.folders), before) << name.quoted();
        EXPECT_EQ (snapshot (home), homeBefore) << name.quoted();
        // The captured state is dropped between names, so the next click captures a fresh one.
        form.state.reset();
    }

    // Typing is limited to what a file name can hold with its extension.
    clickAt (view.panel.saveAsButton, 10, 10);
    form.nameInput.setText ({}, false);
    form.nameInput.insertTextAtCaret (juce::String::repeatedString ("k", 300));
    // 13 is the length of ".pivrelpreset", so a name of 242 characters plus the extension makes a
    // file name of 255.
    EXPECT_EQ (form.nameInput.getText().length(), 255 - 13);
    view.backgroundClicked();
}

TEST (PresetManagerView, AConfirmedDeleteRemovesExactlyTheFileAskedAbout)
{
    LibraryTree tree ({ "Alpha", "Beta" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 1));
    Browser browser (tree);
    auto& view = browser.view();
    auto& dialogue = view.dialogue;
    view.open();

    // The bin on row 1 asks about Beta, the current preset, without selecting the row.
    clickAt (view.presetList.getItem (1)->deleteButton, 10, 10);
    ASSERT_EQ (dialogue.getParentComponent(), &view);
    EXPECT_EQ (dialogue.title.getText(), "Delete preset?");
    EXPECT_EQ (dialogue.message.getText(), "Beta");
    EXPECT_EQ (browser.presetColumn(), "Alpha [Beta]") << "the bin does not select";

    // Cancel closes the dialogue and leaves both files.
    clickAt (dialogue.cancelButton, 10, 10);
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
    EXPECT_EQ (fileNamesIn (tree.folders.userRoot()), juce::StringArray ({ "Alpha.pivrelpreset", "Beta.pivrelpreset" }));

    // Ask about Beta, then a new file sorting first shifts the entries and another folder is shown.
    clickAt (view.presetList.getItem (1)->deleteButton, 10, 10);
    // The request remembers Beta itself, not its row. Aardvark now sorts first and moves Beta to
    // row 2, and folder A is shown, yet the confirm still deletes Beta.
    tree.add (tree.folders.userRoot(), "Aardvark");
    browser.controller->presetsChanged (nullptr, "r");
    clickAt (*view.folderList.getItem (LibraryTree::folderA), 5, 5);

    clickAt (dialogue.confirmButton, 10, 10);
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
    EXPECT_EQ (fileNamesIn (tree.folders.userRoot()), juce::StringArray ({ "Aardvark.pivrelpreset", "Alpha.pivrelpreset" }));
    // The deleted preset was current, so it is detached and keeps the name "Beta". Save goes off,
    // and the view goes back to the root user folder.
    EXPECT_FALSE (tree.library.getCurrentPreset().isLibraryEntry) << "the deleted preset was current";
    EXPECT_EQ (view.revealButton.entry.name, "Beta");
    EXPECT_FALSE (view.panel.saveButton.isButtonEnabled());
    EXPECT_EQ (view.shownFolder, LibraryTree::folderRoot);
    EXPECT_EQ (browser.presetColumn(), "Aardvark Alpha");

    // A request about a file that is gone by the time of the answer deletes nothing.
    clickAt (view.presetList.getItem (1)->deleteButton, 10, 10);
    tree.folders.userRoot().getChildFile ("Alpha.pivrelpreset").deleteFile();
    browser.controller->presetsChanged (nullptr, "r");
    clickAt (dialogue.confirmButton, 10, 10);
    EXPECT_EQ (fileNamesIn (tree.folders.userRoot()), juce::StringArray ({ "Aardvark.pivrelpreset" }));
}
