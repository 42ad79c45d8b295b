// A rack row headless, with a recording listener in the editor's place: unit picks, the on/off
// switch and panel controls reach the listener with rack-local indices inside gestures; drags
// reorder the slots by adjacent swaps; the row's hit test, image reload and teardown.

#include "editor/DisplayScale.h"
#include "editor/EmbeddedImages.h"
#include "editor/OnOffKnob.h"
#include "editor/panels/FXUGenericView.h"
#include "editor/panels/PivrelInsertView.h"
#include "editor/rack/FXRackView.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/editor/rack/RackTestSupport.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace rack_test;
using namespace widget_test;

namespace
{
    /** A row as the editor builds it: its slot picture, its listener, the large layout's size. */
    struct Row
    {
        // The rack index is passed through to the listener's reports. The slot picture is the peri
        // one whatever the index.
        explicit Row (int rackIndex = 1)
            : rack (rackIndex, loadEmbeddedImage ("peri_insert_background"))
        {
            // The listener is registered before any pick, so the first unit change is already
            // recorded.
            rack.addListener (&listener);
            // With animation off, a drop settles inside mouseUp, so the tests can read bounds and
            // order straight after the drag.
            rack.setAnimatesDrops (false);
            // 952 = 3 × 231 + 259: four slot pictures 259 wide, each starting 231 pixels right of
            // the previous one, so neighbours overlap by 28 pixels.
            rack.setBounds (0, 0, 952, 230);
        }

        /** Picks a unit in a slot's selector as the popup does, then forgets the reports. */
        void pick (int position, int type, bool keepCalls = false)
        {
            // Ids are type + 1 because id 0 is the combo's "nothing selected", which an empty slot
            // shows. Synchronous notification records the reports before this returns.
            rack.getSlot (position)->getUnitSelector().setSelectedId (type + 1, juce::sendNotificationSync);

            // Clearing here leaves only the reports of what the test does next; keepCalls lets a
            // test inspect the pick's own reports.
            if (! keepCalls)
                listener.calls.clear();
        }

        // The slot pointers in position order; comparing two snapshots shows how a drag reordered
        // the row.
        std::vector<FXRackSlotView*> order() const
        {
            std::vector<FXRackSlotView*> v;
            for (int i = 0; i < FXRackView::numSlots; ++i)
                v.push_back (rack.getSlot (i));
            return v;
        }

        FXRackView rack;
        RecordingRackListener listener;
    };

    using Calls = std::vector<std::string>;

    /** Presses on a slot's picture at (x, y) of the slot, drags by dx, dy and lets go. */
    void dragSlot (FXRackView& rack, int position, juce::Point<float> within, juce::Point<float> by, int steps = 10)
    {
        // The press point is in the rack's coordinates, taken from the slot's current position, so
        // it works for any slot.
        const auto from = rack.getSlot (position)->getPosition().toFloat() + within;
        drag (rack, from, from + by, false, steps);
    }
}

TEST (FXRackView, PickingAUnitReportsTheChangeThenAnActiveSlot)
{
    Row row;
    auto* slot = row.rack.getSlot (2);

    row.pick (2, FXUnitType::delay, true);

    // The switch parameter is 24 + slot (slot 2 gives 26). The unit report comes first. racks
    // holds three entries, one per parameter report and none for the unit report.
    EXPECT_EQ (row.listener.calls, (Calls { "unit 2 2 0", "begin 26", "value 26 0.00", "end 26" }));
    EXPECT_EQ (row.listener.racks, (std::vector<int> { 1, 1, 1 }));
    EXPECT_EQ (slot->getUnitType(), FXUnitType::delay);
    EXPECT_EQ (slot->getPanel()->getUnitType(), FXUnitType::delay);
    EXPECT_EQ (dynamic_cast<PivrelInsertView&> (*slot->getPanel()).getNumControls(), 6);
    // The panel sits below the selector strip, from y 34 to 215.
    EXPECT_EQ (slot->getPanel()->getBounds(), juce::Rectangle<int> (0, 34, 225, 181));
    EXPECT_TRUE (slot->getOnOffSwitch().isVisible());
    EXPECT_EQ (slot->getUnitSelector().getText(), "DELAY");

    // The same unit again reports nothing and keeps the panel.
    auto* panel = slot->getPanel();
    row.listener.calls.clear();
    // Resetting the combo silently makes the next selection a real change for the combo, so the
    // silence shows that the slot compares against its own unit type.
    slot->getUnitSelector().setSelectedId (0, juce::dontSendNotification);
    slot->getUnitSelector().setSelectedId (FXUnitType::delay + 1, juce::sendNotificationSync);
    EXPECT_TRUE (row.listener.calls.empty());
    EXPECT_EQ (slot->getPanel(), panel);
}

