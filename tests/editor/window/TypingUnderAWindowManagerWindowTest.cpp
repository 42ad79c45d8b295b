// Typing into the whole editor in a real desktop window while a window manager moves the X focus
// on every click: click-to-focus managers give the focus to the host's top-level window at each
// press, and the plug-in's window takes it back. The window therefore loses its focus just before
// each click and gets it back, late, just after it; both are played here through the peer's own
// focus handlers, which the X focus events call. Needs an X display (run the runner under
// xvfb-run); skipped without one.

#include "editor/PivrelAudioProcessorEditor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/window/RealWindow.h"

#include <gtest/gtest.h>

namespace
{
    /** Points of the large layout, in the window's own units: the middle of each control. */
    namespace At
    {
        const juce::Point<float> timeBox { 1057.0f, 207.0f }, feedbackBox { 1057.0f, 304.0f };
        const juce::Point<float> presetName { 1096.0f, 126.0f }, saveAsButton { 730.0f, 77.0f };
        const juce::Point<float> nameField { 795.0f, 215.0f };

        /** Empty places that take no input: beside the maker's logo, and on the product logo. */
        const juce::Point<float> elsewhere[] { { 1000.0f, 700.0f }, { 1100.0f, 40.0f } };
    }

    struct EditorUnderAWindowManager : public ::testing::Test
    {
        void SetUp() override
        {
            if (! window_test::hasDisplay())
                GTEST_SKIP() << "no display (run under xvfb-run)";

            host.setHostValue (DelayParameter::sync, 0.0f);   // times in milliseconds
            host.open();
            window.content.addAndMakeVisible (*host.editor);
            ASSERT_TRUE (window.open (host.editor->getWidth(), host.editor->getHeight()));
            window_test::pump (100);
        }

        void TearDown() override
        {
            window.close();
        }

        /** A click as it arrives under a click-to-focus window manager: the focus leaves the
            window, the click is handled, then the focus comes back. */
        void click (juce::Point<float> at)
        {
            window.wait (1000);   // apart from any click before: no double-click
            window.peer->handleFocusLoss();
            window.click (at);
            window.peer->handleFocusGain();
            window_test::deliverPendingMessages();
        }

        void type (const juce::String& text)
        {
            for (auto c : text)
                window.key (juce::KeyPress (0, {}, c));
        }

        void typeKey (int keyCode, juce::ModifierKeys mods = {})
        {
            window.key (juce::KeyPress (keyCode, mods, 0));
            window_test::deliverPendingMessages();
        }

        /** Clicks a slider's text box and types a value, committed with Return. */
        void typeIntoBox (juce::Point<float> box, const juce::String& value)
        {
            click (box);
            type (value);
            typeKey (juce::KeyPress::returnKey);
        }

        /** Opens the browser and its save-as form, and saves the current sound under a name typed
            over the one the field offers; Return saves. */
        void saveAs (const juce::String& name)
        {
            click (At::presetName);
            click (At::saveAsButton);
            click (At::nameField);
            typeKey ('a', juce::ModifierKeys::commandModifier);
            type (name);
            typeKey (juce::KeyPress::returnKey);
        }

        juce::Component* focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

        editor_test::EditorFixture host;   // a real processor in temporary data folders
        window_test::RealWindow window;
    };
}

TEST_F (EditorUnderAWindowManager, TypedValuesAndNamesArriveEachTimeAfterClicksElsewhere)
{
    struct Round { const char* time; const char* feedback; const char* name; };
    const Round rounds[] { { "250", "75", "First" }, { "1000", "150", "Second" }, { "40", "5", "Third" } };

    for (const auto& round : rounds)
    {
        SCOPED_TRACE (round.name);

        for (const auto& place : At::elsewhere)
            click (place);

        typeIntoBox (At::timeBox, round.time);
        EXPECT_FLOAT_EQ (host.hostValue (DelayParameter::time), juce::String (round.time).getFloatValue() / 4000.0f);

        click (At::elsewhere[0]);
        typeIntoBox (At::feedbackBox, round.feedback);
        EXPECT_FLOAT_EQ (host.hostValue (DelayParameter::feedback), juce::String (round.feedback).getFloatValue() / 200.0f);

        click (At::elsewhere[1]);
        saveAs (round.name);
        EXPECT_TRUE (host.folders.userRoot().getChildFile (juce::String (round.name) + ".pivrelpreset").existsAsFile());
    }
}

TEST_F (EditorUnderAWindowManager, TheFocusComesBackToTheTextEditorTheUserClicked)
{
    // A click on a place that takes no input, then on the feedback box: the late return of the
    // focus must leave it in the box's editor, whatever the window held before.
    click (At::elsewhere[0]);
    click (At::feedbackBox);

    auto* editor = dynamic_cast<juce::TextEditor*> (focused());
    ASSERT_NE (editor, nullptr) << "focused: " << (focused() != nullptr ? typeid (*focused()).name() : "nothing");
    EXPECT_TRUE (host.editor->feedbackSlider.isParentOf (editor));

    // And on the way to the name field, through the header and the browser's buttons.
    typeKey (juce::KeyPress::escapeKey);
    click (At::presetName);
    click (At::saveAsButton);
    click (At::nameField);
    EXPECT_EQ (focused(), &host.editor->presetController.view.saveAsOverlay.nameInput);
}
