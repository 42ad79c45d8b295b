#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The filter's panel: big Frequency and Resonance knobs, the three-position Type switch (LPF
    at the left, value 0) with its title, and the Orders knob snapping to the four slopes. */
class FXUFilterView : public PivrelInsertView
{
public:
    FXUFilterView() : PivrelInsertView (&UnitPanelLayouts::filter) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUFilterView)
};
