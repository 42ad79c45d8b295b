// A rack row in a real window, driven by real pointer events from the X server (XTest): the unit
// selector's popup and a slot dragged over its neighbour with the drop animation. Needs an X
// display (run the runner under xvfb-run); skipped without one.

#include "editor/EmbeddedImages.h"
#include "editor/FXUnitSelectorNames.h"
#include "editor/rack/FXRackView.h"
#include "tests/editor/rack/RackTestSupport.h"
#include "tests/editor/window/RealWindow.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace window_test;

namespace
{
    // Fixture with one FXRackView of rack 0 filling a real window, driven by XTest pointer events
    // through the server, while a RecordingRackListener logs what the rack reports.
    struct RackWindow : public ::testing::Test
    {
        void SetUp() override
        {
            // Both the display and the XTest connection are needed, since every click here travels
            // through the X server rather than the peer's dispatch.
            if (! hasDisplay() || ! pointer.isAvailable())
                GTEST_SKIP() << "no display with the XTest extension (run under xvfb-run)";

            window.content.setWantsKeyboardFocus (true);
            // Places the window away from the screen's top-left corner before it goes on the
            // desktop.
            window.content.setTopLeftPosition (20, 20);
            window.content.addAndMakeVisible (rack);
            rack.setBounds (0, 0, 952, 230);
            rack.addListener (&listener);
            // The window opens at the rack's own size, so the rack fills it exactly.
            ASSERT_TRUE (window.open (952, 230));
            // XTest events aimed at screen points reach the window only once the server shows it,
            // so the test waits for that first.
            ASSERT_TRUE (pumpUntil ([this] { return window.content.isShowing(); }));

            // Without a window manager nothing hands the window the focus; a popup menu closes
            // itself while no window of the process has it.
            window.peer->grabFocus();
            window.content.grabKeyboardFocus();
            pump (100);
        }

        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            pump (50);
            window.close();
        }

        // XTest motion takes screen coordinates, so points local to a component are converted
        // before the pointer moves there.
        juce::Point<int> onScreen (juce::Component& c, juce::Point<int> local)
        {
            return c.localPointToGlobal (local);
        }

        // Each step is pumped for 60 ms so the framework handles the motion, the press and the
        // release as separate events before the next arrives.
        void clickAt (juce::Point<int> screen)
        {
            pointer.moveTo (screen);
            pump (60);
            pointer.press (true);
            pump (60);
            pointer.press (false);
            pump (60);
        }

        FakePointer pointer;
        RealWindow window;
        // Rack index 0 with its embedded background image.
        FXRackView rack { 0, loadEmbeddedImage ("pre_insert_background") };
        rack_test::RecordingRackListener listener;
    };
}

TEST_F (RackWindow, SelectorPopupListsTheUnitsAndAClickPicksOne)
{
    auto* slot = rack.getSlot (2);
    // A point inside slot 2's unit selector, in the selector's own coordinates.
    clickAt (onScreen (slot->getUnitSelector(), { 86, 11 }));

    ASSERT_TRUE (pumpUntil ([] { return window_test::findMenuWindow() != nullptr; })) << "the popup did not open";
    pump (300);   // a popup ignores releases in its first quarter second
    auto* menu = window_test::findMenuWindow();
    ASSERT_NE (menu, nullptr) << "the popup closed by itself";

    std::vector<juce::String> titles;
    juce::Component* delayItem = nullptr;

    // Each child of the menu window is read by its accessibility title; a child without a handler
    // gives an empty title, which then fails the name check below.
    for (auto* child : menu->getChildren())
    {
        auto* handler = child->getAccessibilityHandler();
        const auto title = handler != nullptr ? handler->getTitle() : juce::String();
        titles.push_back (title);

        if (title == "DELAY")
            delayItem = child;
    }

    // One item per unit type, no more and no fewer.
    ASSERT_EQ (titles.size(), (size_t) FXUnitType::numTypes);

    // Items appear in the order of FXUnitType, each titled with its selector name in upper case.
    for (int k = 0; k < FXUnitType::numTypes; ++k)
        EXPECT_EQ (titles[(size_t) k], juce::String (FXUnitSelectorNames[k]).toUpperCase()) << k;

    ASSERT_NE (delayItem, nullptr);
    clickAt (onScreen (*delayItem, delayItem->getLocalBounds().getCentre()));

    ASSERT_TRUE (pumpUntil ([slot] { return slot->getUnitType() == FXUnitType::delay; })) << "the pick did not arrive";
    // Both logs are compared whole and in order, so a repeated report or a gesture left without
    // its end fails.
    EXPECT_EQ (listener.calls, (std::vector<std::string> { "unit 2 2 0", "begin 26", "value 26 0.00", "end 26" }));
    EXPECT_EQ (listener.racks, (std::vector<int> { 0, 0, 0 }));
    EXPECT_EQ (slot->getUnitSelector().getText(), "DELAY");
    // A slot holding a unit shows its on/off switch.
    EXPECT_TRUE (slot->getOnOffSwitch().isVisible());
    EXPECT_TRUE (pumpUntil ([] { return window_test::findMenuWindow() == nullptr; })) << "the popup stayed open";
}

TEST_F (RackWindow, DraggingASlotOverItsNeighbourReordersWithTheAnimation)
{
    auto* first = rack.getSlot (0);
    auto* second = rack.getSlot (1);
    // The press lands inside slot 0, which starts at x 0.
    const auto start = onScreen (rack, { 100, 120 });

    pointer.moveTo (start);
    pump (50);
    pointer.press (true);
    pump (50);

    // Thirteen steps of 20 pixels move the pointer 260 pixels right, which is exactly the x that
    // slot 0 is expected to follow to.
    for (int step = 1; step <= 13; ++step)
    {
        pointer.moveTo (start + juce::Point<int> (20 * step, 0));
        pump (25);
    }

    EXPECT_TRUE (rack.isDragging());
    EXPECT_EQ (first->getX(), 260);
    EXPECT_EQ (second->getAlpha(), 0.8f);

    pointer.press (false);
    pump (20);

    EXPECT_EQ (listener.calls, (std::vector<std::string> { "swap 0 1" }));
    EXPECT_EQ (rack.getSlot (0), second);
    EXPECT_EQ (rack.getSlot (1), first);
    EXPECT_TRUE (rack.isSettling()) << "the slots slide into place";

    // The settling animation gets up to two seconds to finish.
    ASSERT_TRUE (pumpUntil ([this] { return ! rack.isSettling(); }, 2000));
    pump (30);

    for (int i = 0; i < FXRackView::numSlots; ++i)
    {
        auto* slot = rack.getSlot (i);
        // Slot i sits at x = 231 × i and is 259 wide, so neighbours overlap by 28 pixels; slot 1,
        // for example, spans 231 to 490.
        EXPECT_EQ (slot->getBounds(), juce::Rectangle<int> (231 * i, 0, 259, 230)) << i;
        EXPECT_TRUE (slot->isVisible()) << i;
        EXPECT_EQ (slot->getAlpha(), 1.0f) << i;
        // After the swap, each slot's index matches its new position.
        EXPECT_EQ (slot->slotIndex, i);
    }

    // Only the slots remain as children once the animation's proxies have been removed.
    EXPECT_EQ (rack.getNumChildComponents(), FXRackView::numSlots) << "the animation's proxies are gone";
}
