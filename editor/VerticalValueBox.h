#pragma once

#include "editor/ValueBox.h"

/** A ValueBox that draws its text one character per line, stacked and centred: each line is
    the font height + 1 pixel tall, and the stack is centred vertically (a stack taller than
    the box runs off both edges equally). */
class VerticalValueBox : public ValueBox
{
public:
    VerticalValueBox() = default;
    ~VerticalValueBox() override = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalValueBox)
};
