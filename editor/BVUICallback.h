#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EComponent;

/** The interface through which every editor control reports to its one owner (the editor,
    a unit panel or a slot view), implemented by the owner through multiple inheritance.

    parameterIndex is the control's own parameter index (-1 when it stands for none).
    Calls arrive synchronously on the message thread, from inside the control's mouse
    handlers. A gesture is bracketed: gestureBegin, any number of valueChanged, gestureEnd.
*/
class BVUICallback
{
public:
    virtual ~BVUICallback() = default;

    /** The user changed the control's normalised value (0..1). */
    virtual void valueChanged (EComponent* control, int parameterIndex, float value) = 0;

    /** The mouse entered or left a knob or switch. */
    virtual void controlEntered (EComponent*, int) {}
    virtual void controlExited (EComponent*, int) {}

    /** A knob was pressed or double-clicked; centre is the knob's centre in its parent. */
    virtual void showValue (EComponent*, int, juce::Point<float> /*centre*/) {}

    /** A knob was released or double-clicked; sent just before gestureEnd. */
    virtual void controlReleased (EComponent*, int) {}

    /** Two notifications no control sends; kept as hooks for owners. */
    virtual void controlHoverStarted (EComponent*) {}
    virtual void controlHoverEnded (EComponent*) {}

    /** Text queries no control makes. */
    virtual juce::String getValueString (int /*parameterIndex*/) { return "strVal"; }
    virtual juce::String getParameterName (int parameterIndex) { return "PAR" + juce::String (parameterIndex); }

    /** The value a knob takes on a double-click. */
    virtual float getDefaultValue (int /*parameterIndex*/) { return 0.0f; }

    /** The owner's current value of a parameter, read by EComponent::updateFromCallback. */
    virtual float getValue (int /*parameterIndex*/) { return 0.0f; }

    /** The user starts or ends moving a control. */
    virtual void gestureBegin (EComponent* control, int parameterIndex) = 0;
    virtual void gestureEnd (EComponent* control, int parameterIndex) = 0;
};
