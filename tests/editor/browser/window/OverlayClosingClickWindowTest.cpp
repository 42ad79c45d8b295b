// A double click on a button that closes one of the browser's overlays, in a real desktop window
// driven through the window's own event dispatch: the second press of the double click comes when
// the overlay is gone, and goes to whatever the window shows under the pointer then, which for
// every such button is a row of the preset column. Needs an X display (xvfb-run); skipped without
// one.

#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/editor/window/RealWindow.h"

#include <gtest/gtest.h>

#include <functional>

using namespace browser_test;
using namespace window_test;

namespace
{
    /** The browser in a window, listing the root user folder's presets P1 to P8 while the current
        preset is a factory one, so that any row click loads. */
    struct BrowserOnEightUserPresets
    {
        BrowserOnEightUserPresets()
        {
            tree.library.setCurrentPreset (LibraryTree::folderA, 0);
            browser = std::make_unique<Browser> (tree);
            window.content.addAndMakeVisible (browser->provider.window);
            opened = window.open (browser->provider.window.getWidth(), browser->provider.window.getHeight());

            if (opened)
            {
                deliverPendingMessages();
                click (view().revealButton);
                click (*view().folderList.getItem (LibraryTree::folderRoot));
            }
        }

        ~BrowserOnEightUserPresets()
        {
            browser.reset();
            window.close();
            deliverPendingMessages();
        }

        PresetManagerView& view() { return browser->view(); }

        juce::Point<float> centreOf (juce::Component& c)
        {
            return window.content.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        }

        /** A single click, apart in time from any click before it. */
        void click (juce::Component& c)
        {
            window.wait (1000);
            window.click (centreOf (c));
        }

        void doubleClick (juce::Component& c)
        {
            window.wait (1000);
            const auto at = centreOf (c);
            window.click (at);
            window.click (at);
        }

        void type (const juce::String& text)
        {
            for (auto c : text)
                window.key (juce::KeyPress (0, {}, c));

            deliverPendingMessages();
        }

        /** Opens the save-as form and puts a name into its field as a user does. */
        void saveAsWithName (const juce::String& name)
        {
            click (view().panel.saveAsButton);
            click (view().saveAsOverlay.nameInput);
            window.key (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
            type (name);
        }

        /** The name of the preset row at a point of the window. */
        juce::String rowAt (juce::Point<float> inWindow)
        {
            auto& list = view().presetList;
            auto* row = list.getItem ((int) list.getLocalPoint (&window.content, inWindow).y / PMList::rowHeight);
            return row != nullptr ? row->name : juce::String ("(none)");
        }

        LibraryTree tree { { "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8" } };
        std::unique_ptr<Browser> browser;
        RealWindow window;
        bool opened = false;
    };
}

TEST (OverlayClosingClick, TheRestOfADoubleClickOnAnOverlaysButtonReachesNothingUnderIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";

    struct Case
    {
        const char* button;
        std::function<void (BrowserOnEightUserPresets&)> open;
        std::function<PMSimpleButton& (PresetManagerView&)> closingButton;
        const char* userPresetsAfter;
        const char* currentPresetAfter;   ///< the one saved, or the factory preset that ran before
    };

    const auto askToDeleteP1 = [] (BrowserOnEightUserPresets& b) { b.click (b.view().presetList.getItem (0)->deleteButton); };
    const auto saveAs = [] (const char* name) { return [name] (BrowserOnEightUserPresets& b) { b.saveAsWithName (name); }; };
    using Button = PMSimpleButton&;

    const Case cases[] {
        { "Delete", askToDeleteP1, [] (PresetManagerView& v) -> Button { return v.dialogue.confirmButton; },
          "P2 P3 P4 P5 P6 P7 P8", "a1" },
        { "Cancel of the delete question", askToDeleteP1, [] (PresetManagerView& v) -> Button { return v.dialogue.cancelButton; },
          "P1 P2 P3 P4 P5 P6 P7 P8", "a1" },
        { "Save", saveAs ("Fresh"), [] (PresetManagerView& v) -> Button { return v.saveAsOverlay.saveButton; },
          "Fresh P1 P2 P3 P4 P5 P6 P7 P8", "Fresh" },
        { "Overwrite", saveAs ("P3"), [] (PresetManagerView& v) -> Button { return v.saveAsOverlay.overwriteButton; },
          "P1 P2 P3 P4 P5 P6 P7 P8", "P3" },
        { "Cancel of the save-as form", saveAs ("Unsaved"), [] (PresetManagerView& v) -> Button { return v.saveAsOverlay.cancelButton; },
          "P1 P2 P3 P4 P5 P6 P7 P8", "a1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        BrowserOnEightUserPresets b;
        ASSERT_TRUE (b.opened);
        ASSERT_EQ (b.browser->presetColumn(), "P1 P2 P3 P4 P5 P6 P7 P8");

        c.open (b);
        auto& button = c.closingButton (b.view());
        ASSERT_TRUE (button.isShowing()) << "the overlay offers the button";

        b.doubleClick (button);

        EXPECT_FALSE (b.view().dialogue.isShowing() || b.view().saveAsOverlay.isShowing()) << "the first click closed it";
        EXPECT_EQ (b.browser->presetColumn().removeCharacters ("[]"), c.userPresetsAfter);
        EXPECT_TRUE (b.browser->provider.applied.empty()) << "the second press loaded a row";
        EXPECT_EQ (b.tree.library.getCurrentPreset().name, c.currentPresetAfter);
    }

    // What stays as it was: a double click on a row where no overlay closed loads it, once; and
    // after an overlay closed, a click on the same spot once a double click can no longer go on.
    BrowserOnEightUserPresets b;
    ASSERT_TRUE (b.opened);
    auto& provider = b.browser->provider;

    b.doubleClick (*b.view().presetList.getItem (1));
    ASSERT_EQ (provider.applied.size(), 1u);
    EXPECT_EQ (provider.applied.back(), b.tree.payloadOf (LibraryTree::folderRoot, 1));

    b.click (b.view().presetList.getItem (0)->deleteButton);
    auto& cancel = b.view().dialogue.cancelButton;
    const auto spot = b.centreOf (cancel);
    const auto rowThere = b.rowAt (spot);
    b.click (cancel);
    ASSERT_FALSE (b.view().dialogue.isShowing());

    ASSERT_TRUE (pumpUntil ([&] { return ! b.view().closingClickCatcher.isCatching(); }, 5000))
        << "the catch ends once a double click can no longer go on";
    b.window.wait (1000);
    b.window.click (spot);

    ASSERT_EQ (provider.applied.size(), 2u);
    EXPECT_EQ (b.tree.library.getCurrentPreset().name, rowThere);
}
