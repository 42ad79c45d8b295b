// The preset browser's own file dialog, a real top-level window: what it answers, that it answers
// once, that it is never modal (a modal component at the host's close call keeps the editor alive
// past it), and that it goes, unanswered, with its owner. Needs an X display (xvfb-run).

#include "editor/browser/PresetFileDialogWindow.h"
#include "editor/browser/PresetFileDialogs.h"

#include "tests/editor/window/RealWindow.h"
#include "tests/support/DialogPrograms.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace window_test;

namespace
{
    /** Every answer a dialog gave, in order. */
    struct Answers
    {
        PresetFileDialogWindow::Callback record()
        {
            return [this] (const juce::File& f) { files.push_back (f); };
        }

        /** The same for the browser's dialogs. */
        PresetFileDialogs::Callback recordFromBrowser()
        {
            return [this] (const juce::File& f, const juce::String&) { files.push_back (f); };
        }

        std::vector<juce::File> files;
    };

    /** The dialog windows on the desktop now. */
    std::vector<PresetFileDialogWindow*> shownDialogs()
    {
        std::vector<PresetFileDialogWindow*> found;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<PresetFileDialogWindow*> (desktop.getComponent (i)))
                if (dialog->isVisible())
                    found.push_back (dialog);

        return found;
    }

    struct PresetFileDialogWindowTest : public ::testing::Test
    {
        void SetUp() override
        {
            if (! hasDisplay())
                GTEST_SKIP() << "no display (run under xvfb-run)";

            ASSERT_TRUE (folder.createDirectory());
            ASSERT_TRUE (folder.getChildFile ("Keep.pivrelpreset").replaceWithText ("preset"));
            ASSERT_TRUE (folder.getChildFile ("Sub").createDirectory());
        }

        void TearDown() override
        {
            deliverPendingMessages();
            folder.deleteRecursively();
        }

        std::unique_ptr<PresetFileDialogWindow> open (bool saving)
        {
            auto dialog = std::make_unique<PresetFileDialogWindow> ("Pick", "*.pivrelpreset", saving, folder, juce::String(),
                                                                   answers.record());
            deliverPendingMessages();
            return dialog;
        }

        juce::File folder = juce::File::createTempFile ("dialog-folder");
        Answers answers;
    };
}

TEST_F (PresetFileDialogWindowTest, IsShownWithoutEverBecomingModal)
{
    for (const bool saving : { false, true })
    {
        SCOPED_TRACE (saving ? "save" : "open");
        auto dialog = open (saving);

        EXPECT_EQ (shownDialogs(), std::vector<PresetFileDialogWindow*> { dialog.get() });
        EXPECT_NE (dialog->getPeer(), nullptr);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_EQ (dialog->getBrowser().getRoot(), folder);
    }
}

