#pragma once

#include "editor/BVImageKnob.h"

/** A BVImageKnob that owns two pictures, loaded by name: the "on" picture while the knob and
    all its parents are enabled, the "off" picture otherwise. The unit panels build their
    knobs as OnOffKnob (42, "small_knob_on", "small_knob_off") and
    OnOffKnob (65, "big_knob_on", "big_knob_off").
*/
class OnOffKnob : public BVImageKnob
{
public:
    OnOffKnob (int knobSize, const juce::String& onImageName, const juce::String& offImageName);
    ~OnOffKnob() override = default;

    const juce::Image* getKnobImage() override;

    /** Loads both pictures again from their names (after the display scale changed). */
    void reloadImages() override;

    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getOffImage() const noexcept { return offImage; }

private:
    juce::Image onImage, offImage;
    juce::String onImageName, offImageName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffKnob)
};
