/*
 * Builds the Pitch knob's text from the panel's own Range knob; every other parameter, and a panel
 * without a display unit, uses the base text.
 */
#include "editor/panels/FXUPitchShiftView.h"

#include "editor/NumberText.h"

juce::String FXUPitchShiftView::getParameterText (int index, float value)
{
    if (index != 0 || displayUnit == nullptr)
        return PivrelInsertView::getParameterText (index, value);

    const float range = getControlValue (2);
    // Range 0 gives a span of 0.05, so the Pitch ends read −5.00 and 5.00; range 1 makes them read
    // −100.00 and 100.00.
    const float r = range * 0.95f + 0.05f;
    const float p = (1.0f - r) * 0.5f + value * r;
    const char* label = displayUnit->getParameterUnit (0);

    return NumberText::fixed ((double) ((2.0f * p - 1.0f) * 100.0f), 2) + " " + (label != nullptr ? label : "");
}
