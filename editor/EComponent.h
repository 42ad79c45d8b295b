#pragma once

#include "editor/BVUICallback.h"

/** The abstract base of the editor's own controls: a component holding one normalised value
    (0..1) and the index of the parameter it stands for, reporting to one BVUICallback.

    Owners create the control, then call setParameterIndex, setCallback and setValue and add
    it as a child. The callback is not owned and must outlive the control's use of it.
    Message thread only.
*/
class EComponent : public juce::Component
{
public:
    EComponent() = default;
    ~EComponent() override = default;

    virtual void setCallback (BVUICallback* newCallback) { callback = newCallback; }
    BVUICallback* getCallback() const noexcept { return callback; }

    /** Sets the value as the control's class decides (each class says whether it compares). */
    virtual void setValue (float newValue) = 0;

    /** Stores the value; repaints the whole control when repaintNow is true. */
    virtual void setValue (float newValue, bool repaintNow);

    virtual float getMinimumDisplayValue() const { return 0.0f; }
    virtual float getMaximumDisplayValue() const { return 0.0f; }

    virtual float getValue() const { return value; }

    virtual void setParameterIndex (int index) { parameterIndex = index; }
    virtual int getParameterIndex() const { return parameterIndex; }

    virtual float getNormalisedValue() const { return getValue(); }
    virtual void setNormalisedValue (float v) { setValue (v); }

    /** A hook no control uses. */
    virtual void valueWasSetByOwner() {}

    /** Pulls the owner's value (callback->getValue (parameterIndex)); when it differs from the
        control's value, sets it with setValue (v) and, when notify is true, reports it back
        with valueChanged. The control must have a callback. */
    virtual void updateFromCallback (bool notify);

    /** Loads the control's pictures again (after the display scale changed). */
    virtual void reloadImages() {}

protected:
    BVUICallback* callback = nullptr;
    float value = 0.0f;
    int parameterIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EComponent)
};
