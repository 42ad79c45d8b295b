// The controller: loading library presets, import and export through the (fake) file dialogs, and
// through a stand-in for the system's dialog program where its failures are told; deleting, the
// change messages and the refresh after a state change.

#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/support/DialogPrograms.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProcessWatch.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace browser_test;

namespace
{
    /** A folder outside the library for files to import and export. */
    juce::File elsewhere (LibraryTree& tree)
    {
        // The folder is a sibling of the user data home, so files here are outside the library
        // tree. Calling this twice in one test returns the same folder, because creating a
        // directory that already exists leaves it as it is.
        auto folder = tree.folders.userDataHome().getParentDirectory().getChildFile ("elsewhere");
        folder.createDirectory();
        return folder;
    }
}

TEST (PresetManagerController, LoadingHandsThePayloadToTheProviderWithoutMovingTheCurrentPreset)
{
    LibraryTree tree;
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 0));
    Browser browser (tree);
    auto& controller = *browser.controller;

    // Preset 1 of folder B, which the hash check below shows to be "b2".
    const auto file = juce::File (tree.library.getFolder (LibraryTree::folderB)->presets.getReference (1).filePath);
    const auto bytes = fileBytes (file);
    // 440 bytes is a 16-byte header followed by a 424-byte payload. Only the bytes after the
    // header should reach the provider.
    ASSERT_EQ (bytes.size(), 440u);

    EXPECT_TRUE (controller.loadPreset (LibraryTree::folderB, 1));
    ASSERT_EQ (browser.provider.applied.size(), 1u);
    EXPECT_EQ (browser.provider.applied[0], std::vector<uint8_t> (bytes.begin() + 16, bytes.end()));
    // Loading through the controller applies the payload but leaves the library's current preset
    // at "a1", as set above. Making it current is left to the caller.
    EXPECT_EQ (tree.library.getCurrentPreset().name, "a1");
    // The provider is told the loaded preset as a pair of name hashes: the folder's name, then the
    // preset's name.
    EXPECT_EQ (browser.provider.loadedHashes.back(), std::make_pair (nameHash ("B"), nameHash ("b2")));

    // A wrong size field, a missing file and bad indices apply nothing.
    auto broken = bytes;
    // One byte of the header is changed and the file rewritten, so the same load that succeeded a
    // moment ago now has to fail.
    broken[12] = 0xb9;
    writeFile (file, Bytes { broken });
    EXPECT_FALSE (controller.loadPreset (LibraryTree::folderB, 1));
    // Index 7 is past folder B's two presets, and folder -1 does not exist. Neither may reach the
    // provider.
    EXPECT_FALSE (controller.loadPreset (LibraryTree::folderB, 7));
    EXPECT_FALSE (controller.loadPreset (-1, 0));
    // The count is still the one entry from the first, good load.
    EXPECT_EQ (browser.provider.applied.size(), 1u);
}

TEST (PresetManagerController, ImportAppliesAFileFromAnywhereAndClosesTheBrowser)
{
    LibraryTree tree;
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderB, 0));
    Browser browser (tree);
    auto& view = browser.view();
    const auto payload = presetForm (distinctPreset (41));
    const auto file = elsewhere (tree).getChildFile ("My Preset.pivrelpreset");
    writeFile (file, presetFile (payload));

    view.open();
    // With the fake dialogs the click only records a request: whether it saves, its title and its
    // file pattern. The answer() calls below play a user's choice back into it.
    clickAt (view.panel.importButton, 10, 10);
    ASSERT_EQ (browser.requests->size(), 1u);
    EXPECT_FALSE (browser.requests->back().save);
    EXPECT_EQ (browser.requests->back().title, "Import Preset");
    EXPECT_EQ (browser.requests->back().pattern, "*.pivrelpreset");
    EXPECT_TRUE (view.isOpen()) << "the dialog does not block; the browser waits for the answer";

    // Cancelled: nothing changes, the browser stays open.
    browser.answer (juce::File());
    EXPECT_TRUE (view.isOpen());
    EXPECT_TRUE (browser.provider.applied.empty());

    clickAt (view.panel.importButton, 10, 10);
    browser.answer (file);
    ASSERT_EQ (browser.provider.applied.size(), 1u);
    EXPECT_EQ (browser.provider.applied[0], payload.data);
    // An imported file becomes a detached current preset named after its file without the
    // extension. Because it is not a library entry, the header's next arrow has nowhere to step.
    EXPECT_FALSE (tree.library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (tree.library.getCurrentPreset().name, "My Preset");
    EXPECT_EQ (view.revealButton.entry.name, "My Preset");
    EXPECT_FALSE (view.revealButton.nextButton.isButtonEnabled());
    EXPECT_FALSE (view.isOpen());
    EXPECT_TRUE (file.existsAsFile()) << "the file stays where it was";

    // The refresh after the state change lists the folder of the preset current before, no row marked.
    browser.controller->refreshView();
    // Brackets in presetColumn mark the current row. The imported preset is not in this folder, so
    // "b1 b2" carries no mark.
    EXPECT_EQ (browser.presetColumn(), "b1 b2");
}

