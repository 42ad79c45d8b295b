#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that shows one picture stretched over its whole bounds (aspect ratio not
    kept), at the graphics context's current opacity. A null picture draws nothing.
    The owner assigns `image` directly and repaints. */
class BVImage : public juce::Component
{
public:
    BVImage() = default;
    ~BVImage() override = default;

    void paint (juce::Graphics&) override;

    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BVImage)
};
