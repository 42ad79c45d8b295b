// A press held in the whole editor while its window goes away, in a real desktop window driven
// through the peer's own event dispatch: the host deletes the editor (taking it out of its window
// first, as the plug-in wrapper does), or hides the window and shows the same editor again. The
// release then goes to some other window and never arrives. Each kind of control is held in turn:
// the close must end a slider's or knob's gesture once and do nothing that a release would do
// (also with the server's pointer resting on the control, and when the press was the second of a
// double-click: it is no click, completes no double-click and opens no text editor), and the next
// press must start a gesture of its own on the control under it. Needs an X display
// (run the runner under xvfb-run); skipped without one.

#include "editor/PivrelAudioProcessorEditor.h"
#include "platform/PointerButtons.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/window/RealWindow.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{
    using Editor = PivrelAudioProcessorEditor;
    constexpr auto leftButton = juce::ModifierKeys::leftButtonModifier;

    /** A point of a control, in the editor's units: the middle, or a point given in the control's
        own units. */
    juce::Point<float> pointOf (Editor& editor, juce::Component& c, std::optional<juce::Point<int>> local = {})
    {
        return editor.getLocalPoint (&c, local.value_or (c.getLocalBounds().getCentre())).toFloat();
    }

    /** A point on a slider's track, below its text box. */
    juce::Point<float> trackOf (Editor& editor, juce::Slider& s)
    {
        return pointOf (editor, s, juce::Point<int> (s.getWidth() / 2, s.getHeight() - 16));
    }

    /** A slider's text box. */
    juce::Label& textBoxOf (juce::Slider& s)
    {
        for (auto* child : s.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        throw std::logic_error ("the slider shows no text box");
    }

    /** True while any label inside the component has its text editor open. */
    bool anyLabelIsBeingEdited (juce::Component& root)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&root); label != nullptr && label->isBeingEdited())
            return true;

        for (auto* child : root.getChildren())
            if (anyLabelIsBeingEdited (*child))
                return true;

        return false;
    }

    /** One kind of control held while the window goes: where the press lands and how far it is
        dragged, and what the host must hear at the close (a gesture ended, or nothing). With the
        server's pointer left resting on the control, the framework's own checks of whether the
        pointer is still over it see it there; the press may also be the second of a double-click. */
    struct HeldControl
    {
        const char* name;
        std::function<juce::Point<float> (Editor&)> pressPoint;
        juce::Point<float> drag;
        bool compactLayout;
        std::string heardAtTheClose;
        bool opensAMenu = false;
        bool pointerRestsOnIt = false;
        bool secondPressOfADoubleClick = false;
    };

    const auto slotSwitchEnd = "end " + std::to_string (PivrelWindowInterface::slotParameterIndex (0, 0, 6));

    const HeldControl heldControls[] {
        { "delay time slider", [] (Editor& e) { return trackOf (e, e.timeSlider); }, { 30.0f, 0.0f }, false, "end 0" },
        { "master mix knob", [] (Editor& e) { return pointOf (e, e.masterMixKnob); }, { 0.0f, -20.0f }, false, "end 9" },
        { "freeze box", [] (Editor& e) { return pointOf (e, e.freezeBox); }, {}, false, "end 3" },
        { "slot on/off switch", [] (Editor& e) { return pointOf (e, e.rackViews[0]->getSlot (0)->getOnOffSwitch()); }, {}, false, slotSwitchEnd },
        { "layout toggle", [] (Editor& e) { return pointOf (e, e.layoutToggle); }, {}, false, "" },
        { "mix lock toggle", [] (Editor& e) { return pointOf (e, e.mixLockToggle); }, {}, false, "" },
        { "row stepper", [] (Editor& e) { return pointOf (e, *e.rowStepper.downButton); }, {}, true, "" },
        { "unit selector", [] (Editor& e) { return pointOf (e, e.rackViews[0]->getSlot (0)->getUnitSelector()); }, {}, false, "", true },
        { "rack slot drag", [] (Editor& e) { return pointOf (e, *e.rackViews[0], juce::Point<int> (100, 120)); }, { 260.0f, 0.0f }, false, "" },
        { "delay time text box, pointer on it", [] (Editor& e) { return pointOf (e, textBoxOf (e.timeSlider)); }, {}, false, "", false, true },
        { "freeze box, pointer on it", [] (Editor& e) { return pointOf (e, e.freezeBox); }, {}, false, "end 3", false, true },
        { "layout toggle, pointer on it", [] (Editor& e) { return pointOf (e, e.layoutToggle); }, {}, false, "", false, true },
        { "feedback slider, second press of a double-click", [] (Editor& e) { return trackOf (e, e.feedbackSlider); }, {}, false, "end 2", false, true, true },
        { "master mix knob, second press of a double-click", [] (Editor& e) { return pointOf (e, e.masterMixKnob); }, {}, false, "end 9", false, true, true },
    };

    enum class Close { editorDeleted, windowHidden };

    struct CutOffPressWindow : public ::testing::Test
    {
        void SetUp() override
        {
            if (! window_test::hasDisplay())
                GTEST_SKIP() << "no display (run under xvfb-run)";
        }

        void TearDown() override
        {
            // The last release was one of the test's own, which the process's modifier keys do
            // not follow.
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
            juce::PopupMenu::dismissAllActiveMenus();
            window_test::pump (20);

            if (host != nullptr && host->editor != nullptr)
                window.content.removeChildComponent (host->editor.get());

            window.close();
        }

        /** A fresh processor and window; slot 0 of the first row holds a unit (its switch shows). */
        void open (bool compact)
        {
            host = std::make_unique<editor_test::EditorFixture>();
            host->processor->setLayoutMode (compact ? 1 : 0);
            host->processor->requestSlotUnitType (0, 0, FXUnitType::delay);
            host->open();
            host->poll();
            window.content.addAndMakeVisible (*host->editor);
            ASSERT_TRUE (window.open (host->editor->getWidth(), host->editor->getHeight()));

            settle();
        }

        /** The server's own pointer goes to the screen's far corner, beside the window, so that
            its crossing and motion events (no button held) do not mix with the test's. Without a
            window manager nothing hands the window the focus; a popup menu closes itself while no
            window of the process has it. */
        void settle()
        {
            juce::Desktop::setMousePosition (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getBottomRight() - juce::Point<int> (2, 2));
            handOverQueuedWindowEvents();
            window.peer->grabFocus();
            window_test::pump (50);
        }

        /** Everything the processor holds that a control may change. */
        std::string stateOfTheProcessor() const
        {
            auto& p = *host->processor;
            juce::String s;

            for (auto* parameter : p.getParameters())
                s << parameter->getValue() << " ";

            s << "| layout " << p.getLayoutMode() << " row " << p.getShownRackRow() << " lock " << p.getMixLock() << " units";

            for (int slot = 0; slot < PivrelWindowInterface::numSlotsPerRack; ++slot)
                s << " " << p.getRequestedSlotUnitType (0, slot);

            return s.toStdString();
        }

        void press (juce::Point<float> at, juce::Point<float> drag, bool pointerRestsOnIt = false, bool secondOfADoubleClick = false)
        {
            // The server's pointer is put there before the press, and its motion handled: it
            // moving during the press would end the press. (The framework waits for the motion
            // on the connection, which takes it into the queue, where nothing wakes the loop; so
            // also in settle().)
            if (pointerRestsOnIt)
            {
                juce::Desktop::setMousePosition (host->editor->localPointToGlobal (at).roundToInt());
                handOverQueuedWindowEvents();
                window_test::pump (50);
            }

            window.wait (1000);

            if (secondOfADoubleClick)
            {
                window.mouse (at, {});
                window.mouse (at, leftButton);
                window.mouse (at, {});
            }

            window.mouse (at, {});

            // As the window system's own press does: the process's modifier keys hold the button,
            // so that the framework takes the pointer's crossings of the window for no release.
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (leftButton);
            window.mouse (at, leftButton);
            window.mouse (at + drag * 0.5f, leftButton);
            window.mouse (at + drag, leftButton);
            window_test::pump (30);
        }

        void close (Close how)
        {
            if (how == Close::editorDeleted)
            {
                window.content.removeChildComponent (host->editor.get());
                host->editor.reset();
            }
            else
            {
                window.content.setVisible (false);
                host->poll();
            }

            window_test::pump (30);
        }

        void reopen (Close how)
        {
            if (how == Close::editorDeleted)
            {
                host->editor = host->openEditor();
                window.content.addAndMakeVisible (*host->editor);
            }
            else
            {
                window.content.setVisible (true);
            }

            settle();
        }

        /** What the host heard since its log was last cleared is one drag of FEEDBACK, a gesture
            of its own that raised it from the given value, and nothing else. */
        void expectTheFeedbackDragAlone (float feedbackBefore)
        {
            const auto& heard = host->log->entries;
            ASSERT_GE (heard.size(), 3u) << host->log->joined();
            EXPECT_EQ (heard.front(), "begin 2") << host->log->joined();
            EXPECT_EQ (heard.back(), "end 2") << host->log->joined();

            for (const auto& entry : heard)
                EXPECT_TRUE (entry == "begin 2" || entry == "end 2" || entry.rfind ("value 2 ", 0) == 0)
                    << "only the feedback slider moves: " << host->log->joined();

            EXPECT_GT (host->hostValue (DelayParameter::feedback), feedbackBefore);
        }

        std::unique_ptr<editor_test::EditorFixture> host;
        window_test::RealWindow window;
    };
}

