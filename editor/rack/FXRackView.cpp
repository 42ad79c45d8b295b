/*
 * The row keeps its four slot views in an array whose order is their left-to-right position, and
 * each view's slotIndex is kept equal to that position. A drag runs through the three mouse
 * handlers in turn: mouseDown picks the slot whose grab area holds the press, mouseDrag moves it
 * and dims the slot it covers, and mouseUp walks it to its new place with adjacent swaps before
 * placing every slot again. draggedSlot is the state these handlers share, and it is null whenever
 * no drag is under way. Slot reports pass through with rack-local indices.
 */
#include "editor/rack/FXRackView.h"

#include "editor/CutOffPresses.h"
#include "editor/EmbeddedImages.h"

FXRackView::FXRackView (int rowIndex, const juce::Image& background)
    : rackIndex (rowIndex)
{
    for (int s = 0; s < numSlots; ++s)
    {
        auto slot = std::make_unique<FXRackSlotView>();
        // The resting shadow; mouseDown gives the lifted slot a larger, offset one.
        slot->shadow = juce::DropShadow (juce::Colour (0x80000000), 3, { 1, 0 });
        slot->slotIndex = s;
        slot->addListener (this);
        slot->setBackgroundImage (background);
        // A press on the slot's picture reaches the row, which drags the slot.
        slot->setInterceptsMouseClicks (false, true);
        addAndMakeVisible (*slot);
        slots[(size_t) s] = std::move (slot);
    }

    // Sized and filled during a drag but, as in every release so far, never shown.
    dropIndicator.colour = juce::Colour (0x1c000000);
}

FXRackView::~FXRackView()
{
    // Pending slides stop where they are (false) instead of jumping to their end, before the slots
    // they move are destroyed.
    animator.cancelAllAnimations (false);

    for (auto& slot : slots)
    {
        // The slot stops reporting to this row before the view is destroyed.
        slot->removeListener (this);
        slot.reset();
    }
}

void FXRackView::addListener (Listener* listener)
{
    listeners.add (listener);
}

void FXRackView::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

FXRackSlotView* FXRackView::getSlot (int position) const noexcept
{
    // Anything outside 0..numSlots-1 gives null, which swapSlots relies on to reject its
    // arguments.
    return position >= 0 && position < numSlots ? slots[(size_t) position].get() : nullptr;
}

juce::Rectangle<int> FXRackView::slotBounds (int position) const noexcept
{
    // slotPitch 231 is less than slotWidth 259, so neighbours overlap by 28 px: position 2 spans x
    // 462..720.
    return { slotPitch * position, 0, slotWidth, getHeight() };
}

int FXRackView::localIndex (const FXRackSlotView& slot, int index) const noexcept
{
    // Index 6 is the slot's on/off switch: slot 2 gives 24 + 2 = 26, while its unit parameter 3
    // gives 6 * 2 + 3 = 15.
    return index == 6 ? firstBypassIndex + slot.slotIndex : 6 * slot.slotIndex + index;
}

void FXRackView::gestureBegin (FXRackSlotView* slot, FXUnitView* panel, int index)
{
    const int l = localIndex (*slot, index);
    listeners.call ([this, l, panel] (Listener& li) { li.parameterGestureBegin (rackIndex, l, panel); });
}

void FXRackView::gestureEnd (FXRackSlotView* slot, FXUnitView* panel, int index)
{
    const int l = localIndex (*slot, index);
    listeners.call ([this, l, panel] (Listener& li) { li.parameterGestureEnd (rackIndex, l, panel); });
}

void FXRackView::valueChanged (FXRackSlotView* slot, FXUnitView* panel, int index, float value)
{
    const int l = localIndex (*slot, index);
    listeners.call ([this, l, panel, value] (Listener& li) { li.parameterChanged (rackIndex, l, panel, value); });
}

void FXRackView::unitChanged (FXRackSlotView* slot)
{
    // A pick is always reported with activate 0.
    listeners.call ([this, slot] (Listener& li) { li.slotUnitChanged (this, slot, 0); });
}

void FXRackView::swapSlots (int a, int b)
{
    if (getSlot (a) == nullptr || getSlot (b) == nullptr)
        return;

    // The pointers are taken before the exchange, so listeners see a and b at their old positions.
    auto* first = slots[(size_t) a].get();
    auto* second = slots[(size_t) b].get();
    listeners.call ([this, first, second] (Listener& li) { li.slotsSwapped (this, first, second); });

    std::swap (slots[(size_t) a], slots[(size_t) b]);
    // After the pointer swap, slots[a] holds the view that had index b; swapping the fields gives
    // each view its new position again.
    std::swap (slots[(size_t) a]->slotIndex, slots[(size_t) b]->slotIndex);
}

void FXRackView::reloadImages (const juce::Image& background)
{
    for (auto& slot : slots)
        slot->reloadImages (background);
}

