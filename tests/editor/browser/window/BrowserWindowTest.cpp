// The preset browser in a real desktop window, driven through the window's own event dispatch:
// opening over its parent, loading a preset by a row click, and the asynchronous import dialog
// (the browser's own: no dialog program can be found here), which may still be open when the
// browser goes away. Needs an X display (xvfb-run); skipped without one.

#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/editor/window/RealWindow.h"
#include "tests/support/DialogPrograms.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace browser_test;
using namespace window_test;

namespace
{
    struct BrowserWindow : public ::testing::Test
    {
        void SetUp() override
        {
            if (! hasDisplay())
                GTEST_SKIP() << "no display (run under xvfb-run)";

            tree = std::make_unique<LibraryTree> (juce::StringArray { "Mine One", "Mine Two" });
            tree->library.setCurrentPreset (LibraryTree::folderA, 0);

            // The real dialogs: no fake here.
            browser = std::make_unique<Browser> (*tree, std::make_unique<NativePresetFileDialogs>());
            window.content.addAndMakeVisible (browser->provider.window);
            ASSERT_TRUE (window.open (browser->provider.window.getWidth(), browser->provider.window.getHeight()));
            deliverPendingMessages();
        }

        void TearDown() override
        {
            browser.reset();
            window.close();
            deliverPendingMessages();
        }

        juce::Point<float> centreInWindow (juce::Component& c)
        {
            return window.content.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        }

        // No dialog program can be found: the dialogs are the browser's own, in this process.
        test_support::ScopedDialogPrograms noDialogPrograms;
        std::unique_ptr<LibraryTree> tree;
        std::unique_ptr<Browser> browser;
        RealWindow window;
    };

    int numberOfDesktopWindows()
    {
        return juce::Desktop::getInstance().getNumComponents();
    }
}

TEST_F (BrowserWindow, OpensOverItsParentAndARowClickLoads)
{
    auto& view = browser->view();
    auto& provider = browser->provider;
    window.click (centreInWindow (view.revealButton));

    ASSERT_TRUE (view.isOpen());
    EXPECT_EQ (provider.window.getChildComponent (provider.window.getNumChildComponents() - 1), &view);
    EXPECT_EQ (provider.window.getChildComponent (provider.window.getNumChildComponents() - 2), &view.background);

    // The row "a3" of folder A, clicked where the window shows it.
    auto* row = view.presetList.getItem (2);
    ASSERT_NE (row, nullptr);
    window.click (centreInWindow (*row));

    ASSERT_EQ (provider.applied.size(), 1u);
    EXPECT_EQ (provider.applied[0], tree->payloadOf (LibraryTree::folderA, 2));
    EXPECT_EQ (tree->library.getCurrentPreset().name, "a3");
    EXPECT_EQ (view.revealButton.entry.name, "a3");

    // A press on the dimmed window outside the panel closes the browser; then the header's next
    // arrow, no longer covered, steps on to folder B.
    window.click ({ 100.0f, 600.0f });
    EXPECT_FALSE (view.isOpen());

    window.click (centreInWindow (view.revealButton.nextButton));
    EXPECT_EQ (tree->library.getCurrentPreset().name, "b1");
    EXPECT_EQ (provider.applied.back(), tree->payloadOf (LibraryTree::folderB, 0));
}

TEST_F (BrowserWindow, TheImportDialogOpensAndTheBrowserCanGoAwayWhileItIsOpen)
{
    auto& view = browser->view();
    auto& provider = browser->provider;
    window.click (centreInWindow (view.revealButton));
    ASSERT_TRUE (view.isOpen());

    const int windowsBefore = numberOfDesktopWindows();
    window.click (centreInWindow (view.panel.importButton));

    // The dialog is up and the click has returned: nothing waits for it.
    pumpUntil ([windowsBefore] { return numberOfDesktopWindows() > windowsBefore; }, 200);
    EXPECT_GT (numberOfDesktopWindows(), windowsBefore) << "the import dialog is shown";
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << "a host may close the window meanwhile";
    EXPECT_TRUE (view.isOpen());
    EXPECT_TRUE (provider.applied.empty());

    // The window closes with the dialog still open: the controller and its browser go first.
    browser->controller.reset();
    deliverPendingMessages();

    EXPECT_EQ (numberOfDesktopWindows(), windowsBefore) << "the dialog went with the browser";
    EXPECT_EQ (provider.window.getNumChildComponents(), 0);
    EXPECT_TRUE (provider.applied.empty());
}

TEST_F (BrowserWindow, TheImportDialogStartsInTheHomeFolderNotTheWorkingFolder)
{
    const auto home = tree->folders.userDataHome().getParentDirectory().getChildFile ("home");
    home.createDirectory();
    ScopedEnvironment environment;
    environment.set ("HOME", home.getFullPathName());

    auto& view = browser->view();
    window.click (centreInWindow (view.revealButton));
    const int windowsBefore = numberOfDesktopWindows();
    window.click (centreInWindow (view.panel.importButton));
    pumpUntil ([windowsBefore] { return numberOfDesktopWindows() > windowsBefore; }, 200);

    juce::FileBrowserComponent* files = nullptr;

    for (int i = 0; i < numberOfDesktopWindows() && files == nullptr; ++i)
    {
        std::function<juce::FileBrowserComponent* (juce::Component&)> find = [&find] (juce::Component& c) -> juce::FileBrowserComponent*
        {
            if (auto* found = dynamic_cast<juce::FileBrowserComponent*> (&c))
                return found;

            for (auto* child : c.getChildren())
                if (auto* found = find (*child))
                    return found;

            return nullptr;
        };

        files = find (*juce::Desktop::getInstance().getComponent (i));
    }

    ASSERT_NE (files, nullptr) << "the dialog is shown";
    EXPECT_EQ (files->getRoot(), home);
    EXPECT_NE (files->getRoot(), juce::File::getCurrentWorkingDirectory());

    browser->controller.reset();
    deliverPendingMessages();
}