TEST (FXRackView, AnEmptySlotShowsNoTextNoSwitchAndAGenericPanel)
{
    Row row;
    auto* slot = row.rack.getSlot (0);

    EXPECT_EQ (slot->getUnitSelector().getText(), "");
    EXPECT_EQ (slot->getUnitSelector().getSelectedId(), 0);
    EXPECT_FALSE (slot->getOnOffSwitch().isVisible());
    EXPECT_NE (dynamic_cast<FXUGenericView*> (slot->getPanel()), nullptr);

    row.pick (0, FXUnitType::chorus);
    row.pick (0, FXUnitType::empty, true);

    // "unit 0 0 0" shows the empty type reported as 0. The chorus pick's reports were cleared, yet
    // the emptied slot still reports its switch, 24.
    EXPECT_EQ (row.listener.calls, (Calls { "unit 0 0 0", "begin 24", "value 24 0.00", "end 24" }));
    EXPECT_EQ (slot->getUnitSelector().getText(), "");
    EXPECT_FALSE (slot->getOnOffSwitch().isVisible());
    EXPECT_NE (dynamic_cast<FXUGenericView*> (slot->getPanel()), nullptr);

    // Painting the selector leaves it as it is.
    paintToImage (*slot);
    EXPECT_EQ (slot->getUnitSelector().getSelectedId(), 0);
}

TEST (FXRackView, OnOffClickAndKnobDragCarryRackLocalIndices)
{
    Row row (2);
    row.pick (1, FXUnitType::flanger);
    row.pick (3, FXUnitType::delay);
    auto* slot = row.rack.getSlot (1);
    // The pick alone does not set the switch, so the test puts it on before clicking it.
    slot->setBypassed (false);   // as the editor's poll does after the pick
    ASSERT_EQ (slot->getOnOffSwitch().getValue(), 1.0f);

    click (slot->getOnOffSwitch(), { 5, 5 });

    // Slot 1's switch is index 25. Turning it off reports 1.00, and the slot then counts as
    // bypassed.
    EXPECT_EQ (row.listener.calls, (Calls { "begin 25", "value 25 1.00", "end 25" }));
    EXPECT_TRUE (slot->isBypassed());
    // A bypassed slot disables its panel's controls.
    EXPECT_FALSE (slot->getPanel()->getControl (0)->isEnabled());

    row.listener.calls.clear();
    auto* hp = row.rack.getSlot (3)->getPanel()->getControl (2);
    // Slot 3's control 2 reports index 20, which fits six indices per slot ahead of the switches:
    // 3 × 6 + 2.
    drag (*hp, { 21, 30 }, { 21, 20 }, false, 2);

    // The number of value reports depends on the drag steps, so only the first, the start of the
    // second and the last are pinned.
    ASSERT_GE (row.listener.calls.size(), 3u);
    EXPECT_EQ (row.listener.calls.front(), "begin 20");
    EXPECT_EQ (row.listener.calls[1].substr (0, 9), "value 20 ");
    EXPECT_EQ (row.listener.calls.back(), "end 20");
    EXPECT_EQ (row.listener.racks.front(), 2);
}

TEST (FXRackView, DraggingTheFirstSlotOverTheLastSwapsThreeTimes)
{
    Row row;
    row.pick (0, FXUnitType::reverb);
    const auto before = row.order();

    // 693 = 3 × 231 puts slot 0's left edge exactly on slot 3's.
    dragSlot (row.rack, 0, { 100, 100 }, { 693, 0 });

    // Each neighbour passed gives one adjacent swap, reported in order with the moving slot's
    // current index first.
    EXPECT_EQ (row.listener.calls, (Calls { "swap 0 1", "swap 1 2", "swap 2 3" }));
    EXPECT_EQ (row.order(), (std::vector<FXRackSlotView*> { before[1], before[2], before[3], before[0] }));

    for (int i = 0; i < FXRackView::numSlots; ++i)
    {
        EXPECT_EQ (row.rack.getSlot (i)->slotIndex, i);
        // After the drop every slot is back on the 231-pixel grid at full opacity, with slotIndex
        // matching its position.
        EXPECT_EQ (row.rack.getSlot (i)->getBounds(), juce::Rectangle<int> (231 * i, 0, 259, 230));
        EXPECT_EQ (row.rack.getSlot (i)->getAlpha(), 1.0f);
    }

    // Each slot lies above its left neighbour; the dropped slot no longer casts a shadow.
    for (int i = 1; i < FXRackView::numSlots; ++i)
        EXPECT_GT (row.rack.getIndexOfChildComponent (row.rack.getSlot (i)),
                   row.rack.getIndexOfChildComponent (row.rack.getSlot (i - 1)));

    EXPECT_TRUE (before[0]->shadow.offset.isOrigin());
    // A resting slot keeps a (1, 0) shadow offset, while a lifted slot uses (4, 5).
    EXPECT_EQ (before[1]->shadow.offset, juce::Point<int> (1, 0));

    // Dragging it back to the front reports the swaps the other way.
    row.listener.calls.clear();
    dragSlot (row.rack, 3, { 100, 100 }, { -693, 0 });
    // Going left, the moving slot's index still comes first, so the swaps count down.
    EXPECT_EQ (row.listener.calls, (Calls { "swap 3 2", "swap 2 1", "swap 1 0" }));
    EXPECT_EQ (row.order(), before);
}