int FXRackView::overlapWidth (const FXRackSlotView& slot, juce::Rectangle<int> dragged)
{
    // Only the horizontal overlap counts, because every slot spans the row's full height.
    return slot.getBounds().getIntersection (dragged).getWidth();
}

void FXRackView::mouseDown (const juce::MouseEvent& e)
{
    // A slot still sliding into place is put there at once, so that it can be picked up.
    animator.cancelAllAnimations (true);

    const auto p = e.getEventRelativeTo (this).getPosition();
    draggedSlot = nullptr;

    for (auto& slot : slots)
    {
        // The grab area is the slot's top-left 225 x 215 px. Because 225 is less than the 231 px
        // pitch, no two grab areas overlap, so at most one slot can match.
        const auto grab = slot->getBounds().withSize (grabWidth, grabHeight);

        if (grab.contains (p))
        {
            draggedSlot = slot.get();
            break;
        }
    }

    if (draggedSlot == nullptr)
        return;

    draggedSlot->shadow = juce::DropShadow (juce::Colour (0x26000000), 8, { 4, 5 });
    draggedSlot->repaint();
    // Lifts the dragged slot above both neighbours while it moves.
    draggedSlot->toFront (false);
    dragger.startDraggingComponent (draggedSlot, e);
}

void FXRackView::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedSlot == nullptr)
        return;

    dragger.dragComponent (draggedSlot, e, &constrainer);
    const auto d = draggedSlot->getBounds();
    dropIndicator.setBounds (d.getX() + 3, d.getY() + 7, juce::jmax (0, d.getWidth() - 12), juce::jmax (0, d.getHeight() - 12));

    for (auto& slot : slots)
    {
        // A 259 px slot counts as covered once more than 129.5 px of it lies under the dragged
        // slot.
        const bool covered = slot.get() != draggedSlot && (float) overlapWidth (*slot, d) > 0.5f * (float) d.getWidth();
        slot->setAlpha (covered ? 0.8f : 1.0f);
    }
}

void FXRackView::mouseUp (const juce::MouseEvent&)
{
    // Only removes the indicator if it was ever added as a child.
    if (dropIndicator.getParentComponent() == this)
        removeChildComponent (&dropIndicator);

    for (auto& slot : slots)
        if (slot->getAlpha() != 1.0f)
            slot->setAlpha (1.0f);

    if (draggedSlot == nullptr)
        return;

    const auto d = draggedSlot->getBounds();
    int target = -1;

    // A cancelled press swaps nothing: the slot goes back to its place.
    for (int j = 0; j < numSlots && ! CutOffPresses::isCancelling(); ++j)
    {
        if (slots[(size_t) j].get() != draggedSlot && (float) overlapWidth (*slots[(size_t) j], d) > 0.5f * (float) d.getWidth())
        {
            target = j;
            break;
        }
    }

    if (target >= 0)
    {
        // The unique_ptr moves with each swap, so the dragged view advances one place per step:
        // from 0 to target 2 it runs swap(0,1) and then swap(1,2), which reports two swaps.
        int from = draggedSlot->slotIndex;

        for (; from < target; ++from)
            swapSlots (from, from + 1);

        for (; from > target; --from)
            swapSlots (from, from - 1);

        // Sets every slotIndex equal to its array position.
        for (int i = 0; i < numSlots; ++i)
            slots[(size_t) i]->slotIndex = i;
    }

    draggedSlot->shadow = juce::DropShadow (juce::Colour (0x80000000), 4, { 0, 0 });
    draggedSlot->repaint();
    draggedSlot = nullptr;

    // The animation's proxies snapshot the slots at the display's scale: without a display the
    // slots go straight to their places.
    const bool animate = animatesDrops && ! CutOffPresses::isCancelling()
                          && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;

    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = *slots[(size_t) i];

        // Each slot slides from where it is now to its place, at full alpha, through a snapshot
        // proxy (true).
        if (animate)
            animator.animateComponent (&slot, slotBounds (i), 1.0f, settleMilliseconds, true, 0.0, 0.0);
        else
            slot.setBounds (slotBounds (i));
    }

    // Each slot lies above its left neighbour.
    for (auto& slot : slots)
        slot->toFront (false);
}

bool FXRackView::hitTest (int x, int y)
{
    // Presses below the grab band, or to the right of the last slot's grab area, are not taken by
    // the row.
    if (y > grabHeight || x > slots[numSlots - 1]->getX() + grabWidth)
        return false;

    return juce::Component::hitTest (x, y);
}

void FXRackView::resized()
{
    // Amounts as large as the row keep a dragged slot wholly inside the row.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());

    for (int i = 0; i < numSlots; ++i)
        slots[(size_t) i]->setBounds (slotBounds (i));
}
