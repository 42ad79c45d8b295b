#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The compressor's panel: the big Sustain knob, the Output knob and the FAST / SLOW Type
    switch. */
class FXUCompressorView : public PivrelInsertView
{
public:
    FXUCompressorView() : PivrelInsertView (&UnitPanelLayouts::compressor) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUCompressorView)
};
