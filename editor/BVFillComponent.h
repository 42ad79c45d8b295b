#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component filled with one colour (the rack view's drop indicator). The owner sets
    `colour` directly and repaints. */
class BVFillComponent : public juce::Component
{
public:
    BVFillComponent() = default;
    ~BVFillComponent() override = default;

    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BVFillComponent)
};
