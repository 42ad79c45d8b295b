#pragma once

#include "editor/BVFillComponent.h"
#include "editor/rack/FXRackSlotView.h"

#include <array>
#include <memory>

/** One rack row of the editor ("Pre", "Loop" or "Post"): four overlapping slot views, which the
    user reorders by dragging a slot by its picture over its neighbours.

    Everything that changes processor state leaves through FXRackView::Listener (the editor), with
    rack-local parameter indices: 6 * slot + p for unit parameter p of the unit in slot s, and 24 + s
    for slot s's on/off switch. A drop settles the new order with adjacent swaps, each reported
    once, then slides every slot to its place; where no display exists (headless tests) the row
    can settle without animating. A cancelled press (CutOffPresses) swaps nothing and puts the
    dragged slot straight back at its place.

    Message thread only. The row owns its slots; the listener is not owned and must outlive its
    registration.
*/
class FXRackView : public juce::Component,
                   private FXRackSlotView::Listener
{
public:
    static constexpr int numSlots = 4;
    static constexpr int numParametersPerSlot = 6;
    static constexpr int firstBypassIndex = numParametersPerSlot * numSlots;
    static constexpr int slotPitch = 231, slotWidth = 259;
    static constexpr int grabWidth = 225, grabHeight = 215;
    static constexpr int settleMilliseconds = 265;

    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A unit was picked in the slot (activate is always 0 for a pick). */
        virtual void slotUnitChanged (FXRackView* rackView, FXRackSlotView* slot, int activate) = 0;
        /** Two neighbouring slots exchanged places; a and b carry their positions before the swap. */
        virtual void slotsSwapped (FXRackView* rackView, FXRackSlotView* a, FXRackSlotView* b) = 0;
        virtual void parameterChanged (int rack, int index, FXUnitView* panel, float value) = 0;
        virtual void parameterGestureBegin (int rack, int index, FXUnitView* panel) = 0;
        virtual void parameterGestureEnd (int rack, int index, FXUnitView* panel) = 0;
    };

    /** rackIndex: 0 Pre, 1 Loop, 2 Post; background: the row's slot picture. */
    FXRackView (int rackIndex, const juce::Image& background);
    ~FXRackView() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    int getRackIndex() const noexcept                        { return rackIndex; }

    /** The slot at a position, left to right; null outside 0..3. */
    FXRackSlotView* getSlot (int position) const noexcept;

    /** Reports the swap to the listeners first, then exchanges the two slots' places in the row
        and their slot indices. The slot views are not moved. */
    void swapSlots (int a, int b);

    /** After a display-scale change: new slot pictures, move handles, knob shadows and control
        pictures. Nothing is repainted here. */
    void reloadImages (const juce::Image& background);

    /** With false, a drop puts the slots straight at their places instead of animating them.
        Without a display they are always put there straight (the animation needs one). */
    void setAnimatesDrops (bool shouldAnimate) noexcept      { animatesDrops = shouldAnimate; }

    bool isDragging() const noexcept                         { return draggedSlot != nullptr; }
    bool isSettling() const noexcept                         { return animator.isAnimating(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void resized() override;

private:
    void gestureBegin (FXRackSlotView* slot, FXUnitView* panel, int index) override;
    void gestureEnd (FXRackSlotView* slot, FXUnitView* panel, int index) override;
    void valueChanged (FXRackSlotView* slot, FXUnitView* panel, int index, float value) override;
    void unitChanged (FXRackSlotView* slot) override;

    int localIndex (const FXRackSlotView& slot, int index) const noexcept;
    static int overlapWidth (const FXRackSlotView& slot, juce::Rectangle<int> dragged);
    juce::Rectangle<int> slotBounds (int position) const noexcept;

    std::array<std::unique_ptr<FXRackSlotView>, numSlots> slots;
    juce::ListenerList<Listener> listeners;
    const int rackIndex;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    FXRackSlotView* draggedSlot = nullptr;
    juce::ComponentAnimator animator;
    BVFillComponent dropIndicator;
    bool animatesDrops = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXRackView)
};
