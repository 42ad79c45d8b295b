#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Ends the presses that the system cut off unseen.

    The system sends a press's drags and its release to the window that took the press. When that
    window goes away while the button is held (its host hides, unmaps or reparents it, deletes the
    editor, or takes the editor out of it), the release goes to some other window and the
    framework never hears it. The framework keeps one state per mouse source, and one set of
    modifier keys, for the whole process, so it goes on believing the button held: the next press
    in any window of the process would reach the old control as more of the old drag.

    Cancelling such a press gives the control under it its release with isCancelling() true for
    the duration, and then clears the buttons from the process's modifier keys. A control that
    acts on a release checks isCancelling() and then only ends what the press began (a gesture, a
    pressed look): a cancelled press does nothing that a release would do, and moves no value. The
    framework's own buttons are let go before the release, so that they do not click, and a combo
    box's open menu is closed. The release reaches the control at the point where the pointer is,
    in the control's own coordinates, also when the control's window was already taken away. It
    carries the time of a long press, so that the framework counts no click of it: no click or
    double-click handler runs on it, and no label opens its text editor. The press itself still
    counts as the first press of a double-click (the framework keeps the time and place of every
    press, and the hand did press): the next press within the double-click time, at the same
    place, completes one.

    Message thread only.
*/
class CutOffPresses
{
public:
    /** True while a cut-off press is being ended: what the control under it receives now is no
        release of the user's. */
    static bool isCancelling() noexcept;

    /** Cancels every press held on root or on a component inside it. formerWindow is the
        top-level component the presses came through, for a root that was already taken out of it
        (null: root's own window). Answers whether any press was cancelled. */
    static bool cancelPressesInside (juce::Component& root, juce::Component* formerWindow = nullptr);

    /** Cancels every press of the process whose release was lost: held on a component that is no
        longer showing, or one whose button the window system held when it was pressed (a Watch
        notes that) and now holds no more, while no release of it waits to be handled. However
        briefly its window went away, the next press then starts afresh. Cheap while no button is
        held; each call with a held press costs one round trip to the window system, on the
        framework's own connection. */
    static void cancelPressesWhoseReleaseWasLost();

    /** Notes every press on a component and inside it with whether the window system held its
        button when the press arrived: a press the system never held (one made up by a program
        rather than by a person's hand) is never judged lost by the system's word. Each editor
        watches itself; the notes are the process's, one per mouse source. Costs one round trip
        to the window system per press. */
    class Watch : private juce::MouseListener
    {
    public:
        explicit Watch (juce::Component& root);
        ~Watch() override;

    private:
        void mouseDown (const juce::MouseEvent&) override;

        juce::Component& root;

        JUCE_DECLARE_NON_COPYABLE (Watch)
    };

private:
    static void cancel (const juce::MouseInputSource& source, juce::Component& under, juce::Component* formerWindow);
};
