#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The size at which a browser button draws its picture, in component units. */
struct PMImageSize
{
    float width = 0.0f;
    float height = 0.0f;
};

/** The preset browser's push button: draws one of three pictures (or a text when it has no
    normal picture) and reports a completed click to its delegate.

    A click is a press and a release inside the button while it is enabled; a release outside
    cancels it, as does a cut-off press being cancelled (CutOffPresses), and a press while
    disabled does nothing. The button's own `enabled` flag is
    independent of the component's enablement, which stays untouched.

    The owner fills in the pictures, `imageSize` and `delegate` right after construction. A
    delegate may remove the button (or its parent) from the screen during `buttonClicked` but must
    not delete it. Message thread only.
*/
class PMSimpleButton : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void buttonClicked (PMSimpleButton* button) = 0;
    };

    PMSimpleButton();
    ~PMSimpleButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    /** Stores the flag; repaints only when it changes. */
    void setButtonEnabled (bool shouldBeEnabled);

    bool isButtonEnabled() const noexcept   { return enabled; }
    bool isPressed() const noexcept         { return pressed; }

    /** The picture for the current state: disabled, else pressed, else normal. */
    const juce::Image& currentImage() const noexcept;

    juce::String text;              ///< drawn only without a normal picture
    juce::Image normalImage;
    juce::Image pressedImage;
    juce::Image disabledImage;
    PMImageSize imageSize;          ///< 0 or less in either dimension: stretched over the button
    Delegate* delegate = nullptr;   ///< not owned

private:
    bool enabled = true;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSimpleButton)
};