TEST (PresetManagerController, ImportRefusesWhatIsNotAPresetAndSaysWhyInTheOpenBrowser)
{
    LibraryTree tree;
    Browser browser (tree);
    auto& view = browser.view();
    const auto folder = elsewhere (tree);

    const auto empty = folder.getChildFile ("empty.pivrelpreset");
    // Zero bytes: the first case, "it is empty".
    writeFile (empty, Bytes());

    const auto tenBytes = folder.getChildFile ("ten.pivrelpreset");
    writeFile (tenBytes, Bytes().text ("0123456789"));

    const auto truncated = folder.getChildFile ("truncated.pivrelpreset");
    auto cut = presetFile (presetForm (distinctPreset (4)));
    // Cut to 300 bytes, short of a whole preset file, for the "truncated" case.
    cut.data.resize (300);
    writeFile (truncated, cut);

    // A megabyte of preset bytes: a valid header size field, far beyond any preset.
    const auto huge = folder.getChildFile ("huge.pivrelpreset");
    Bytes big;
    // Eight header characters, then two 32-bit words, the second equal to 1024 * 1024. resize then
    // pads the whole block to that many bytes with 0x11, so the size field agrees with the file
    // and only the size itself can be refused.
    big.text ("sirBqhmJ").u32 (0x01000000u).u32 (1024 * 1024);
    big.data.resize (1024 * 1024, 0x11);
    writeFile (huge, big);

    const auto directory = folder.getChildFile ("dir.pivrelpreset");
    directory.createDirectory();

    const auto fifo = folder.getChildFile ("fifo.pivrelpreset");
    // A FIFO is not a regular file, and reading one blocks until a writer opens it. This case
    // therefore has to be refused by its type, or the test would hang.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case { juce::File file; const char* reason; };
    const Case cases[] {
        { empty, "it is empty" },
        { tenBytes, "it is not a Pivrel preset" },
        { truncated, "it is truncated" },
        { huge, "it is too large to be a preset" },
        { directory, "it is a folder" },
        { fifo, "it is not a regular file" },
        { folder.getChildFile ("missing.pivrelpreset"), "the file is gone" },
    };

    // Each case reopens the browser and answers the import request with its file. The message must
    // quote the file name and then give the case's reason.
    for (const auto& c : cases)
    {
        view.open();
        clickAt (view.panel.importButton, 10, 10);
        browser.answer (c.file);
        const auto name = c.file.getFileName();
        EXPECT_TRUE (browser.provider.applied.empty()) << name;
        EXPECT_TRUE (view.isOpen()) << name << ": the browser stays open to say why";
        EXPECT_TRUE (view.messageLine.isVisible()) << name;
        EXPECT_EQ (view.messageLine.getText(), "Could not import " + name.quoted() + ": " + c.reason);
        // "missing preset" is the current name of a LibraryTree whose current preset was never
        // set. A failed import must not replace it.
        EXPECT_EQ (tree.library.getCurrentPreset().name, "missing preset") << "unchanged: " << name;
        // Closing hides the message line, so the next case starts without the previous message.
        view.close();
        EXPECT_FALSE (view.messageLine.isVisible());
    }
}

