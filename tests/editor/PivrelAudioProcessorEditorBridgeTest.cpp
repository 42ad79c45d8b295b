// The window's rack rows and delay sliders against a real processor: what the poll brings in and
// what the user's actions send out, every host notification logged. The poll is called directly.

#include "editor/DisplayScale.h"
#include "editor/panels/PivrelSyncableView.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"
#include "units/FXUnitFactory.h"

#include <gtest/gtest.h>

using namespace editor_test;
using namespace widget_test;

namespace
{
    // Opens the window for each test; drop animation on row 0, the row the swap test uses, is
    // turned off before anything runs.
    struct EditorBridge : public ::testing::Test, public EditorFixture
    {
        EditorBridge()
        {
            open();
            editor->rackViews[0]->setAnimatesDrops (false);
        }

        FXRackSlotView& slot (int row, int position) { return *editor->rackViews[row]->getSlot (position); }

        /** The log entries with gestures and values of one host parameter, in order. */
        std::string entriesFor (int index) const
        {
            std::string s;
            const auto suffix = " " + std::to_string (index);

            for (auto& e : log->entries)
                if (e == "begin" + suffix || e == "end" + suffix || e.rfind ("value" + suffix + " ", 0) == 0)
                    s += (s.empty() ? "" : ", ") + e;

            return s;
        }
    };

    int typeWithParameters (int count)
    {
        // Tries unit types 1 to 18, builds each unit and frees it again, and returns the first
        // whose parameter count matches. It returns -1 when none does, which the caller's
        // ASSERT_GT catches.
        for (int type = 1; type < 19; ++type)
            if (std::unique_ptr<FXUnit> unit (createFXUnit (type)); unit->getNumParameters() == count)
                return type;

        return -1;
    }
}

TEST_F (EditorBridge, twelveSelectorsListTheNineteenUnitsAndSwitchesFollowTheHost)
{
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 4; ++s)
        {
            auto& selector = slot (r, s).getUnitSelector();
            // Each selector holds 19 items, and an item's id is its unit type plus one, so item 0
            // has id 1. The same offset makes type 16 show as id 17.
            ASSERT_EQ (selector.getNumItems(), 19);
            EXPECT_EQ (selector.getItemId (0), 1);
            EXPECT_EQ (selector.getItemText (0), "EMPTY");
            EXPECT_EQ (selector.getItemText (18), "BITCRUSH");
        }

    // Pre slot 0's switch follows its on/off parameter (34): 0 is on.
    setHostValue (34, 0.0f);
    poll();
    EXPECT_FALSE (slot (0, 0).isBypassed());
    EXPECT_FLOAT_EQ (slot (0, 0).getOnOffSwitch().getValue(), 1.0f);

    // Exactly 0.5 shows the slot as off.
    setHostValue (34, 0.5f);
    poll();
    EXPECT_TRUE (slot (0, 0).isBypassed());
    EXPECT_FLOAT_EQ (slot (0, 0).getOnOffSwitch().getValue(), 0.0f);
    // The poll only brings values in; none of the switch changes may be written back to the host.
    EXPECT_TRUE (log->entries.empty()) << log->joined();
}

TEST_F (EditorBridge, aRequestedUnitTypeBuildsItsPanelAndAutomationMovesItsControls)
{
    // The Post row's slot 1 runs a filter, as a state read would ask.
    processor->requestSlotUnitType (2, 1, 16);
    poll();

    auto& post1 = slot (2, 1);
    ASSERT_NE (post1.getPanel(), nullptr);
    EXPECT_EQ (post1.getUnitType(), 16);
    EXPECT_EQ (post1.getPanel()->getUnitType(), 16);
    EXPECT_EQ (post1.getUnitSelector().getSelectedId(), 17);

    // Parameter 75 is the Post row's local index 9: slot 1, unit parameter 3.
    setHostValue (75, 0.8f);
    poll();
    EXPECT_FLOAT_EQ (post1.getPanel()->getControlValue (3), 0.8f);
    // Following automation does not disturb the slot's requested unit type.
    EXPECT_EQ (processor->getRequestedSlotUnitType (2, 1), 16);
    EXPECT_TRUE (log->entries.empty()) << log->joined();
}

TEST_F (EditorBridge, aPanelBuiltAfterTheLastTempoChangeShowsTheHostsTempo)
{
    // The tempo is set and polled while no panel of a tempo-synced unit exists, so the panel built
    // later must pick it up on its own.
    ProcessorInternals::setTempoBpm (*processor, 90.0);
    poll();   // the tempo reaches the window while no panel shows it

    processor->requestSlotUnitType (1, 2, FXUnitType::delay);
    poll();

    auto* panel = dynamic_cast<PivrelSyncableView*> (slot (1, 2).getPanel());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getTempo(), 90.0);
}

