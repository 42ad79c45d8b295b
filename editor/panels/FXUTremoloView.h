#pragma once

#include "editor/panels/PivrelSyncableView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The tremolo's panel: the big Frequency knob (a note value while Sync is on), Depth, Duty and
    Phase knobs and the Sync switch with its title. */
class FXUTremoloView : public PivrelSyncableView
{
public:
    FXUTremoloView() : PivrelSyncableView (&UnitPanelLayouts::tremolo) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUTremoloView)
};
