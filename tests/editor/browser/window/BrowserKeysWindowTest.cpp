// Which part of the open preset browser holds the keyboard focus, and what the keys do there, in
// the whole editor in a real desktop window driven through the window's own event dispatch. Each
// state is reached by clicks as a user makes them: plain clicks, and clicks as under a
// click-to-focus window manager, which takes the focus from the window at each click and gives it
// back after it, the loss arriving before the press or just after it (played through the peer's
// own focus handlers). Needs an X display (xvfb-run); skipped without one.

#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/window/RealWindow.h"
#include "tests/processor/PresetTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace window_test;

namespace
{
    /** The navigation keys, in the order they are pressed in every state: Home, Down, Up,
        Page Down, Page Up, End. */
    const int navigationKeys[] { juce::KeyPress::homeKey,   juce::KeyPress::downKey,     juce::KeyPress::upKey,
                                 juce::KeyPress::pageDownKey, juce::KeyPress::pageUpKey, juce::KeyPress::endKey };

    enum class ClickStyle { plain, focusLostBeforeThePress, focusLostAfterThePress };

    struct BrowserKeys : public ::testing::TestWithParam<ClickStyle>
    {
        void SetUp() override
        {
            if (! hasDisplay())
                GTEST_SKIP() << "no display (run under xvfb-run)";

            // User folders: "Long" with 14 presets and eleven more with one each, so that both
            // columns scroll (13 folders with the root); the root has three presets with bins.
            const auto user = host.folders.userRoot();
            int seed = 0;
            const auto add = [&seed] (const juce::File& folder, const juce::String& name)
            {
                folder.createDirectory();
                presettest::writeFile (folder.getChildFile (name + ".pivrelpreset"),
                                       presettest::presetFile (presettest::presetForm (presettest::distinctPreset (++seed))));
            };

            for (int i = 1; i <= 14; ++i)
            {
                const auto number = juce::String (i).paddedLeft ('0', 2);
                add (user.getChildFile ("01_Long"), number + "_Tone " + number);
            }

            for (int i = 2; i <= 12; ++i)
                add (user.getChildFile (juce::String (i).paddedLeft ('0', 2) + "_Short " + juce::String (i)), "01_Only");

            for (auto* name : { "P1", "P2", "P3" })
                add (user, name);

            auto& library = host.processor->getPresetLibrary();
            library.rescan();
            ASSERT_EQ (library.getNumFolders(), 13);
            ASSERT_TRUE (library.setCurrentPreset (0, 0));

            host.open();
            window.content.addAndMakeVisible (*host.editor);
            ASSERT_TRUE (window.open (host.editor->getWidth(), host.editor->getHeight()));
            pump (50);
        }

        void TearDown() override
        {
            window.close();
        }

        PresetManagerView& view() { return host.editor->presetController.view; }

        /** A click, apart in time from any before it; under a window manager, with the window's
            loss of the focus and its late return. */
        void click (juce::Component& c, juce::Point<int> at)
        {
            window.wait (1000);
            const auto point = window.content.getLocalPoint (&c, at).toFloat();
            const auto style = GetParam();

            if (style == ClickStyle::focusLostBeforeThePress)
                window.peer->handleFocusLoss();

            window.mouse (point, {});
            window.mouse (point, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));

            if (style == ClickStyle::focusLostAfterThePress)
                window.peer->handleFocusLoss();

            window.mouse (point, {});

            if (style != ClickStyle::plain)
                window.peer->handleFocusGain();

            deliverPendingMessages();
        }

        void click (juce::Component& c)   { click (c, c.getLocalBounds().getCentre()); }

        void press (int keyCode)
        {
            window.key (juce::KeyPress (keyCode));
            deliverPendingMessages();
        }

        void type (const juce::String& text)
        {
            for (auto c : text)
                window.key (juce::KeyPress (0, {}, c));

            deliverPendingMessages();
        }

        std::string focused()
        {
            auto* f = juce::Component::getCurrentlyFocusedComponent();

            if (f == nullptr)                         return "nothing";
            if (f == &view().folderScroller)          return "folder column";
            if (f == &view().presetScroller)          return "preset column";
            if (f == &view().saveAsOverlay.nameInput) return "name field";
            return typeid (*f).name();
        }

