#pragma once

#include "editor/EComponent.h"

/** A flat, framed text plate: a filled box with a frame, a soft shading under its top edge
    and one centred line of text (shortened with an ellipsis when it does not fit).

    The look is held in public fields that the owner writes directly and then repaints.
    setValue (float) stores the value and repaints on every call, without comparing.
*/
class ValueBox : public EComponent
{
public:
    ValueBox();
    ~ValueBox() override = default;

    void paint (juce::Graphics&) override;

    using EComponent::setValue;
    void setValue (float newValue) override;

    /** The colour of a role: 0 plate, 1 frame, 2 text. */
    virtual juce::Colour getColour (int index) const;

    /** The text to draw. */
    virtual const juce::String& getText() const;

    juce::Colour colours[3] { juce::Colour (0xff73694f), juce::Colour (0xff31312f), juce::Colour (0xff7dbfbe) };
    float frameThickness = 1.0f;   ///< 0 or less draws no frame
    juce::DropShadow shadow { juce::Colour (0xe6000000), 3, { 0, 1 } };
    juce::Font font;
    juce::String text;

protected:
    /** Plate, frame, top shading, then selects the font and the text colour. */
    void paintPlate (juce::Graphics&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBox)
};
