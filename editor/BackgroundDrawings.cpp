/*
 * Paints the delay section's backdrop: the connecting line when it has length, then ticks and a
 * shadow for each registered knob through drawSmallKnobDecoration.
 */
#include "editor/BackgroundDrawings.h"

#include "editor/EmbeddedImages.h"

BackgroundDrawings::BackgroundDrawings()
    : shadowImage (loadEmbeddedImage ("small_knob_shadow"))
{
    setBufferedToImage (true);
}

void BackgroundDrawings::paint (juce::Graphics& g)
{
    if (line.getLength() > 0.0f)
    {
        g.setColour (lineColour);
        g.drawLine (line);
    }

    for (auto* knob : knobs)
    {
        if (knob == nullptr)
            continue;

        g.setColour (tickColour);
        // Passes the knob's size as the height, so the ticks circle the drawn picture rather than
        // the whole component.
        drawSmallKnobDecoration (g, { knob->getX(), knob->getY(), knob->getWidth(), knob->size }, shadowImage);
    }
}

void drawSmallKnobDecoration (juce::Graphics& g, juce::Rectangle<int> knobBounds, const juce::Image& shadow)
{
    // cos 45 degrees: the outer ticks sit 135 degrees either side of upright, matching
    // angleForValue's range.
    constexpr float diagonal = 0.70710677f;

    const int x = knobBounds.getX();
    const int y = knobBounds.getY();
    const float s = (float) knobBounds.getHeight();

    const float cx = (float) x + (float) knobBounds.getWidth() / 2.0f;
    const float cy = (float) y + s / 2.0f;
    // A 35 px knob gives r = 20.5 and R = 24.5, so each tick runs from 3 to 7 px outside the
    // circle.
    const float r = s / 2.0f + 3.0f;
    const float R = r + 4.0f;

    g.drawLine (cx - diagonal * r, cy + diagonal * r, cx - diagonal * R, cy + diagonal * R, 0.5f);
    g.drawLine (cx, cy - r, cx, cy - R, 0.5f);
    g.drawLine (cx + diagonal * r, cy + diagonal * r, cx + diagonal * R, cy + diagonal * R, 0.5f);

    drawImageAt (g, shadow, x - 18, y, 1.0f);
}