TEST_F (EditorBridge, aPickWritesTheNewUnitsDefaultsAndTurnsTheSlotOnEachWriteBracketed)
{
    const auto type = typeWithParameters (5);
    ASSERT_GT (type, 0);

    // Leave a swap's hand-over flag behind: the pick must clear it.
    ProcessorInternals::slotRequest (*processor, 1, 2).activate.store (true);
    // Synchronous notification makes the selector change act like a user's pick of the unit with
    // id type + 1.
    slot (1, 2).getUnitSelector().setSelectedId (type + 1, juce::sendNotificationSync);

    EXPECT_EQ (processor->getRequestedSlotUnitType (1, 2), type);
    EXPECT_FALSE (ProcessorInternals::slotRequest (*processor, 1, 2).activate.load());

    auto* panel = slot (1, 2).getPanel();
    ASSERT_NE (panel, nullptr);

    // The unit has 5 parameters, so unit parameters 0..4 get the panel's defaults and the sixth is
    // written 0. Each is exactly begin, value (to 4 decimals) and end.
    for (int p = 0; p < 6; ++p)
    {
        const auto index = PivrelWindowInterface::slotParameterIndex (1, 2, p);
        const auto expected = p < 5 ? panel->getControlValue (p) : 0.0f;
        EXPECT_EQ (entriesFor (index), "begin " + std::to_string (index) + ", value " + std::to_string (index) + " "
                                          + juce::String (expected, 4).toStdString() + ", end " + std::to_string (index)) << p;
        EXPECT_FLOAT_EQ (hostValue (index), expected) << p;
    }

    // The slot's on/off parameter: its state at the pick, then on, both bracketed.
    const auto bypassIndex = PivrelWindowInterface::slotParameterIndex (1, 2, 6);
    EXPECT_FLOAT_EQ (hostValue (bypassIndex), 0.0f);
    const auto bypassEntries = entriesFor (bypassIndex);
    const auto end = "end " + std::to_string (bypassIndex);
    EXPECT_EQ (bypassEntries.rfind ("begin", 0), 0u) << bypassEntries;
    EXPECT_EQ (bypassEntries.substr (bypassEntries.size() - end.size()), end) << bypassEntries;
}

TEST_F (EditorBridge, aDragSwapExchangesBothSlotsSevenValuesAndHandsTheUnitsOver)
{
    processor->requestSlotUnitType (0, 0, 3);
    processor->requestSlotUnitType (0, 1, 6);

    for (int k = 0; k < 7; ++k)
    {
        // Slot 0 gets 0.1 * k and slot 1 gets 0.05 + 0.1 * k, so every one of the seven values
        // shows which slot it came from.
        setHostValue (PivrelWindowInterface::slotParameterIndex (0, 0, k), 0.1f * (float) k);
        setHostValue (PivrelWindowInterface::slotParameterIndex (0, 1, k), 0.05f + 0.1f * (float) k);
    }

    poll();
    // Cleared after the poll, so only the swap's own writes are counted.
    log->entries.clear();
    editor->rackViews[0]->swapSlots (0, 1);

    EXPECT_EQ (processor->getRequestedSlotUnitType (0, 0), 6);
    EXPECT_EQ (processor->getRequestedSlotUnitType (0, 1), 3);
    EXPECT_TRUE (ProcessorInternals::slotRequest (*processor, 0, 0).activate.load());
    EXPECT_TRUE (ProcessorInternals::slotRequest (*processor, 0, 1).activate.load());

    for (int k = 0; k < 7; ++k)
    {
        const auto a = PivrelWindowInterface::slotParameterIndex (0, 0, k);
        const auto b = PivrelWindowInterface::slotParameterIndex (0, 1, k);
        EXPECT_NEAR (hostValue (a), 0.05f + 0.1f * (float) k, 1.0e-6f) << k;
        EXPECT_NEAR (hostValue (b), 0.1f * (float) k, 1.0e-6f) << k;
        EXPECT_EQ (entriesFor (a).rfind ("begin", 0), 0u) << k;
        EXPECT_EQ (entriesFor (b).rfind ("begin", 0), 0u) << k;
    }

    // Fourteen parameters, seven per slot, each with exactly one begin, value and end: 7 * 2 * 3 =
    // 42 entries.
    EXPECT_EQ (log->entries.size(), 7u * 2u * 3u);
}

