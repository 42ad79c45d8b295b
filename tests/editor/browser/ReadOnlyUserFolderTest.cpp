// Saving, deleting and exporting into folders the user may not write. The permission bits do not
// stop a privileged user, so as root the test runs itself again as the user "nobody", also when
// this executable lies where nobody may not go.

#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace browser_test;

namespace
{
    /** Takes the write permission of a folder away while alive. */
    struct ScopedReadOnlyFolder
    {
        explicit ScopedReadOnlyFolder (const juce::File& f) : folder (f)   { ::chmod (folder.getFullPathName().toRawUTF8(), 0555); }
        ~ScopedReadOnlyFolder()                                          { ::chmod (folder.getFullPathName().toRawUTF8(), 0755); }

        juce::File folder;
    };

    void typeName (PresetManagerView& view, const juce::String& name)
    {
        view.saveAsOverlay.nameInput.setText (name, false);
        view.saveAsOverlay.updateButtons();
    }
}

TEST (ReadOnlyFolders, SaveDeleteAndExportSayTheFolderIsReadOnlyAndChangeNothing)
{
    if (unprivileged::isPrivileged())
    {
        std::string output;
        const auto outcome = unprivileged::rerunCurrentTestAsNobody (output);

        if (outcome == unprivileged::Outcome::unavailable)
            GTEST_SKIP() << "could not run as an unprivileged user:\n" << output;

        EXPECT_EQ (outcome, unprivileged::Outcome::passed) << output;
        return;
    }

    LibraryTree tree ({ "Old" });
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderA, 0));
    Browser browser (tree);
    auto& view = browser.view();
    auto& form = view.saveAsOverlay;
    const auto exports = tree.folders.userDataHome().getParentDirectory().getChildFile ("exports");
    exports.createDirectory();
    browser.provider.liveState = presetForm (distinctPreset (66)).data;
    view.open();

    const auto before = snapshot (tree.folders);
    ScopedReadOnlyFolder readOnlyRoot (tree.folders.userRoot()), readOnlyExports (exports);

    // Overwrite "Old" from an edited factory preset: the header keeps the factory preset.
    clickAt (view.panel.saveAsButton, 10, 10);
    typeName (view, "Old");
    ASSERT_TRUE (form.overwriteButton.isVisible());
    clickAt (form.overwriteButton, 10, 10);
    EXPECT_EQ (view.messageLine.getText(), "Could not save \"Old\": the folder is read-only");
    EXPECT_EQ (tree.library.getCurrentPreset().name, "a1");
    EXPECT_EQ (view.revealButton.entry.name, "a1");
    EXPECT_FALSE (view.panel.saveButton.isButtonEnabled());

    // Save As under a new name.
    clickAt (view.panel.saveAsButton, 10, 10);
    typeName (view, "New");
    clickAt (form.saveButton, 10, 10);
    EXPECT_EQ (view.messageLine.getText(), "Could not save \"New\": the folder is read-only");
    EXPECT_EQ (tree.library.getCurrentPreset().name, "a1");

    // Save over the current "Old", then delete it.
    ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0));
    view.showFolder (LibraryTree::folderRoot);
    clickAt (view.panel.saveButton, 20, 12);
    EXPECT_EQ (view.messageLine.getText(), "Could not save \"Old\": the folder is read-only");

    clickAt (view.presetList.getItem (0)->deleteButton, 10, 10);
    clickAt (view.dialogue.confirmButton, 10, 10);
    EXPECT_EQ (view.messageLine.getText(), "Could not delete \"Old\": the folder is read-only");
    EXPECT_TRUE (tree.library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (view.revealButton.entry.name, "Old");
    EXPECT_TRUE (view.panel.saveButton.isButtonEnabled());
    EXPECT_TRUE (view.revealButton.previousButton.isButtonEnabled());

    // Export into a folder the user may not write.
    clickAt (view.panel.exportButton, 10, 10);
    browser.answer (exports.getChildFile ("out.pivrelpreset"));
    EXPECT_EQ (view.messageLine.getText(), "Could not export \"out.pivrelpreset\": the folder is read-only");

    EXPECT_EQ (snapshot (tree.folders), before);
    EXPECT_EQ (exports.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_TRUE (browser.provider.applied.empty());
}

TEST (ReadOnlyFolders, TheTestRunsAlsoWhenItsExecutableLiesInAFolderOnlyItsOwnerMayEnter)
{
    // As a checkout in root's home folder: the test must run there, not skip.
    const test_support::ScopedProgramFolder place;
    const auto folder = place.getFolder();
    ASSERT_NE (folder, juce::File());
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);
    const auto copy = folder.getChildFile ("tests");
    ASSERT_TRUE (juce::File ("/proc/self/exe").getLinkedTarget().copyFileTo (copy));
    ASSERT_TRUE (copy.setExecutePermission (true));

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { copy.getFullPathName(),
                                                  "--gtest_filter=ReadOnlyFolders.SaveDeleteAndExportSayTheFolderIsReadOnlyAndChangeNothing" }));
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (60000)) << output;

    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[       OK ] ReadOnlyFolders.SaveDeleteAndExportSayTheFolderIsReadOnlyAndChangeNothing")) << output;
    EXPECT_FALSE (output.contains ("SKIPPED")) << output;
}