TEST (PresetManagerController, ExportAddsTheExtensionAndReplacesOnlyAFileTheDialogNamed)
{
    LibraryTree tree;
    Browser browser (tree);
    auto& view = browser.view();
    const auto folder = elsewhere (tree);
    // The expected bytes are the provider's live state wrapped in the preset header.
    const auto saved = presetFile (Bytes { browser.provider.liveState }).data;
    view.open();

    struct Case { const char* typed; const char* written; };
    // "Typed" gains the extension. "Upper.PIVRELPRESET" keeps its own, so the match ignores letter
    // case. "My.Lead" has a different extension and still gains one. "Plain.pivrelpreset" is
    // written as typed.
    const Case cases[] { { "Typed", "Typed.pivrelpreset" }, { "Upper.PIVRELPRESET", "Upper.PIVRELPRESET" },
                         { "My.Lead", "My.Lead.pivrelpreset" }, { "Plain.pivrelpreset", "Plain.pivrelpreset" } };

    for (const auto& c : cases)
    {
        clickAt (view.panel.exportButton, 10, 10);
        browser.answer (folder.getChildFile (c.typed));
        EXPECT_EQ (fileBytes (folder.getChildFile (c.written)), saved) << c.typed;
        EXPECT_FALSE (view.messageLine.isVisible()) << c.typed;
    }

    // Exactly the four exported files, listed in name order, and no temporary file beside them.
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ({ "My.Lead.pivrelpreset", "Plain.pivrelpreset", "Typed.pivrelpreset", "Upper.PIVRELPRESET" }));

    // "Taken" was asked about, "Taken.pivrelpreset" never was: it stays.
    const auto taken = folder.getChildFile ("Taken.pivrelpreset");
    writeFile (taken, Bytes().text ("someone else's"));
    clickAt (view.panel.exportButton, 10, 10);
    // The dialog confirmed the name "Taken", not "Taken.pivrelpreset". Once the extension is added
    // that name is someone else's file, so the export refuses instead of replacing it.
    browser.answer (folder.getChildFile ("Taken"));
    EXPECT_EQ (fileBytes (taken), Bytes().text ("someone else's").data);
    EXPECT_EQ (view.messageLine.getText(), "Could not export \"Taken.pivrelpreset\": a file of that name is already there");
}

TEST (PresetManagerController, AFailedExportOrDeleteSaysWhyAndChangesNothing)
{
    // One preset "Old" in the root user folder, made current so that the delete below hits the
    // current preset.
    LibraryTree tree ({ "Old" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0));
    Browser browser (tree);
    auto& view = browser.view();
    const auto folder = elsewhere (tree);
    view.open();

    // Export below a plain file, and onto a folder.
    const auto blocker = folder.getChildFile ("blocker");
    writeFile (blocker, Bytes().text ("a plain file"));
    const auto directory = folder.getChildFile ("folder.pivrelpreset");
    directory.createDirectory();
    // The folder's contents before the failed exports. Every case must leave them exactly as they
    // are, with no partial or temporary file.
    const auto before = snapshot (folder);

    struct Case { juce::File target; const char* message; };
    const Case cases[] {
        { blocker.getChildFile ("out.pivrelpreset"), "Could not export \"out.pivrelpreset\": \"blocker\" is a file, not a folder" },
        { directory, "Could not export \"folder.pivrelpreset\": it is a folder" },
    };

    for (const auto& c : cases)
    {
        clickAt (view.panel.exportButton, 10, 10);
        browser.answer (c.target);
        EXPECT_EQ (view.messageLine.getText(), juce::String (c.message));
        EXPECT_EQ (snapshot (folder), before) << c.message;
    }

    // Delete of a preset whose file became a folder since the list was read.
    const auto header = view.revealButton.entry;
    const auto old = tree.folders.userRoot().getChildFile ("Old.pivrelpreset");
    old.deleteFile();
    // The file is replaced by a folder of the same name holding a file, after the library last
    // read its list. The row still points at that path.
    old.getChildFile ("inside").create();

    view.showFolder (LibraryTree::folderRoot);
    clickAt (view.presetList.getItem (0)->deleteButton, 10, 10);
    // The bin on row 0 of the root folder opens the confirmation, and confirming runs the delete.
    clickAt (view.dialogue.confirmButton, 10, 10);

    EXPECT_EQ (view.messageLine.getText(), "Could not delete \"Old\": a folder stands in its place");
    EXPECT_TRUE (old.getChildFile ("inside").existsAsFile());
    // The failed delete leaves the current preset attached to its library entry. Save stays on,
    // and the header still shows "Old".
    EXPECT_TRUE (tree.library.getCurrentPreset().isLibraryEntry) << "the current preset stays as it was";
    EXPECT_EQ (tree.library.getCurrentPreset().name, "Old");
    EXPECT_EQ (view.revealButton.entry.name, header.name);
    EXPECT_TRUE (view.revealButton.entry.isLibraryEntry);
    EXPECT_TRUE (view.panel.saveButton.isButtonEnabled());
}

