#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The vibrato's panel: big Frequency and Amount knobs, small Duty and Phase knobs. */
class FXUVibratoView : public PivrelInsertView
{
public:
    FXUVibratoView() : PivrelInsertView (&UnitPanelLayouts::vibrato) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUVibratoView)
};
