#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A button showing one of two pictures, stretched over its bounds, that flips between them on
    every release (wherever the mouse is released) and then calls onClick, which reads `state`
    to learn the new state. The owner may write `state` directly without a callback. While held
    down the picture is drawn at opacity 0.7. A cancelled press (CutOffPresses) flips nothing.
    Message thread only.
*/
class ImageToggleButton : public juce::Component
{
public:
    ImageToggleButton() = default;
    ~ImageToggleButton() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool pressed = false;
    juce::uint8 state = 0;          ///< 0 or 1: index of the picture shown
    juce::Image images[2];
    std::function<void()> onClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageToggleButton)
};