// The native dialogs with a stand-in for zenity that ends as the case says: a failure is told in
// the message line in words that name the program; a cancel and an answer are not.
TEST (PresetManagerController, ADialogProgramThatFailsIsToldInTheMessageLineAndACancelOrAnAnswerIsNot)
{
    LibraryTree tree;
    // NativePresetFileDialogs replaces the fakes, so each click runs the "zenity" script that
    // ScopedDialogPrograms writes.
    Browser browser (tree, std::make_unique<NativePresetFileDialogs>());
    auto& view = browser.view();
    const auto folder = elsewhere (tree);
    const auto pidFile = folder.getChildFile ("pid"), exported = folder.getChildFile ("out.pivrelpreset");
    const test_support::ScopedDialogPrograms programs;

    struct Case
    {
        const char* name;
        bool exporting;
        juce::String behaviour;
        const char* message;
    };

    // Exit status 255 is a failure reported with its status. Killing itself with SIGKILL is
    // reported as signal 9. Exit 1 is zenity's cancel and shows no message. Echoing a path is an
    // answer, which the export then writes to.
    const Case cases[] {
        { "import, failed", false, "exit 255", "Could not import: zenity failed (exit status 255)" },
        { "export, killed", true, "kill -KILL $$", "Could not export: zenity ended by signal 9" },
        { "import, cancelled", false, "exit 1", "" },
        { "export, answered", true, "echo '" + exported.getFullPathName() + "'", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The pid file is deleted first, so reaped() cannot match the previous case's process.
        pidFile.deleteFile();
        // Each script first writes its own pid, then behaves as the case says.
        ASSERT_NE (programs.writeScript ("zenity", "echo $$ > '" + pidFile.getFullPathName() + "'\n" + c.behaviour), juce::File());

        view.open();
        clickAt (c.exporting ? view.panel.exportButton : view.panel.importButton, 10, 10);

        // The program ends at once. The dialog answers as it reaps it: once it is gone, the
        // answer has come.
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        // The pid is read from the file the script wrote. A missing or empty file reads as 0 and
        // never counts as reaped; otherwise the process counts once processState returns 0 for it.
        const auto reaped = [&]
        {
            const auto pid = pidFile.loadFileAsString().trim().getIntValue();
            return pid > 0 && test_support::processState (pid) == 0;
        };

        // Pending messages are delivered while waiting, for up to ten seconds, so the dialog's
        // answer can reach the controller on the message thread.
        while (! reaped() && juce::Time::getMillisecondCounter() < end)
        {
            deliverPendingMessages();
            juce::Thread::sleep (5);
        }

        ASSERT_TRUE (reaped()) << "the stand-in did not run, or was not reaped";
        EXPECT_EQ (view.messageLine.getText(), juce::String (c.message));
        EXPECT_EQ (view.messageLine.isVisible(), juce::String (c.message).isNotEmpty());
    }

    // 440 bytes, a header and the live state, shows that the echoed path reached the export.
    EXPECT_EQ (exported.getSize(), 440) << "the answer did not reach the export";
    // Both import cases failed or were cancelled, so nothing was applied.
    EXPECT_TRUE (browser.provider.applied.empty());
}

TEST (PresetManagerController, TheFileDialogsStartInTheHomeFolderOrTheLastOneUsed)
{
    LibraryTree tree;
    const auto home = tree.folders.userDataHome().getParentDirectory().getChildFile ("home");
    home.createDirectory();
    ScopedEnvironment environment;
    // HOME points at a fresh folder, so the first dialog must start there and nowhere else.
    environment.set ("HOME", home.getFullPathName());

    Browser browser (tree);
    auto& view = browser.view();
    view.open();

    clickAt (view.panel.importButton, 10, 10);
    EXPECT_EQ (browser.requests->back().startIn, home);
    EXPECT_NE (browser.requests->back().startIn, juce::File::getCurrentWorkingDirectory());

    // A file chosen elsewhere: both dialogs start there from now on, in any browser.
    const auto folder = elsewhere (tree);
    // The answered file does not exist, yet its parent becomes the folder the next dialog starts
    // in.
    browser.answer (folder.getChildFile ("none.pivrelpreset"));
    clickAt (view.panel.exportButton, 10, 10);
    EXPECT_EQ (browser.requests->back().startIn, folder);
    // An empty answer cancels the export and leaves the remembered folder as it is.
    browser.answer ({});

    Browser another (tree);
    // A second browser on the same tree starts in the same folder, so the remembered folder
    // outlives one controller.
    another.view().importClicked();
    EXPECT_EQ (another.requests->back().startIn, folder);

    // Once that folder is gone, home again.
    folder.deleteRecursively();
    // The remembered folder has been deleted, so the dialog falls back to HOME.
    clickAt (view.panel.exportButton, 10, 10);
    EXPECT_EQ (browser.requests->back().startIn, home);
}

TEST (PresetManagerController, ExportProposesTheCurrentPresetsNameWhereItMakesASafeFileName)
{
    LibraryTree tree;
    Browser browser (tree);
    auto& view = browser.view();
    view.open();

    struct Case { const char* currentName; const char* proposed; };
    // A slash would make a path, a leading dot a hidden file, and an empty name no file at all, so
    // none of them is proposed. Commas, "#" and "*" pass unchanged.
    const Case cases[] {
        { "a1",               "a1.pivrelpreset" },   // a library preset, by its shown name
        { "My Sound, #2",     "My Sound, #2.pivrelpreset" },
        { "** Imported **",   "** Imported **.pivrelpreset" },
        { "Up/Down",          "" },                  // names that make no safe file name: none
        { ".hidden",          "" },
        { "",                 "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.currentName);

        // "a1" is made current as a library preset. The other names are set as detached presets,
        // as after an import.
        if (juce::String (c.currentName) == "a1")
            ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 0));
        else
            tree.library.detachCurrentPreset (c.currentName);

        clickAt (view.panel.exportButton, 10, 10);
        ASSERT_FALSE (browser.requests->empty());
        EXPECT_TRUE (browser.requests->back().save);
        EXPECT_EQ (browser.requests->back().proposedName, c.proposed);
        // Cancel, so the next case starts with no file written.
        browser.answer ({});
    }
}

