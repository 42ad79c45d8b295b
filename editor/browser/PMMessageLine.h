#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One line of words across the bottom of the browser's columns that tells the user why an action
    failed, such as: Could not save "Old": the folder is read-only. It is visible exactly while it
    holds a text; a click on it hides it. A text too long for the line is narrowed a little and
    then cut with an ellipsis, never wrapped. Message thread only. */
class PMMessageLine : public juce::Component
{
public:
    PMMessageLine();
    ~PMMessageLine() override;

    /** Shows text (an empty one hides the line) and repaints. */
    void show (const juce::String& text);

    /** Shows what failed, on what, and why: action "name": reason. A name too long for the line is
        shortened in its middle, so that the reason is always seen whole. */
    void showFailure (const juce::String& action, const juce::String& name, const juce::String& reason);

    /** Hides the line and forgets its text. */
    void clear();

    const juce::String& getText() const noexcept   { return text; }

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Font font;
    juce::Colour plateColour { 0xf0141414 };
    juce::Colour markColour { 0xffe0805a };
    juce::Colour textColour { 0xffeeeeee };

    /** The narrowest the words are drawn, as a share of their width. */
    static constexpr float narrowestScale = 0.85f;

private:
    float roomForText() const;

    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMMessageLine)
};
