#pragma once

#include "editor/BVUICallback.h"
#include "editor/EComponent.h"
#include "processor/FXUnit.h"

#include <memory>

/** The abstract control panel a rack slot shows for its effect unit.

    A panel holds its slot's unit type, the slot's bypass state, a private display unit and its
    listeners; every control of the panel reports to the panel (as its BVUICallback), and the
    panel passes the control's gestures and values on to its listeners with the unit parameter
    index. Values coming from the processor are pushed in with setControlValue and reach no
    listener.

    The display unit is a unit of the slot's type made by the factory. It only answers names,
    unit labels, defaults, display conversions, the option flag and sync ranges: it never
    processes audio, is never initialised and never receives parameter values. The panel owns
    it from the moment the owner hands it over.

    Message thread only.
*/
class FXUnitView : public juce::Component,
                   public BVUICallback
{
public:
    /** Receives the gestures and values of a panel's controls (the slot view). */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The user starts moving the control of unit parameter index. */
        virtual void gestureBegin (FXUnitView* panel, int index) = 0;
        /** The user lets go of it. */
        virtual void gestureEnd (FXUnitView* panel, int index) = 0;
        /** The control of unit parameter index now has this normalised value. */
        virtual void valueChanged (FXUnitView* panel, int index, float value) = 0;
    };

    FXUnitView();
    ~FXUnitView() override;

    /** The control of unit parameter index, or null. */
    virtual EComponent* getControl (int index);

    /** The area of a parameter's control in the panel's coordinates (empty for an index without
        a control): the anchor above which the owner shows the control's value. */
    juce::Rectangle<int> getControlArea (int index);

    /** Sets the display unit's option for the parameter first (the Loop row's distortion), then
        gives the two-argument text. */
    virtual juce::String getParameterText (int index, float value, bool option);

    /** The value text of a unit parameter's normalised value; empty without a display unit. */
    virtual juce::String getParameterText (int index, float value);

    virtual int getUnitType() const;

    /** Builds the panel's controls for a unit of its type (nothing in this base). */
    virtual void setUnit (FXUnit* unit);

    virtual bool isBypassed() const;
    virtual void setBypassed (bool shouldBeBypassed);

    virtual float getControlValue (int index);

    /** Shows a value pushed in by the owner; no listener is told. */
    virtual void setControlValue (int index, float value);

    virtual void notifyValueChanged (EComponent* control, int index, float value);
    virtual void notifyGestureBegin (EComponent* control, int index);
    virtual void notifyGestureEnd (EComponent* control, int index);

    /** The display unit's default of a parameter (a knob's double-click value); 0 without one. */
    float getDefaultValue (int index) override;

    void valueChanged (EComponent* control, int index, float value) override;
    void gestureBegin (EComponent* control, int index) override;
    void gestureEnd (EComponent* control, int index) override;

    /** Registers a listener unless it is registered already. Listeners are not owned and must
        remove themselves (or outlive the panel). */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setUnitType (int type) noexcept                   { unitType = type; }

    /** Hands over the display unit; the panel deletes any previous one. */
    void setDisplayUnit (std::unique_ptr<FXUnit> unit) noexcept;
    FXUnit* getDisplayUnit() const noexcept                 { return displayUnit.get(); }

    /** What an owner does with a new panel: sets the unit type, hands over a new display unit
        of that type from the factory and builds the controls from it. */
    void showUnitOfType (int type);

protected:
    int unitType = 0;
    bool bypassed = false;
    juce::ListenerList<Listener> listeners;
    std::unique_ptr<FXUnit> displayUnit;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUnitView)
};