TEST (PresetManagerController, ExportWritesTheLiveStateWithItsHeaderAtTheClick)
{
    LibraryTree tree;
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 1));
    Browser browser (tree);
    auto& view = browser.view();
    const auto target = elsewhere (tree).getChildFile ("out.pivrelpreset");
    // The live state at the moment of the click. The file must hold this state, not the one set
    // while the dialog is open.
    const auto clicked = browser.provider.liveState;

    view.open();
    clickAt (*view.presetList.getItem (2), 5, 5);   // another row selected: still the live state
    clickAt (view.panel.exportButton, 10, 10);
    ASSERT_EQ (browser.requests->size(), 1u);
    EXPECT_TRUE (browser.requests->back().save);
    EXPECT_EQ (browser.requests->back().title, "Export Preset");

    browser.provider.liveState = presetForm (distinctPreset (55)).data;   // changes while the dialog is open
    // The dialog is answered only after the live state has changed, so a match with clicked proves
    // the state was captured at the click.
    browser.answer (target);

    const auto bytes = fileBytes (target);
    ASSERT_EQ (bytes.size(), 440u);
    const std::vector<uint8_t> header { 0x73, 0x69, 0x72, 0x42, 0x71, 0x68, 0x6d, 0x4a, 0x00, 0x00, 0x00, 0x01, 0xb8, 0x01, 0x00, 0x00 };
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin(), bytes.begin() + 16), header);
    // After the 16-byte header come the 424 bytes captured at the click.
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin() + 16, bytes.end()), clicked);
    EXPECT_TRUE (view.isOpen()) << "export leaves the browser open";
    EXPECT_EQ (fileNamesIn (target.getParentDirectory()), juce::StringArray ({ "out.pivrelpreset" })) << "no temporary file left";

    // Cancel writes nothing; a directory is refused; an existing file is replaced whole.
    const auto before = snapshot (target.getParentDirectory());
    // A cancelled dialog must write nothing.
    clickAt (view.panel.exportButton, 10, 10);
    browser.answer (juce::File());
    const auto directory = target.getParentDirectory().getChildFile ("folder.pivrelpreset");
    directory.createDirectory();
    clickAt (view.panel.exportButton, 10, 10);
    // A folder named like a preset is refused and stays an empty folder. After it is removed, the
    // folder must match the snapshot taken before.
    browser.answer (directory);
    EXPECT_TRUE (directory.isDirectory());
    EXPECT_EQ (directory.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    directory.deleteRecursively();
    EXPECT_EQ (snapshot (target.getParentDirectory()), before);

    clickAt (view.panel.exportButton, 10, 10);
    browser.answer (target);
    const auto replaced = fileBytes (target);
    // The replaced file holds the live state as it is now, the one set while the first dialog was
    // open.
    EXPECT_EQ (std::vector<uint8_t> (replaced.begin() + 16, replaced.end()), browser.provider.liveState);
}