TEST (FXRackView, OneNeighbourOverHalfCoveredGivesOneSwap)
{
    Row row;
    const auto before = row.order();

    dragSlot (row.rack, 1, { 50, 150 }, { 140, 0 });   // 140 of 259 pixels over slot 2

    EXPECT_EQ (row.listener.calls, (Calls { "swap 1 2" }));
    EXPECT_EQ (row.order(), (std::vector<FXRackSlotView*> { before[0], before[2], before[1], before[3] }));
}

TEST (FXRackView, ADropWithoutTargetSwapsNothingAndReturnsTheSlot)
{
    Row row;
    const auto before = row.order();

    // A 60-pixel move leaves slot 2 mostly uncovered, so the drop makes no swap and slot 1 snaps
    // back to x 231.
    dragSlot (row.rack, 1, { 50, 150 }, { 60, 0 });

    EXPECT_TRUE (row.listener.calls.empty());
    EXPECT_EQ (row.order(), before);
    EXPECT_EQ (row.rack.getSlot (1)->getBounds(), juce::Rectangle<int> (231, 0, 259, 230));
}

TEST (FXRackView, CoveredSlotsDimDuringTheDragAndTheDraggedSlotStaysInTheRow)
{
    Row row;
    auto& rack = row.rack;
    const auto start = juce::Point<float> (100, 100);
    rack.mouseDown (mouseAt (rack, start, leftButton(), 1, start));
    EXPECT_TRUE (rack.isDragging());
    // Pressing lifts the slot, and its shadow grows to (4, 5).
    EXPECT_EQ (rack.getSlot (0)->shadow.offset, juce::Point<int> (4, 5));

    rack.mouseDrag (mouseAt (rack, start + juce::Point<float> (150, 0), leftButton(), 1, start));
    EXPECT_EQ (rack.getSlot (0)->getX(), 150);
    // Slot 0 now spans 150 to 409, covering slot 1 from 231: 409 − 231 = 178 pixels, so slot 1
    // dims to 0.8. Slot 2 at 462 is not covered.
    EXPECT_EQ (rack.getSlot (1)->getAlpha(), 0.8f);    // 178 of 259 pixels covered
    EXPECT_EQ (rack.getSlot (2)->getAlpha(), 1.0f);
    EXPECT_EQ (rack.getSlot (0)->getAlpha(), 1.0f);

    rack.mouseDrag (mouseAt (rack, start + juce::Point<float> (-300, 120), leftButton(), 1, start));
    // The dragged slot is clamped to x ≥ 0 and held at y 0, so it never leaves the row.
    EXPECT_EQ (rack.getSlot (0)->getPosition(), juce::Point<int> (0, 0));

    rack.mouseDrag (mouseAt (rack, start + juce::Point<float> (2000, -50), leftButton(), 1, start));
    // The far right is clamped to 693, the last slot's position, which fully covers slot 3.
    EXPECT_EQ (rack.getSlot (0)->getPosition(), juce::Point<int> (693, 0));
    EXPECT_EQ (rack.getSlot (3)->getAlpha(), 0.8f);

    // mouseUp is sent with no button held, as a real release would be.
    rack.mouseUp (mouseAt (rack, start + juce::Point<float> (2000, -50), {}, 1, start));
    EXPECT_FALSE (rack.isDragging());

    for (int i = 0; i < FXRackView::numSlots; ++i)
        EXPECT_EQ (rack.getSlot (i)->getAlpha(), 1.0f) << i;
}

TEST (FXRackView, WithoutADisplayADropSettlesAtOnceEvenWithAnimationOn)
{
    // A present display would let the animated drop run, so this case needs no display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is present; the window tests cover the animated drop";

    Row row;
    row.rack.setAnimatesDrops (true);
    const auto before = row.order();

    dragSlot (row.rack, 2, { 100, 100 }, { 200, 0 });

    EXPECT_FALSE (row.rack.isSettling());
    EXPECT_EQ (row.order(), (std::vector<FXRackSlotView*> { before[0], before[1], before[3], before[2] }));
    // The moved slot is already at its final place, 693, with no settling left.
    EXPECT_EQ (before[2]->getBounds(), juce::Rectangle<int> (693, 0, 259, 230));
    EXPECT_TRUE (before[2]->isVisible());
}

