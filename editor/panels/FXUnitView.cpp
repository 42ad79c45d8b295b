/*
 * Base behaviour of a unit panel: it stores the unit type and the bypass flag, owns a factory-made
 * display unit that supplies texts and defaults, and passes each control callback on to the
 * listeners with the parameter index. The base has no controls, so control lookups give null, zero
 * or an empty area until a subclass overrides them.
 */
#include "editor/panels/FXUnitView.h"

#include "editor/NumberText.h"
#include "units/FXUnitFactory.h"

FXUnitView::FXUnitView()
{
    // The panel itself takes no clicks; a press on its background reaches the rack view.
    setInterceptsMouseClicks (false, true);
}

FXUnitView::~FXUnitView() = default;

EComponent* FXUnitView::getControl (int)
{
    return nullptr;
}

juce::Rectangle<int> FXUnitView::getControlArea (int index)
{
    // getControl is virtual, so a subclass's control gives its bounds here; with the base
    // getControl the area is always empty.
    if (auto* control = getControl (index))
        return control->getBounds();

    return {};
}

juce::String FXUnitView::getParameterText (int index, float value, bool option)
{
    // The option is set before formatting so that the two-argument overload, which subclasses may
    // override, formats with it.
    if (displayUnit != nullptr)
        displayUnit->setParameterOption (index, option);

    return getParameterText (index, value);
}

juce::String FXUnitView::getParameterText (int index, float value)
{
    if (displayUnit == nullptr)
        return {};

    // A null unit label leaves the number followed by a single space.
    const char* label = displayUnit->getParameterUnit (index);
    return NumberText::general ((double) displayUnit->convertFromNormalized (index, value)) + " "
         + juce::String (label != nullptr ? label : "");
}

int FXUnitView::getUnitType() const
{
    return unitType;
}

void FXUnitView::setUnit (FXUnit*) {}

bool FXUnitView::isBypassed() const
{
    return bypassed;
}

void FXUnitView::setBypassed (bool shouldBeBypassed)
{
    bypassed = shouldBeBypassed;
}

float FXUnitView::getControlValue (int)
{
    return 0.0f;
}

void FXUnitView::setControlValue (int, float) {}

void FXUnitView::notifyValueChanged (EComponent*, int index, float value)
{
    listeners.call ([this, index, value] (Listener& l) { l.valueChanged (this, index, value); });
}

void FXUnitView::notifyGestureBegin (EComponent*, int index)
{
    listeners.call ([this, index] (Listener& l) { l.gestureBegin (this, index); });
}

void FXUnitView::notifyGestureEnd (EComponent*, int index)
{
    listeners.call ([this, index] (Listener& l) { l.gestureEnd (this, index); });
}

float FXUnitView::getDefaultValue (int index)
{
    return displayUnit != nullptr ? displayUnit->getDefaultParameter (index) : 0.0f;
}

// Control callbacks go through the virtual notify methods, so a subclass can act on them before
// the listeners hear of them.
void FXUnitView::valueChanged (EComponent* control, int index, float value)
{
    notifyValueChanged (control, index, value);
}

void FXUnitView::gestureBegin (EComponent* control, int index)
{
    notifyGestureBegin (control, index);
}

void FXUnitView::gestureEnd (EComponent* control, int index)
{
    notifyGestureEnd (control, index);
}

void FXUnitView::addListener (Listener* listener)
{
    listeners.add (listener);   // ListenerList ignores one that is already registered
}

void FXUnitView::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void FXUnitView::setDisplayUnit (std::unique_ptr<FXUnit> unit) noexcept
{
    displayUnit = std::move (unit);
}

// The order matters: setUnit builds the controls from the new display unit, and texts formatted
// later read the unit type set first; replacing the display unit deletes the previous one.
void FXUnitView::showUnitOfType (int type)
{
    setUnitType (type);
    setDisplayUnit (std::unique_ptr<FXUnit> (createFXUnit (type)));
    setUnit (displayUnit.get());
}