TEST (PresetManagerController, AFailedExportKeepsTheOldFile)
{
    LibraryTree tree;
    Browser browser (tree);
    const auto folder = elsewhere (tree);
    const auto target = folder.getChildFile ("keep.pivrelpreset");
    writeFile (target, Bytes().text ("old content"));

    // The file system refuses to let any file grow beyond 100 bytes while the export is written.
    clickAt (browser.view().panel.exportButton, 10, 10);

    {
        // Only within this block the size limit stops the 440-byte export from being written in
        // full. The file already there must keep its old bytes.
        ScopedFileSizeLimit limit (100);
        // Asserted, so a system that ignores the limit fails the test instead of passing it
        // without a failed write.
        ASSERT_TRUE (limit.isActive());
        browser.answer (target);
    }

    EXPECT_EQ (fileBytes (target), Bytes().text ("old content").data);
    // Only the old file is listed: the failed write leaves no other file behind.
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ({ "keep.pivrelpreset" }));
}

TEST (PresetManagerController, DeleteChecksTheEntryAgainBeforeRemovingAFile)
{
    // "Alpha" sits in the root user folder and "Sub" in the user sub-folder. Only Alpha can be
    // deleted.
    LibraryTree tree ({ "Alpha" }, { "Sub" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0));
    Browser browser (tree);
    auto& controller = *browser.controller;
    const auto before = snapshot (tree.folders);

    struct Case { int folder, preset; const char* what; };
    // Factory and sub-folder entries, and folder or preset indices out of range, must all be
    // refused. Files and the current preset stay as they were.
    const Case refused[] { { LibraryTree::folderA, 0, "factory" }, { LibraryTree::folderMine, 0, "user sub-folder" },
                           { LibraryTree::folderRoot, -1, "negative index" }, { LibraryTree::folderRoot, 1, "past the end" },
                           { 9, 0, "no such folder" }, { -1, 0, "negative folder" } };

    for (const auto& c : refused)
    {
        controller.deletePreset (c.folder, c.preset);
        EXPECT_EQ (snapshot (tree.folders), before) << c.what;
        EXPECT_TRUE (tree.library.getCurrentPreset().isLibraryEntry) << c.what;
    }

    controller.deletePreset (LibraryTree::folderRoot, 0);
    EXPECT_FALSE (tree.folders.userRoot().getChildFile ("Alpha.pivrelpreset").exists());
    // The deleted preset was current, so it is detached. The root user folder, the last folder in
    // the list, is left empty, and so is the shown column.
    EXPECT_FALSE (tree.library.getCurrentPreset().isLibraryEntry);
    EXPECT_TRUE (tree.library.getFolders().getLast().presets.isEmpty());
    EXPECT_EQ (browser.view().presetList.getNumItems(), 0);
}