TEST (FXRackView, APressOutsideEveryGrabAreaDragsNothing)
{
    Row row;
    const auto before = row.order();

    // Slot 0's grab area ends at x 225; x 228 lies in its picture's overlap with slot 1 only.
    drag (row.rack, { 228, 100 }, { 600, 100 });

    // No slot was grabbed, so there are no reports and no movement.
    EXPECT_TRUE (row.listener.calls.empty());
    EXPECT_EQ (row.order(), before);
    EXPECT_EQ (row.rack.getSlot (0)->getX(), 0);
}

TEST (FXRackView, HitTestCoversOnlyTheSlotsGrabAreas)
{
    Row row;
    // Each slot's grab area runs from its left edge to 225 pixels right of it, inclusive, and from
    // y 0 to 215. The 28-pixel picture overlap and the bottom strip lie outside.
    EXPECT_TRUE (row.rack.hitTest (10, 10));
    EXPECT_TRUE (row.rack.hitTest (693 + 225, 215));
    EXPECT_FALSE (row.rack.hitTest (10, 216));
    EXPECT_FALSE (row.rack.hitTest (693 + 226, 100));
}

TEST (FXRackView, TheMultibandGateMovesTheDragHandle)
{
    Row row;
    // The handle's position depends on the unit, not on the slot's place in the row.
    EXPECT_EQ (row.rack.getSlot (2)->getMoveSymbolPosition(), juce::Point<int> (195, 198));
    row.pick (2, FXUnitType::multibandGate);
    EXPECT_EQ (row.rack.getSlot (2)->getMoveSymbolPosition(), juce::Point<int> (101, 198));

    // Painted there: the handle's pixels differ from the plate's around them.
    FXRackSlotView slot;
    // A standalone slot, not inside a rack, painted at the picture's full size.
    slot.setSize (259, 230);
    auto plain = paintToImage (slot);
    slot.getUnitSelector().setSelectedId (FXUnitType::multibandGate + 1, juce::sendNotificationSync);
    auto gate = paintToImage (slot);
    // The 23 × 12 boxes at both handle positions must hold drawn pixels, showing the handle is
    // painted where getMoveSymbolPosition says.
    EXPECT_GT (opaqueBounds (plain.getClippedImage ({ 195, 198, 23, 12 })).getWidth(), 10);
    EXPECT_GT (opaqueBounds (gate.getClippedImage ({ 101, 198, 23, 12 })).getWidth(), 10);
}

TEST (FXRackView, SwapSlotsReportsFirstThenExchanges)
{
    Row row;
    const auto before = row.order();

    row.rack.swapSlots (2, 3);

    EXPECT_EQ (row.listener.calls, (Calls { "swap 2 3" }));
    EXPECT_EQ (row.rack.getSlot (2), before[3]);
    EXPECT_EQ (before[3]->slotIndex, 2);
    EXPECT_EQ (before[2]->slotIndex, 3);
    // swapSlots only exchanges order and indices. The bounds stay where they were.
    EXPECT_EQ (before[3]->getX(), 693);   // not moved: the caller animates
}

TEST (FXRackView, ReloadImagesRenewsPicturesWithoutRepainting)
{
    Row row;
    row.pick (0, FXUnitType::chorus);
    auto* panel = dynamic_cast<PivrelInsertView*> (row.rack.getSlot (0)->getPanel());
    const auto before = paintToImage (*row.rack.getSlot (0));

    {
        // The override ends with this block, so the second reload below runs at the normal scale.
        ScopedDisplayScaleOverride display (2.0f);
        row.rack.reloadImages (loadEmbeddedImage ("peri_insert_background"));
        auto& knob = dynamic_cast<OnOffKnob&> (*panel->getControl (0));
        // At twice the scale, the knob's reloaded image is 130 pixels wide.
        EXPECT_EQ (knob.getOnImage().getWidth(), 130);
    }

    row.rack.reloadImages (loadEmbeddedImage ("peri_insert_background"));
    const auto after = paintToImage (*row.rack.getSlot (0));
    // Reloading at the normal scale gives the same painted outline as before the 2× reload.
    EXPECT_EQ (opaqueBounds (before), opaqueBounds (after));
}

TEST (FXRackView, OpeningAndClosingManyRowsIsClean)
{
    for (int i = 0; i < 100; ++i)
    {
        // Rack index, slot, unit type and a short drag vary with i. Each Row is destroyed at the
        // end of its iteration.
        Row row (i % 3);
        row.pick (i % 4, i % FXUnitType::numTypes);
        dragSlot (row.rack, 0, { 100, 100 }, { 300, 0 }, 3);
    }
}
