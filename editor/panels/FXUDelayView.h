#pragma once

#include "editor/panels/PivrelSyncableView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The insert delay's panel: five small knobs and the Sync switch, whose title reaches above
    the panel's top edge; Time shows a note value while Sync is on. */
class FXUDelayView : public PivrelSyncableView
{
public:
    FXUDelayView() : PivrelSyncableView (&UnitPanelLayouts::delay) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUDelayView)
};
