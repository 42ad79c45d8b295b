#pragma once

#include "editor/EComponent.h"

/** A rotary knob drawn by turning one picture: -135 degrees at value 0, upright at 0.5,
    +135 degrees at 1.

    Dragging upward raises the value by 0.45 / max (60, height) per pixel (a tenth of that
    with Alt held); every drag event reports valueChanged, also when the clamped value did not
    move. A press begins a gesture and shows the value, a release ends it; a double-click sets
    the owner's default as one complete gesture; the wheel changes the value inside a gesture
    of its own. With numSteps >= 2 the value snaps to numSteps equal positions on release
    (truncating; not when the press is cancelled, see CutOffPresses) and is always drawn snapped.

    The picture is not owned: the owner points `image` at a picture it keeps alive (several
    knobs may share one) and must do so before the knob is painted.
*/
class BVImageKnob : public EComponent
{
public:
    BVImageKnob() = default;
    ~BVImageKnob() override = default;

    /** The picture to rotate; subclasses may choose it by state. */
    virtual const juce::Image* getKnobImage() { return image; }

    using EComponent::setValue;
    void setValue (float newValue) override;
    void setValue (float newValue, bool repaintNow) override;
    void updateFromCallback (bool notify) override;

    /** The value as drawn: snapped when numSteps >= 2. */
    float getShownValue() const noexcept;

    /** The angle the picture is drawn at for a value, radians clockwise from upright. */
    static float angleForValue (float shownValue) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    const juce::Image* image = nullptr;          ///< not owned
    bool mouseIsDown = false;
    juce::Point<int> lastMousePosition;
    int size = 35;                               ///< drawn picture size in pixels; centre lies size / 2 below the top
    int numSteps = 0;                            ///< 0: continuous; >= 2: snaps on release

private:
    static float snapToSteps (float v, int steps) noexcept;
    juce::Point<float> centreInParent() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BVImageKnob)
};
