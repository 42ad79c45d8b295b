#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the delay section's two horizontal sliders: a thin dark track, the thumb picture
    centred on the value, and above the track a value text box on a dark plate whose top edge
    carries an inner shadow.

    Each PivrelSlider owns one by value and installs it on itself; the slider's text box is a
    child of the slider and so draws through it as well. The slider fills thumbImage (and the
    editor refills it after a display-scale change). Message thread only.
*/
class PivrelSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PivrelSliderLookAndFeel();

    /** The text box plate, the value text, the box outline, the shadow along its top edge and
        the track line. */
    static constexpr juce::uint32 plateColour   = 0xff323729;
    static constexpr juce::uint32 textColour    = 0xff9bd9c3;
    static constexpr juce::uint32 outlineColour = 0xff31312f;
    static constexpr juce::uint32 shadowColour  = 0xe6000000;
    static constexpr juce::uint32 trackColour   = 0xff2f2f2f;

    /** Half the thumb picture's logical width: the track is inset by it on both sides, so that
        the thumb stays inside the slider at either end. */
    static constexpr int thumbRadius = 7;

    /** Height of the track area below the text box (the thumb picture's logical height). */
    static constexpr int trackHeight = 32;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    /** Where the text box sits across the top: 0 at the left edge, 1 centred, 2 at the right edge. */
    int textBoxAlignment = 0;

    /** The thumb, 14 x 32 logical pixels (a 2x picture on a high-density display). */
    juce::Image thumbImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelSliderLookAndFeel)
};
