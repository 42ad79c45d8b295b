#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The bit crusher's panel: one big Bits knob. */
class FXUBitCrushView : public PivrelInsertView
{
public:
    FXUBitCrushView() : PivrelInsertView (&UnitPanelLayouts::bitCrush) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUBitCrushView)
};
