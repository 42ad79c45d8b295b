#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Takes the rest of the click that closed an overlay, so that it never reaches what the overlay
    covered.

    The second press of a double click goes to whatever lies under the pointer when it comes, and
    by then the overlay whose button took the first press is gone: the press would land on a row
    of the list beneath and load that preset. catchRestOfLastClick puts this transparent patch,
    as the host's topmost child, over the spot of the last press, as large as the distance within
    which a press still continues it, for the rest of the time within which it can. Every press
    on the patch is ignored and keeps it there for one more multi-click time; it leaves by itself
    when that time has passed, and dismiss takes it off at once. Presses elsewhere are not
    touched. A press on the spot that comes just after the multi-click time, before the patch has
    gone, is ignored too. Message thread only. */
class PMClosingClickCatcher : public juce::Component,
                              private juce::Timer
{
public:
    PMClosingClickCatcher();
    ~PMClosingClickCatcher() override;

    /** Puts the patch into host over the last press of the pointer, unless the time within which
        that press can be followed by another of the same click has already passed. */
    void catchRestOfLastClick (juce::Component& host);

    /** Takes the patch off its host, if it is on one. */
    void dismiss();

    bool isCatching() const noexcept   { return getParentComponent() != nullptr; }

    void mouseDown (const juce::MouseEvent&) override;

    /** How far, in the desktop's units, a press may lie from the one before and still continue
        its click. */
    static constexpr float reach = 8.0f;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMClosingClickCatcher)
};
