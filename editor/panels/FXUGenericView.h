#pragma once

#include "editor/panels/PivrelInsertView.h"

/** The panel of the empty unit, the phaser and the equalizer (and of any unknown type): small
    knobs on a grid of three columns for five or more parameters, else two, centred in the
    panel's current size. The empty unit has no parameters and so shows nothing. */
class FXUGenericView : public PivrelInsertView
{
public:
    FXUGenericView();

    int getControlKind (int index) override;
    juce::Point<int> getControlPosition (int index) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUGenericView)
};