TEST_F (CutOffPressWindow, aPressCutOffByTheCloseDoesNothingAReleaseWouldAndTheNextPressStartsAfresh)
{
    for (const auto how : { Close::editorDeleted, Close::windowHidden })
    {
        for (const auto& held : heldControls)
        {
            SCOPED_TRACE (juce::String (held.name) + (how == Close::editorDeleted ? ", editor deleted" : ", window hidden"));
            ASSERT_NO_FATAL_FAILURE (open (held.compactLayout));

            press (held.pressPoint (*host->editor), held.drag, held.pointerRestsOnIt, held.secondPressOfADoubleClick);

            if (held.opensAMenu)
            {
                ASSERT_TRUE (window_test::pumpUntil ([] { return window_test::findMenuWindow() != nullptr; })) << "the menu did not open";
            }

            const auto before = stateOfTheProcessor();
            host->log->entries.clear();

            close (how);

            EXPECT_EQ (host->log->joined(), held.heardAtTheClose);
            EXPECT_EQ (stateOfTheProcessor(), before) << "nothing acts, no value moves";
            EXPECT_EQ (window_test::findMenuWindow(), nullptr) << "no menu stays open";

            if (host->editor != nullptr)
            {
                EXPECT_FALSE (anyLabelIsBeingEdited (*host->editor)) << "no text editor opens";
            }

            reopen (how);
            host->log->entries.clear();

            auto& feedback = host->editor->feedbackSlider;
            const auto feedbackBefore = host->hostValue (DelayParameter::feedback);
            const auto at = trackOf (*host->editor, feedback);
            press (at, { 20.0f, 0.0f });
            window.mouse (at + juce::Point<float> (20.0f, 0.0f), {});

            expectTheFeedbackDragAlone (feedbackBefore);

            TearDown();
        }
    }
}

