#pragma once

#include "editor/browser/PMSimpleButton.h"

/** A yes/no question over the browser: a title, a message and Cancel / Delete buttons on a dark
    plate in the middle of a dimmed area. It reports the answer with the two integers it was given
    when opened, then removes itself from its host.

    The owner opens it by writing `folder` and `preset`, setting the two label texts and adding it
    to the host as its topmost child; the bounds are the owner's. Message thread only. */
class PMModalDialogue : public juce::Component,
                        public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** result is 1 for the confirm button, 0 for Cancel. */
        virtual void dialogueResult (int id, int result, int folder, int preset) = 0;
    };

    PMModalDialogue (juce::Component* host, Delegate* delegate);
    ~PMModalDialogue() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (PMSimpleButton* button) override;

    int folder = 0;
    int preset = 0;
    int id = 0;
    juce::Label title, message;
    PMSimpleButton confirmButton, cancelButton;
    juce::Font font;
    juce::Component* host;
    Delegate* delegate;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMModalDialogue)
};
