#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the MIX LOCK check box beside the PRESET caption: a small framed square, filled
    with the value colour while the lock is on, and the caption on one line in the editor's label
    face. (The framework's own look wraps "MIX LOCK" onto two cramped lines in its 60 x 20 place.)

    The owner sets the font; the look-and-feel must outlive the buttons that use it.
*/
class MixLockLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MixLockLookAndFeel() = default;
    ~MixLockLookAndFeel() override = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    juce::Font font;
    juce::Colour frameColour { 0xffeeeeee };
    juce::Colour tickColour { 0xff9bd9c3 };
    juce::Colour textColour { 0xffeeeeee };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixLockLookAndFeel)
};
