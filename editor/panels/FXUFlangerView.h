#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The flanger's panel: big Speed and Amount knobs, a row of small Feedback, Tone and Mix
    knobs. */
class FXUFlangerView : public PivrelInsertView
{
public:
    FXUFlangerView() : PivrelInsertView (&UnitPanelLayouts::flanger) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUFlangerView)
};
