#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The value overlay: a small dark plate that floats above a control while the user changes
    it and shows the value as one centred line of text.

    The owner (the editor) writes the public fields: `text` (nothing is drawn while it is
    empty), `shown` (the fade target, true while a change lasts) and `alpha` (the current fade
    level 0..1). Its timer calls stepFade() every tick, which moves alpha by 0.08 towards the
    target and applies it as the component's alpha. The view takes no mouse clicks and starts
    invisible (alpha 0). Message thread only.
*/
class BVChangeView : public juce::Component
{
public:
    BVChangeView();
    ~BVChangeView() override = default;

    void paint (juce::Graphics&) override;
    void resized() override {}

    /** One fade step of the owner's timer: alpha += 0.08 towards 1 while shown, towards 0
        otherwise, clamped to 0..1, then applied with setAlpha. */
    void stepFade();

    /** The overlay's bounds for a control: 64 x 18, centred over the control horizontally,
        its top 28 pixels above the control's top. */
    static juce::Rectangle<int> boundsAbove (juce::Rectangle<int> controlBounds);

    /** The font the text is drawn with: the shared editor font at 12 px (or the same face,
        height and kerning made locally while no editor holds the shared record). */
    static juce::Font getOverlayFont();

    static constexpr float fadeStep = 0.08f;

    bool shown = false;
    juce::String text;
    float alpha = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BVChangeView)
};
