#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The reverb's panel: big Width and Size knobs, small Damping and Mix knobs. */
class FXUReverbView : public PivrelInsertView
{
public:
    FXUReverbView() : PivrelInsertView (&UnitPanelLayouts::reverb) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUReverbView)
};