TEST_F (PresetFileDialogWindowTest, AnswersWhatWasChosenOnceAndHides)
{
    struct Case
    {
        const char* name;
        bool saving;
        juce::String typed;
        int confirmations;          ///< presses of the confirm button; -1: Cancel, -2: the close button
        juce::String expectedAnswer; ///< a file of the folder, "" for juce::File(), "-" for no answer
    };

    const Case cases[] {
        { "open an existing preset",        false, "Keep.pivrelpreset", 1, "Keep.pivrelpreset" },
        { "open a missing file",            false, "Gone.pivrelpreset", 1, "-" },
        { "save under a new name",          true,  "New.pivrelpreset",  1, "New.pivrelpreset" },
        { "replace asks first",             true,  "Keep.pivrelpreset", 1, "-" },
        { "replace once confirmed",         true,  "Keep.pivrelpreset", 2, "Keep.pivrelpreset" },
        { "a folder opens, not answers",    true,  "Sub",               1, "-" },
        { "cancel",                         true,  "New.pivrelpreset", -1, "" },
        { "the close button cancels",       false, "Keep.pivrelpreset", -2, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        answers.files.clear();
        auto dialog = open (c.saving);
        dialog->getBrowser().setFileName (c.typed);

        if (c.confirmations == -1)
            dialog->cancel();
        else if (c.confirmations == -2)
            dialog->closeButtonPressed();
        else
            for (int i = 0; i < c.confirmations; ++i)
                dialog->confirm();

        if (c.expectedAnswer == "-")
        {
            EXPECT_TRUE (answers.files.empty());
            EXPECT_TRUE (dialog->isVisible());
            continue;
        }

        const auto expected = c.expectedAnswer.isEmpty() ? juce::File() : folder.getChildFile (c.expectedAnswer);
        EXPECT_EQ (answers.files, std::vector<juce::File> { expected });
        EXPECT_FALSE (dialog->isVisible());

        // Nothing more comes, whatever is pressed after the answer.
        dialog->confirm();
        dialog->cancel();
        EXPECT_EQ (answers.files.size(), 1u);
    }
}

TEST_F (PresetFileDialogWindowTest, TheReplaceQuestionFollowsTheChosenName)
{
    auto dialog = open (true);
    dialog->getBrowser().setFileName ("Keep.pivrelpreset");
    dialog->confirm();
    EXPECT_EQ (dialog->getQuestion(), "\"Keep.pivrelpreset\" exists. Replace it?");

    // Another name, and back: the question is asked again.
    dialog->getBrowser().setFileName ("Other.pivrelpreset");
    EXPECT_EQ (dialog->getQuestion(), "");
    dialog->getBrowser().setFileName ("Keep.pivrelpreset");
    dialog->confirm();
    EXPECT_TRUE (answers.files.empty());
    dialog->confirm();
    EXPECT_EQ (answers.files, std::vector<juce::File> { folder.getChildFile ("Keep.pivrelpreset") });
}

// The folder box turns into a text field when clicked; the framework makes its label modal then,
// which the host's close call must never meet. Once the events of that pass are handled nothing is
// modal, while the field stays open for typing. A confirm that comes before the browser went to
// the folder typed there goes there first.
TEST_F (PresetFileDialogWindowTest, TheFolderBoxBeingEditedIsNeverLeftModalAndItsFolderIsGoneToFirst)
{
    for (const bool saving : { false, true })
    {
        SCOPED_TRACE (saving ? "save" : "open");
        answers.files.clear();
        auto dialog = open (saving);

        juce::Label* folderLabel = nullptr;

        for (auto* child : dialog->getBrowser().getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                for (auto* part : box->getChildren())
                    if (auto* label = dynamic_cast<juce::Label*> (part))
                        folderLabel = label;

        ASSERT_NE (folderLabel, nullptr);
        folderLabel->showEditor();
        ASSERT_TRUE (folderLabel->isBeingEdited());
        deliverPendingMessages();
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_TRUE (folderLabel->isBeingEdited());

        // The typed folder taken (as a click on the confirm button would end the typing), and the
        // confirm button pressed before the browser went there.
        folderLabel->getCurrentTextEditor()->setText (folder.getChildFile ("Sub").getFullPathName());
        folderLabel->hideEditor (false);
        dialog->confirm();
        EXPECT_EQ (dialog->getBrowser().getRoot(), folder.getChildFile ("Sub"));
        EXPECT_TRUE (answers.files.empty());

        deliverPendingMessages();
        dialog->getBrowser().setFileName ("There.pivrelpreset");
        ASSERT_TRUE (folder.getChildFile ("Sub/There.pivrelpreset").replaceWithText ("preset"));
        dialog->confirm();

        if (saving)
            dialog->confirm();   // past the replace question

        EXPECT_EQ (answers.files, std::vector<juce::File> { folder.getChildFile ("Sub/There.pivrelpreset") });
    }
}

TEST_F (PresetFileDialogWindowTest, TheBrowsersDialogsGoUnansweredWithTheirOwnerOrTheNextDialog)
{
    // No dialog program can be found, whatever the system has: the dialogs are the own ones.
    const test_support::ScopedDialogPrograms noDialogPrograms;
    auto dialogs = std::make_unique<NativePresetFileDialogs>();
    dialogs->chooseFileToOpen ("Import Preset", "*.pivrelpreset", folder, answers.recordFromBrowser());
    deliverPendingMessages();

    ASSERT_EQ (shownDialogs().size(), 1u);
    EXPECT_EQ (shownDialogs()[0]->getName(), "Import Preset");
    EXPECT_EQ (shownDialogs()[0]->getBrowser().getRoot(), folder);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

    // A second dialog replaces the first, which never answers.
    dialogs->chooseFileToSave ("Export Preset", "*.pivrelpreset", folder, "Keep.pivrelpreset", answers.recordFromBrowser());
    deliverPendingMessages();
    ASSERT_EQ (shownDialogs().size(), 1u);
    EXPECT_EQ (shownDialogs()[0]->getName(), "Export Preset");

    // The owner goes with the dialog open: the window goes at once, and no answer ever comes.
    dialogs.reset();
    EXPECT_TRUE (shownDialogs().empty());
    pump (100);
    EXPECT_TRUE (answers.files.empty());
}
