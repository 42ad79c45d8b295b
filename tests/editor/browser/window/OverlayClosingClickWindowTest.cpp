// Clicks and keys that close one of the browser's overlays, in a real desktop window driven
// through the window's own event dispatch, so that the framework counts the presses of a double
// click as it does for a user: the second press of a double click on an overlay's button comes when
// the overlay is gone, and goes to whatever the window shows under the pointer then, which for
// every such button is a row of the preset column. Only that rest of the closing click may be
// lost. Needs an X display (xvfb-run); skipped without one.

#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/editor/window/RealWindow.h"

#include <gtest/gtest.h>

#include <functional>

using namespace browser_test;
using namespace window_test;

namespace
{
    /** The browser in a window, listing the root user folder's presets (P1 to P8 unless given)
        while the current preset is a factory one, so that any row click loads. */
    struct BrowserOnUserPresets
    {
        explicit BrowserOnUserPresets (juce::StringArray userPresets = { "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8" })
            : tree (userPresets)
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

        ~BrowserOnUserPresets()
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

        /** The names of the root user presets applied to the plug-in so far, in order; "(other)"
            for anything else applied. */
        juce::StringArray loaded()
        {
            juce::StringArray names;
            const auto presets = tree.library.getFolder (LibraryTree::folderRoot)->presets;

            for (const auto& payload : browser->provider.applied)
            {
                juce::String name ("(other)");

                for (const auto& entry : presets)
                    if (tree.seeds.count (entry.filePath) != 0 && tree.payloadOf (juce::File (entry.filePath)) == payload)
                        name = entry.name;

                names.add (name);
            }

            return names;
        }

        LibraryTree tree;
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
        std::function<void (BrowserOnUserPresets&)> open;
        std::function<PMSimpleButton& (PresetManagerView&)> closingButton;
        const char* userPresetsAfter;
        const char* currentPresetAfter;   ///< the one saved, or the factory preset that ran before
    };

    const auto askToDeleteP1 = [] (BrowserOnUserPresets& b) { b.click (b.view().presetList.getItem (0)->deleteButton); };
    const auto saveAs = [] (const char* name) { return [name] (BrowserOnUserPresets& b) { b.saveAsWithName (name); }; };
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
        BrowserOnUserPresets b;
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
        EXPECT_FALSE (b.view().presetScroller.getWantsKeyboardFocus()) << "the second press reached the column";
    }

    // What stays as it was: a double click on a row where no overlay closed loads it, once, and one
    // that goes on from a row to the next loads both.
    BrowserOnUserPresets b;
    ASSERT_TRUE (b.opened);

    b.doubleClick (*b.view().presetList.getItem (1));
    EXPECT_EQ (b.loaded().joinIntoString (" "), "P2");

    b.window.wait (1000);
    const auto lowEdgeOfP3 = b.window.content.getLocalPoint (&b.view().presetList, juce::Point<float> (40.0f, 70.0f));
    b.window.click (lowEdgeOfP3);
    b.window.click (lowEdgeOfP3 + juce::Point<float> (0.0f, 5.0f));
    EXPECT_EQ (b.loaded().joinIntoString (" "), "P2 P3 P4");
}

