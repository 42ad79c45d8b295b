#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The booster's panel: the big Boost knob under the Bass and Treble knobs. */
class FXUBoosterView : public PivrelInsertView
{
public:
    FXUBoosterView() : PivrelInsertView (&UnitPanelLayouts::booster) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUBoosterView)
};
