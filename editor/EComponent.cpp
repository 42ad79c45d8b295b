/*
 * Stores a control's value and pulls the owner's value through the callback, reporting back only
 * on a change.
 */
#include "editor/EComponent.h"

void EComponent::setValue (float newValue, bool repaintNow)
{
    value = newValue;

    if (repaintNow)
        repaint();
}

void EComponent::updateFromCallback (bool notify)
{
    jassert (callback != nullptr);

    if (callback == nullptr)
        return;

    const float v = callback->getValue (parameterIndex);

    // Exact float comparison; only a different value is set and reported.
    if (v != value)
    {
        setValue (v);

        if (notify)
            callback->valueChanged (this, parameterIndex, value);
    }
}
