#pragma once

#include "editor/BVImageKnob.h"

#include <vector>

/** A transparent drawing layer behind the delay-section controls: one straight connecting line
    and, for every registered knob, three tick marks (start, middle and end of its 270-degree
    travel) and the knob's drop-shadow picture.

    The knobs are not owned; they must be children of the same parent, which this layer
    covers from its origin, so their positions are used as they are. The owner writes the
    public fields and repaints. The layer starts buffered to an image, so it is redrawn only
    when it is repainted; an owner may turn the buffering off (the plug-in window does, for a
    layer that covers the whole window). Message thread only.
*/
class BackgroundDrawings : public juce::Component
{
public:
    BackgroundDrawings();
    ~BackgroundDrawings() override = default;

    void paint (juce::Graphics&) override;

    std::vector<BVImageKnob*> knobs;           ///< not owned
    juce::Image shadowImage;                   ///< "small_knob_shadow"; drawn from 18 px left of each knob
    juce::Line<float> line;                    ///< the connecting line, in this layer's coordinates
    juce::Colour lineColour { 0x00000000 };
    juce::Colour tickColour { 0x00000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundDrawings)
};

/** Draws what lies behind a small knob: three 0.5 px tick marks (start, middle and end of its
    270-degree travel) from 3 to 7 px outside the knob's circle, in g's current colour, then the
    knob's shadow picture from 18 px left of the knob.

    knobBounds: the knob component's position and width, with the knob's size as its height
    (the circle is centred across the width, at the top). */
void drawSmallKnobDecoration (juce::Graphics& g, juce::Rectangle<int> knobBounds, const juce::Image& shadow);
