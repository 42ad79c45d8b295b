#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The chorus's panel: big Speed and Amount knobs, small Stereo and Mix knobs. */
class FXUChorusView : public PivrelInsertView
{
public:
    FXUChorusView() : PivrelInsertView (&UnitPanelLayouts::chorus) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUChorusView)
};
