// The preset browser in a real desktop window, driven through the window's own event dispatch:
// opening over its parent, loading a preset by a row click, and the asynchronous import dialog,
// which may still be open when the browser goes away. Needs an X display (xvfb-run); skipped
// without one. The window manager atoms that a bare Xvfb lacks are interned by the desktop window
// test of this runner at load time.

#include "tests/editor/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace browser_test;

namespace
{
    struct BrowserWindow : public ::testing::Test
    {
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "no display (run under xvfb-run)";

            tree = std::make_unique<LibraryTree> (juce::StringArray { "Mine One", "Mine Two" });
            tree->library.setCurrentPreset (LibraryTree::folderA, 0);

            // The real dialogs: no fake here.
            controller = std::make_unique<PresetManagerController> (&provider, &tree->library, PMRevealButtonStyle::forEditor());
            auto& view = controller->view;
            view.setBounds (610, 45, 370, 335);
            provider.window.addAndMakeVisible (view.revealButton);
            view.revealButton.setBounds (977, 114, 239, 25);
            controller->refreshView();

            provider.window.addToDesktop (0);
            provider.window.setVisible (true);
            peer = provider.window.getPeer();
            ASSERT_NE (peer, nullptr);
            time = juce::Time::currentTimeMillis();
            deliverPendingMessages();
        }

        void TearDown() override
        {
            controller.reset();

            if (provider.window.isOnDesktop())
                provider.window.removeFromDesktop();

            deliverPendingMessages();
        }

        /** A click at a point of the window, as the window system delivers it. */
        void click (juce::Point<int> at)
        {
            const auto p = at.toFloat();
            const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 1.0f, 0.0f, time += 40);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, button, 1.0f, 0.0f, time += 40);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 1.0f, 0.0f, time += 40);
            deliverPendingMessages();
        }

        juce::Point<int> centreInWindow (juce::Component& c)
        {
            return provider.window.getLocalPoint (&c, c.getLocalBounds().getCentre());
        }

        std::unique_ptr<LibraryTree> tree;
        FakeProvider provider;
        std::unique_ptr<PresetManagerController> controller;
        juce::ComponentPeer* peer = nullptr;
        juce::int64 time = 0;
    };

    int numberOfDesktopWindows()
    {
        return juce::Desktop::getInstance().getNumComponents();
    }
}

TEST_F (BrowserWindow, OpensOverItsParentAndARowClickLoads)
{
    auto& view = controller->view;
    click (centreInWindow (view.revealButton));

    ASSERT_TRUE (view.isOpen());
    EXPECT_EQ (provider.window.getChildComponent (provider.window.getNumChildComponents() - 1), &view);
    EXPECT_EQ (provider.window.getChildComponent (provider.window.getNumChildComponents() - 2), &view.background);

    // The row "a3" of folder A, clicked where the window shows it.
    auto* row = view.presetList.getItem (2);
    ASSERT_NE (row, nullptr);
    click (centreInWindow (*row));

    ASSERT_EQ (provider.applied.size(), 1u);
    EXPECT_EQ (provider.applied[0], tree->payloadOf (LibraryTree::folderA, 2));
    EXPECT_EQ (tree->library.getCurrentPreset().name, "a3");
    EXPECT_EQ (view.revealButton.entry.name, "a3");

    // A press on the dimmed window outside the panel closes the browser; then the header's next
    // arrow, no longer covered, steps on to folder B.
    click ({ 100, 600 });
    EXPECT_FALSE (view.isOpen());

    click (centreInWindow (view.revealButton.nextButton));
    EXPECT_EQ (tree->library.getCurrentPreset().name, "b1");
    EXPECT_EQ (provider.applied.back(), tree->payloadOf (LibraryTree::folderB, 0));
}

TEST_F (BrowserWindow, TheImportDialogOpensAndTheBrowserCanGoAwayWhileItIsOpen)
{
    auto& view = controller->view;
    click (centreInWindow (view.revealButton));
    ASSERT_TRUE (view.isOpen());

    const int windowsBefore = numberOfDesktopWindows();
    click (centreInWindow (view.panel.importButton));

    // The dialog is up and the click has returned: nothing waits for it.
    for (int i = 0; i < 20 && numberOfDesktopWindows() == windowsBefore; ++i)
    {
        juce::Thread::sleep (10);
        deliverPendingMessages();
    }

    EXPECT_GT (numberOfDesktopWindows(), windowsBefore) << "the import dialog is shown";
    EXPECT_TRUE (view.isOpen());
    EXPECT_TRUE (provider.applied.empty());

    // The window closes with the dialog still open: the controller and its browser go first.
    controller.reset();
    deliverPendingMessages();

    EXPECT_EQ (numberOfDesktopWindows(), windowsBefore) << "the dialog went with the browser";
    EXPECT_EQ (provider.window.getNumChildComponents(), 0);
    EXPECT_TRUE (provider.applied.empty());
}
