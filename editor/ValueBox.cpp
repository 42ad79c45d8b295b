/*
 * Draws a framed text plate from public fields. paint calls paintPlate, which leaves the font and
 * the text colour selected, and then draws getText, which subclasses may override.
 */
#include "editor/ValueBox.h"

ValueBox::ValueBox() = default;

void ValueBox::setValue (float newValue)
{
    EComponent::setValue (newValue, true);
}

juce::Colour ValueBox::getColour (int index) const
{
    jassert (index >= 0 && index < 3);
    // The assert fires only in debug builds; the clamp keeps a bad index inside the array in
    // release builds too.
    return colours[juce::jlimit (0, 2, index)];
}

const juce::String& ValueBox::getText() const
{
    return text;
}

void ValueBox::paintPlate (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.fillAll (getColour (0));

    if (frameThickness > 0.0f)
    {
        g.setColour (getColour (1));
        // The frame is stroked along the component's own bounds, so part of its thickness falls
        // outside and is clipped.
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), frameThickness);
    }

    juce::Path topEdge;
    topEdge.addRectangle (0.0f, 0.0f, w, 1.0f);
    shadow.drawForPath (g, topEdge);

    g.setFont (font);
    g.setColour (getColour (2));
}

void ValueBox::paint (juce::Graphics& g)
{
    paintPlate (g);
    // The text area starts one pixel down, below the shaded top line.
    g.drawText (getText(), juce::Rectangle<int> (0, 1, getWidth(), getHeight()), juce::Justification::centred, true);
}