TEST_F (EditorBridge, aSlotControlsValueReachesTheHostAndTheOverlay)
{
    processor->requestSlotUnitType (2, 3, 16);
    poll();
    auto* panel = slot (2, 3).getPanel();
    ASSERT_NE (panel, nullptr);

    // What the rack reports for a knob drag in slot 3, unit parameter 2 (local index 20).
    editor->parameterGestureBegin (2, 20, panel);
    editor->parameterChanged (2, 20, panel, 0.7f);
    editor->parameterGestureEnd (2, 20, panel);

    EXPECT_EQ (log->joined(), "begin 86, value 86 0.7000, end 86");
    // After the gesture ends the overlay is hidden, but it keeps the panel's text for the value.
    EXPECT_EQ (editor->valueOverlay.text, panel->getParameterText (2, 0.7f));
    EXPECT_FALSE (editor->valueOverlay.shown);

    const auto area = panel->getControlArea (2);
    // The anchor is the top centre of the control's area, taken into window coordinates by adding
    // the row view's, slot's and panel's positions.
    const auto anchor = editor->rackViews[2]->getPosition() + slot (2, 3).getPosition() + panel->getPosition()
                        + juce::Point<int> (area.getCentreX(), area.getY());
    // The 64 x 18 overlay is centred on the anchor (x - 32) and ends 10 pixels above it (y - 28 +
    // 18 = y - 10).
    EXPECT_EQ (editor->valueOverlay.getBounds(), juce::Rectangle<int> (anchor.x - 32, anchor.y - 28, 64, 18));
}

TEST_F (EditorBridge, theSyncBoxConvertsTheDelayTimeInOneGestureAndThePollConvertsNothing)
{
    setHostValue (DelayParameter::sync, 0.0f);
    setHostValue (DelayParameter::time, 500.0f / 4000.0f);
    poll();
    ASSERT_FALSE (editor->timeSlider.isSyncMode());
    log->entries.clear();

    click (editor->syncBox, { 10.0f, 10.0f });
    EXPECT_TRUE (editor->timeSlider.isSyncMode());
    // The sync gesture (1) opens first and holds the whole time conversion (0) inside it, and the
    // sync value is written only after the converted time.
    EXPECT_EQ (log->joined(), "begin 1, begin 0, value 0 0.6500, end 0, value 1 1.0000, end 1");

    // A mode change from behind the window's back writes nothing.
    log->entries.clear();
    // Switching sync off from the host and polling moves the slider out of sync mode but writes no
    // conversion.
    setHostValue (DelayParameter::sync, 0.0f);
    poll();
    EXPECT_FALSE (editor->timeSlider.isSyncMode());
    EXPECT_TRUE (log->entries.empty()) << log->joined();
}

TEST_F (EditorBridge, knobOverlaysShowTheDelayValueTexts)
{
    setHostValue (DelayParameter::modulationFreq, 0.125f);
    poll();

    editor->freqKnob.mouseDown (mouseAt (editor->freqKnob, { 21.0f, 20.0f }, leftButton()));
    // The overlay text appears on the press itself, before any movement.
    EXPECT_EQ (editor->valueOverlay.text, "0.50 Hz");
    editor->freqKnob.mouseUp (mouseAt (editor->freqKnob, { 21.0f, 20.0f }));
}

TEST_F (EditorBridge, aPollInWhichNothingChangedRepaintsNothingWithUnitsInTheRacks)
{
    processor->requestSlotUnitType (0, 0, 3);
    processor->requestSlotUnitType (1, 1, 2);
    processor->requestSlotUnitType (2, 3, 16);
    setHostValue (DelayParameter::time, 0.1234f);
    setHostValue (DelayParameter::feedback, 0.3333f);
    poll();

    editor->setVisible (true);
    // Installed as the cached image, the recorder counts repaint requests. The component takes
    // ownership of it and deletes it again when it is reset to nullptr.
    auto* recorder = new RepaintRecorder();
    editor->setCachedComponentImage (recorder);
    // Installing the recorder itself repaints, so the count starts from zero only after that.
    recorder->count = 0;

    // Five polls with nothing changed, with units in all three rows and odd delay values, must
    // request no repaint; the failure message prints the area that was repainted.
    for (int i = 0; i < 5; ++i)
        poll();

    EXPECT_EQ (recorder->count, 0) << recorder->areas.getBounds().toString();
    editor->setCachedComponentImage (nullptr);
}