TEST (OverlayClosingClick, NothingButTheRestOfTheClosingClickIsLost)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";

    using Fixture = BrowserOnUserPresets;

    struct Case
    {
        const char* what;
        /** Closes an overlay; gives the spot of the last press. */
        std::function<juce::Point<float> (Fixture&)> close;
        /** Acts at that spot; gives the rows that its clicks must load. */
        std::function<juce::StringArray (Fixture&, juce::Point<float>)> then;
        bool scrolls = false;
    };

    // Types a name into the save-as form and closes it with a key: Escape cancels, Return saves.
    const auto keyInTheSaveAsForm = [] (int keyCode, const char* name)
    {
        return [keyCode, name] (Fixture& b)
        {
            b.saveAsWithName (name);
            const auto spot = b.centreOf (b.view().saveAsOverlay.nameInput);
            b.window.key (juce::KeyPress (keyCode));
            deliverPendingMessages();   // the field reports the key through the message loop
            return spot;
        };
    };

    const auto clickOnCancelOfTheDeleteQuestion = [] (Fixture& b)
    {
        b.click (b.view().presetList.getItem (0)->deleteButton);
        const auto spot = b.centreOf (b.view().dialogue.cancelButton);
        b.click (b.view().dialogue.cancelButton);
        return spot;
    };

    const auto doubleClickOnCancelOfTheSaveAsForm = [] (Fixture& b)
    {
        b.saveAsWithName ("Unsaved");
        const auto spot = b.centreOf (b.view().saveAsOverlay.cancelButton);
        b.doubleClick (b.view().saveAsOverlay.cancelButton);
        return spot;
    };

    /** A click right away, within the double-click time of the last press. */
    const auto clickAtOnce = [] (Fixture& b, juce::Point<float> spot)
    {
        b.window.click (spot);
        return juce::StringArray { b.rowAt (spot) };
    };

    const auto clicksAfterTheDoubleClickTime = [] (Fixture& b, juce::Point<float> spot)
    {
        juce::StringArray rows;

        for (int i = 0; i < 3; ++i)
        {
            b.window.wait (1000);
            b.window.click (spot);
            rows.add (b.rowAt (spot));
            b.view().refreshCurrentPreset();   // no row selected, as after an import
        }

        return rows;
    };

    const Case cases[] {
        { "Escape closes the save-as form, then a click where the name field was", keyInTheSaveAsForm (juce::KeyPress::escapeKey, "Unsaved"), clickAtOnce },
        { "Return saves, then a click where the name field was", keyInTheSaveAsForm (juce::KeyPress::returnKey, "Fresh"), clickAtOnce },
        { "a click on Cancel closes the question, then clicks at its spot, each after the double-click time",
          clickOnCancelOfTheDeleteQuestion, clicksAfterTheDoubleClickTime },
        { "a double click on Cancel of the save-as form, then clicks at its spot after the double-click time",
          doubleClickOnCancelOfTheSaveAsForm, clicksAfterTheDoubleClickTime },
        { "a right click right after the closing click, which is no part of it", clickOnCancelOfTheDeleteQuestion,
          [] (Fixture& b, juce::Point<float> spot)
          {
              b.window.mouse (spot, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
              b.window.mouse (spot, {});
              deliverPendingMessages();
              return juce::StringArray { b.rowAt (spot) };
          } },
        { "the wheel right after the closing click", clickOnCancelOfTheDeleteQuestion,
          [] (Fixture& b, juce::Point<float> spot)
          {
              b.window.wheel (spot, -0.5f);
              deliverPendingMessages();
              return juce::StringArray();
          }, true },
        { "the second and third press of a slow triple click on Cancel, the third after the double-click time of the first",
          clickOnCancelOfTheDeleteQuestion,
          [] (Fixture& b, juce::Point<float> spot)
          {
              for (int i = 0; i < 2; ++i)
              {
                  b.window.wait (200);
                  b.window.click (spot);
              }

              return juce::StringArray();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Fixture b ({ "P01", "P02", "P03", "P04", "P05", "P06", "P07", "P08", "P09", "P10", "P11", "P12", "P13", "P14" });
        ASSERT_TRUE (b.opened);
        ASSERT_TRUE (b.view().presetScroller.getVerticalScrollBar().isVisible()) << "the column scrolls";

        const auto spot = c.close (b);
        ASSERT_FALSE (b.view().dialogue.isShowing() || b.view().saveAsOverlay.isShowing());
        ASSERT_NE (b.rowAt (spot), "(none)") << "a row lies under the spot";
        const auto mustLoad = c.then (b, spot);

        EXPECT_EQ (b.loaded().joinIntoString (" "), mustLoad.joinIntoString (" "));
        EXPECT_EQ (b.view().presetScroller.getViewPositionY() > 0, c.scrolls);
    }
}
