#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The pitch shifter's panel: the big Pitch knob under the Range and Gain knobs.

    The Pitch text follows the panel's own Range knob, since the display unit never learns the
    Range parameter: (2 * pitch - 1) * (0.05 + 0.95 * range) * 100 with two decimals. */
class FXUPitchShiftView : public PivrelInsertView
{
public:
    FXUPitchShiftView() : PivrelInsertView (&UnitPanelLayouts::pitchShift) {}

    using PivrelInsertView::getParameterText;
    juce::String getParameterText (int index, float value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUPitchShiftView)
};
