#pragma once

#include "editor/HorizontalSwitch.h"

/** A three-position switch: values 0 (thumb left), 0.5 (middle) and 1 (right).

    A value v stands at position 0 when v < 0.33, 2 when v > 0.66 and 1 otherwise. While the
    mouse is down the running, unsnapped dragValue follows dx / width; whenever its position
    differs from the value's, the value jumps to the snapped dragValue and is reported.
    Releasing inside without such a change snaps the value (a plain click leaves 0, 0.5 and 1
    as they are) and reports it; releasing outside reports nothing. The gesture always ends
    on release.
*/
class HorizontalSwitch3 : public HorizontalSwitch
{
public:
    HorizontalSwitch3() = default;
    ~HorizontalSwitch3() override = default;

    /** 0, 1 or 2 for a value (thresholds 0.33 and 0.66). */
    static int positionOf (float v) noexcept;

    /** 0, 0.5 or 1: the value of the position of v. */
    static float snap (float v) noexcept;

    int getThumbX() const override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    float inset3 = 1.0f;
    float dragValue = 0.0f;

protected:
    /** A plain click snaps the running drag value, which leaves 0, 0.5 and 1 where they are. */
    float valueForClick() const noexcept override    { return snap (dragValue); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalSwitch3)
};
