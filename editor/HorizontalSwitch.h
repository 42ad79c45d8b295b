#pragma once

#include "editor/BVSwitch.h"

/** A two-position switch: a pill-shaped track with a round thumb, value 1 with the thumb at the
    left end, 0 at the right end.

    A press begins a gesture (when a callback is set and parameterIndex is not -1). Dragging
    the thumb flips the value once the candidate value - (dx / width) crosses 0.5, reporting
    each flip. Releasing inside the switch toggles when no drag changed the value, and then
    reports the value (also after a drag that already did); releasing outside, or a cancelled
    press (CutOffPresses), changes nothing and reports no value. The gesture always ends on
    release.

    Owners may change the colours and the inset after construction and repaint.
*/
class HorizontalSwitch : public BVSwitch
{
public:
    HorizontalSwitch() = default;
    ~HorizontalSwitch() override = default;

    using EComponent::setValue;
    void setValue (float newValue) override;

    /** The left edge of the thumb as drawn now, in pixels. */
    virtual int getThumbX() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::Point<int> lastMousePosition;
    bool mouseIsDown = false;
    bool changedDuringDrag = false;
    juce::Colour onColour { 0xff91c658 };
    juce::Colour offColour { 0xffcb6104 };
    juce::Colour thumbColour { 0xff838383 };
    float inset = 1.0f;

protected:
    bool reportsGestures() const noexcept { return callback != nullptr && parameterIndex != -1; }

    /** The value a release inside the switch sets when no drag changed it: the other position. */
    virtual float valueForClick() const noexcept     { return value >= 0.5f ? 0.0f : 1.0f; }

    /** Draws the track with the given inset and the thumb at thumbX with the given dot colour. */
    void paintSwitch (juce::Graphics&, float trackInset, int thumbX, juce::Colour dotColour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalSwitch)
};