TEST (PresetManagerController, ChangeMessagesRescanOrApplyBase64Presets)
{
    LibraryTree tree ({ "Alpha" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0));
    Browser browser (tree);
    auto& controller = *browser.controller;

    // "p": a new folder appears and the current preset is found again by name.
    tree.add (tree.folders.factoryRoot().getChildFile ("03_C"), "01_c1");
    controller.presetsChanged (nullptr, "p");
    EXPECT_EQ (tree.library.getNumFolders(), 5);
    EXPECT_EQ (browser.view().folderList.getNumItems(), 5);
    EXPECT_TRUE (tree.library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (tree.library.getCurrentPreset().name, "Alpha");
    // The new factory folder sorts before the user folders, so the root user folder moves from
    // index 3 to 4. The current preset follows it by its name.
    EXPECT_EQ (tree.library.getCurrentPreset().folderIndex, 4);

    // "r": the root user folder is listed again, whatever folder was shown.
    tree.add (tree.folders.userRoot(), "Beta");
    clickAt (*browser.view().folderList.getItem (0), 5, 5);
    // A click on folder 0 showed a factory folder. "r" lists the root user folder again, now at
    // index 4, and reads the new "Beta".
    controller.presetsChanged (nullptr, "r");
    EXPECT_EQ (browser.view().shownFolder, 4);
    EXPECT_EQ (browser.presetColumn(), "[Alpha] Beta");

    // Base64 of a preset file applies it as "** Imported **"; with a line break inside, nothing.
    const auto file = presetFile (presetForm (distinctPreset (61)));
    const auto text = juce::Base64::toBase64 (file.ptr(), file.size());
    // A newline inserted after 40 characters must make the message apply nothing.
    controller.presetsChanged (nullptr, (text.substring (0, 40) + "\n" + text.substring (40)).toRawUTF8());
    EXPECT_TRUE (browser.provider.applied.empty());

    controller.presetsChanged (nullptr, text.toRawUTF8());
    ASSERT_EQ (browser.provider.applied.size(), 1u);
    EXPECT_EQ (browser.provider.applied[0], presetForm (distinctPreset (61)).data);
    // A preset arriving as a change message is not a library entry. It is named "** Imported **".
    EXPECT_EQ (tree.library.getCurrentPreset().name, "** Imported **");
    EXPECT_FALSE (tree.library.getCurrentPreset().isLibraryEntry);

    // Valid Base64, but of five bytes, too short for a preset file, so nothing more is applied.
    controller.presetsChanged (nullptr, juce::Base64::toBase64 ("short", 5).toRawUTF8());
    EXPECT_EQ (browser.provider.applied.size(), 1u);
}

TEST (PresetManagerController, ADialogAnsweredAfterTheControllerIsGoneTouchesNothing)
{
    LibraryTree tree;
    // The request list is shared, so it survives the dialogs that the controller owns and
    // destroys.
    auto requests = std::make_shared<std::vector<FakeDialogs::Request>>();
    FakeProvider provider;
    const auto file = elsewhere (tree).getChildFile ("late.pivrelpreset");
    writeFile (file, presetFile (presetForm (distinctPreset (3))));

    {
        auto dialogs = std::make_unique<FakeDialogs>();
        dialogs->requests = requests;
        // The controller and its dialogs are destroyed at the end of this block while both
        // requests are still unanswered.
        PresetManagerController controller (&provider, &tree.library, PMRevealButtonStyle::forEditor(), std::move (dialogs));
        controller.importPreset();
        controller.exportPreset();
    }

    // The two callbacks below run after that destruction. Neither may apply a preset, write a file
    // or change the current preset.
    ASSERT_EQ (requests->size(), 2u);
    (*requests)[0].callback (file, {});
    (*requests)[1].callback (elsewhere (tree).getChildFile ("late-export.pivrelpreset"), {});

    EXPECT_TRUE (provider.applied.empty());
    EXPECT_FALSE (elsewhere (tree).getChildFile ("late-export.pivrelpreset").exists());
    EXPECT_EQ (tree.library.getCurrentPreset().name, "missing preset");
}