// A press by hand, and what waits on the plug-in's connection to the X server when the poll next
// asks, the server holding no button by then: the press's own release, which has reached the
// connection but not yet the control; or nothing of it, as the host unmapped the window while the
// button came up elsewhere and mapped it again, and the pointer came back over the window. A wheel
// notch made there meanwhile (a press and a release of button 5) waits too, but it is no release
// of the press. The poll hands a waiting release over, and the click acts as any click does; a
// lost one it makes up for, ending the drag's gesture once before anything that waits is handled.
// Either way the next drag by hand is a drag of its own.
TEST_F (CutOffPressWindow, whatWaitsWhenThePollAsksTellsAReleaseByHandFromALostOne)
{
    window_test::FakePointer hand;

    if (! hand.isAvailable())
        GTEST_SKIP() << "no display with the XTest extension (run under xvfb-run)";

    struct Case
    {
        const char* name;
        std::function<juce::Point<float> (Editor&)> pressPoint;
        int drag;              ///< pixels to the right while the button is held
        bool releaseLost;
        bool notchWaits;
        int parameter;         ///< the control's parameter
        std::string heardAtThePoll;
    };

    const Case cases[] {
        { "the release waits", [] (Editor& e) { return pointOf (e, e.freezeBox); }, 0, false, false, 3, "value 3 1.0000, end 3" },
        { "the release was lost", [] (Editor& e) { return trackOf (e, e.timeSlider); }, 60, true, false, 0, "end 0" },
        { "the release was lost, a wheel notch waits", [] (Editor& e) { return trackOf (e, e.timeSlider); }, 60, true, true, 0, "end 0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NO_FATAL_FAILURE (open (false));
        auto& editor = *host->editor;
        const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
        const auto onScreen = [&editor] (juce::Point<float> p) { return editor.localPointToGlobal (p).roundToInt(); };
        const auto at = onScreen (c.pressPoint (editor));

        hand.moveTo (at);
        window_test::pump (60);
        host->log->entries.clear();

        // However the case ends, the server's button is up for what comes next.
        const juce::ScopeGuard letGo { [&hand] { if (askPointerButtons() == PointerButtons::held) hand.press (false); } };

        hand.press (true);
        ASSERT_TRUE (window_test::pumpUntil ([&] { return mouse.isDragging(); })) << "the press did not arrive";

        for (int step = 1; step <= 3 && c.drag != 0; ++step)
        {
            hand.moveTo (at + juce::Point<int> (c.drag * step / 3, 0));
            window_test::pump (60);
        }

        ASSERT_EQ (host->log->entries.empty() ? std::string() : host->log->entries.front(), "begin " + std::to_string (c.parameter))
            << "the press is under way: " << host->log->joined();

        // From here on nothing handles the connection's events until the poll.
        if (c.releaseLost)
        {
            hand.setMapped (*window.peer, false);
            hand.moveTo (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getBottomRight() - juce::Point<int> (2, 2));
            hand.press (false);
            hand.setMapped (*window.peer, true);
            hand.moveTo (onScreen (pointOf (editor, editor.makerLogoImage)));
        }
        else
        {
            hand.press (false);
        }

        if (c.notchWaits)
            hand.notch();

        // The server has handled it all and sent the plug-in's connection what it had for it.
        hand.sync();
        juce::Thread::sleep (100);
        host->log->entries.clear();
        host->poll();

        EXPECT_FALSE (mouse.isDragging());
        EXPECT_EQ (host->log->joined(), c.heardAtThePoll);

        window_test::pump (60);
        host->log->entries.clear();

        // The next drag by hand, on FEEDBACK.
        const auto feedbackBefore = host->hostValue (DelayParameter::feedback);
        const auto feedback = onScreen (trackOf (editor, editor.feedbackSlider));
        hand.moveTo (feedback);
        window_test::pump (60);
        hand.press (true);
        EXPECT_TRUE (window_test::pumpUntil ([&] { return mouse.isDragging(); })) << "the press did not arrive";
        hand.moveTo (feedback + juce::Point<int> (20, 0));
        window_test::pump (60);
        hand.press (false);
        EXPECT_TRUE (window_test::pumpUntil ([&] { return ! mouse.isDragging(); })) << "the release did not arrive";

        expectTheFeedbackDragAlone (feedbackBefore);

        TearDown();
    }
}
