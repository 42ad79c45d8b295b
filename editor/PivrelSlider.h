#pragma once

#include "editor/PivrelSliderLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <limits>

/** A horizontal slider that edits one host parameter through its normalised value (the delay
    section's feedback slider, and the base of the delay-time slider).

    The owner sets the range, the text suffix (" " + unit) and the text box, points `parameter`
    at the host parameter, then calls setNormalisedValue with the parameter's value and
    setDoubleClickToDefault. From then on every change the user makes (a drag, the wheel, a
    double-click, a value typed into the text box) reaches the parameter inside one
    begin/end gesture; values set by the owner (setNormalisedValue) notify nobody.

    The normalised value maps onto the range in a straight line, whatever the range's skew:
    the skew only shapes how the thumb follows the mouse.

    The text box accepts a number, optionally followed by the slider's unit (the suffix without
    its blank, in any case); anything else is refused and the box shows the value again.

    A drag's gesture that is still open when the slider is destroyed (the window closed during
    the drag) is ended then, once.

    The parameter is not owned and must outlive the slider's use of it. Message thread only.
*/
class PivrelSlider : public juce::Slider
{
public:
    PivrelSlider();
    ~PivrelSlider() override;

    /** Shows a normalised value 0..1 (min + v * (max - min), on the slider's steps) without
        notifying anyone; nothing happens when the slider already shows that step. Like the
        processor, it reads a value that is not finite as 0 and holds others inside 0..1. */
    virtual void setNormalisedValue (float v);

    /** The owner's poll: shows the host's normalised value (setNormalisedValue) unless the user
        holds the slider. It looks again only when the host's value is not the one it was last
        given or the user has changed the slider since, so an unchanged tick costs a comparison;
        a value the host puts back after the user's own change is shown. */
    void followHostValue (float hostValue);

    /** (value - min) / (max - min), limited to 0..1. */
    virtual float getNormalisedValue() const;

    /** Makes a double-click return the slider to its parameter's default. Without a parameter
        nothing changes. */
    virtual void setDoubleClickToDefault();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Passes the wheel on with both deltas scaled by 0.1, for fine steps. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    double getValueFromText (const juce::String& text) override;

    /** The text box is a label that opens a text field when clicked. The label itself takes no
        typed input, so it never wants the keyboard focus: a window that loses the focus hands it
        back, when it regains it, to whatever held it, and a label holding it would swallow the
        keys meant for the field the user just clicked. (The framework makes an editable label
        want the focus whenever it rebuilds the box or changes its editability, which happens
        after a change of look and of enablement; both are answered here.) */
    void lookAndFeelChanged() override;
    void enablementChanged() override;

    /** Called with the slider after each user change has been sent to the parameter. */
    std::function<void (PivrelSlider*)> valueChangedCallback;

    /** True between a mouse press on the slider and its release: the owner's poll leaves the
        slider alone meanwhile, so a value from the host cannot fight the user's drag. */
    bool isDragging = false;

    /** Draws this slider and its text box; installed by the constructor. */
    PivrelSliderLookAndFeel lookAndFeel;

    /** The host parameter the slider edits; not owned; null until the owner sets it. */
    juce::AudioProcessorParameter* parameter = nullptr;

protected:
    /** A normalised value as the processor reads it: 0 when not finite, else held inside 0..1. */
    static float asProcessorReadsIt (float v) noexcept;

    /** Writes the current normalised value to the parameter inside one gesture. */
    void sendValueAsGesture();

    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

private:
    /** The slider value of a normalised value: min + v * (max - min), a reversed range read as
        empty. */
    double valueForNormalised (double v) const;
    double getNormalisedSpan() const;

    void keepTextBoxOutOfTheKeyboardFocus();

    /** The value the slider takes when set to a value: on its steps, inside its range. */
    double shownValueFor (double value) const;

    /** Parses the free form of a typed value: a number with an optional unit. Returns false,
        leaving result alone, for anything else. */
    bool parseNumberWithUnit (const juce::String& text, double& result) const;

    /** The host value followHostValue was last given (NaN before the first), and whether the
        user has changed the slider since. */
    float lastHostValue = std::numeric_limits<float>::quiet_NaN();
    bool changedByUserSinceHostValue = false;

    /** Ends the innermost open gesture of the drag under way, if any. */
    void endDragGesture();

    /** The parameter of the drag under way and how many of its gestures are open (a wheel turn
        during a mouse drag nests one); null and 0 between drags. */
    juce::AudioProcessorParameter* parameterInDrag = nullptr;
    int openDragGestures = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelSlider)
};
