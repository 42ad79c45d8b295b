#pragma once

#include "editor/browser/PMRevealButtonStyle.h"
#include "processor/PresetLibrary.h"

/** The header strip in the plug-in window: the current preset's name, centred, with a previous
    arrow at its left end and a next arrow at its right end. A click on the strip opens the
    browser (a cancelled press, see CutOffPresses, opens nothing); the arrows step through the
    presets. It lives in the window whether or not the
    browser is open; its owner writes `entry` and switches the arrows. Message thread only. */
class PMRevealButton : public juce::Component,
                       public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void open() = 0;
        virtual void next() = 0;
        virtual void previous() = 0;
        virtual bool hasNext() = 0;
        virtual bool hasPrevious() = 0;
    };

    PMRevealButton (PMRevealButtonStyle style, Delegate* delegate);
    ~PMRevealButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (PMSimpleButton* button) override;

    PMRevealButtonStyle style;
    juce::Justification justification { juce::Justification::centred };
    bool pressed = false;
    Delegate* delegate;
    PresetEntry entry;                 ///< the preset shown; "Unknown" until the owner writes one
    PMSimpleButton previousButton, nextButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMRevealButton)
};