        /** Types a name, then presses each navigation key; gives the scroll position of both
            columns after each key and the text of the save-as field while it is shown. */
        std::string whatTheKeysDo()
        {
            type ("MyTest");
            std::string folders = "folders", presets = "presets";

            for (const auto key : navigationKeys)
            {
                press (key);
                folders += " " + std::to_string (view().folderScroller.getViewPositionY());
                presets += " " + std::to_string (view().presetScroller.getViewPositionY());
            }

            const auto& form = view().saveAsOverlay;
            return folders + ", " + presets + (form.isShowing() ? ", field \"" + form.nameInput.getText().toStdString() + "\"" : "");
        }

        editor_test::EditorFixture host;   // a real processor in temporary data folders
        RealWindow window;
    };
}

TEST_P (BrowserKeys, TheColumnPressedLastScrollsAndTheNameFieldTypesOnlyOnceClicked)
{
    auto& v = view();
    const auto row = [] (PMList& list, int position) -> juce::Component& { return *list.getItem (position); };

    struct State
    {
        const char* name;
        std::function<void()> reach;   ///< from the state before
        const char* focus;
        const char* keys;              ///< whatTheKeysDo
    };

    // Long lists "Long" (14 presets: scrolls by 92 px at most) and the 13 folders (68 px).
    const State states[] {
        { "the browser just opened", [&] { click (v.revealButton); },
          "nothing", "folders 0 0 0 0 0 0, presets 0 0 0 0 0 0" },
        { "after a click on the folder row already selected", [&] { click (row (v.folderList, 0)); },
          "folder column", "folders 0 16 0 68 0 68, presets 0 0 0 0 0 0" },
        { "after a click on a preset row, which loads it", [&] { click (row (v.presetList, 1)); },
          "preset column", "folders 68 68 68 68 68 68, presets 0 16 0 92 0 92" },
        { "after a click on the folder column's scrollbar thumb", [&]
          {
              auto& bar = v.folderScroller.getVerticalScrollBar();
              click (bar, { bar.getWidth() / 2, bar.getHeight() - 20 });
          },
          "folder column", "folders 0 16 0 68 0 68, presets 92 92 92 92 92 92" },
        { "with the save-as form open", [&] { click (v.panel.saveAsButton); },
          "nothing", "folders 68 68 68 68 68 68, presets 92 92 92 92 92 92, field \"Tone 02\"" },
        { "after a click into the name field", [&] { click (v.saveAsOverlay.nameInput); },
          "name field", "folders 68 68 68 68 68 68, presets 92 92 92 92 92 92, field \"MyTest\"" },
        { "after a second click into the field, at its start: the caret goes there",
          [&] { click (v.saveAsOverlay.nameInput, { 2, 12 }); },
          "name field", "folders 68 68 68 68 68 68, presets 92 92 92 92 92 92, field \"MyTestMyTest\"" },
        { "after the form's Cancel", [&] { click (v.saveAsOverlay.cancelButton); },
          "nothing", "folders 68 68 68 68 68 68, presets 92 92 92 92 92 92" },
        { "after a click on the root folder's row, in sight since End", [&] { click (row (v.folderList, 12)); },
          "folder column", "folders 0 16 0 68 0 68, presets 0 0 0 0 0 0" },
        { "with the delete question open, asked from the row just clicked",
          [&] { click (row (v.presetList, 0)); click (v.presetList.getItem (0)->deleteButton); },
          "nothing", "folders 68 68 68 68 68 68, presets 0 0 0 0 0 0" },
        { "after the question's Cancel", [&] { click (v.dialogue.cancelButton); },
          "nothing", "folders 68 68 68 68 68 68, presets 0 0 0 0 0 0" },
        { "with the browser closed", [&] { click (*host.editor, { 5, 700 }); },
          "nothing", "folders 68 68 68 68 68 68, presets 0 0 0 0 0 0" },
    };

    for (const auto& state : states)
    {
        SCOPED_TRACE (state.name);
        state.reach();
        EXPECT_EQ (focused(), state.focus);
        EXPECT_EQ (whatTheKeysDo(), state.keys);
    }
}

namespace
{
    std::string nameOf (const ::testing::TestParamInfo<ClickStyle>& style)
    {
        switch (style.param)
        {
            case ClickStyle::plain:                   return "WithPlainClicks";
            case ClickStyle::focusLostBeforeThePress: return "FocusLostBeforeEachPress";
            case ClickStyle::focusLostAfterThePress:  return "FocusLostAfterEachPress";
        }

        return {};
    }
}

INSTANTIATE_TEST_SUITE_P (ClickStyles, BrowserKeys,
                          ::testing::Values (ClickStyle::plain, ClickStyle::focusLostBeforeThePress, ClickStyle::focusLostAfterThePress),
                          nameOf);
