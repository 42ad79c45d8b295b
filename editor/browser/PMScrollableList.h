#pragma once

#include "editor/browser/PMList.h"

/** A viewport showing one PMList (not owned) with a thin 4-px vertical scrollbar and never a
    horizontal one. The list is always 8 px narrower than the viewport and at least as high as
    the visible area less 5 px; every resize scrolls back to the top. The list must be attached
    with setList before the viewport is first laid out.

    Keys: while it holds the keyboard focus, Up, Down, Page Up, Page Down, Home and End scroll it
    (when it has a scrollbar). It wants the focus only from a press anywhere in it (a row, a bin,
    the scrollbar, the empty part; not a press that the list ignores) until the focus goes to
    another component, it leaves the screen, or releaseKeyboardFocus; the whole window losing
    the focus does not end it. So a window that gets the focus back hands it to the column only
    when the column was the last thing pressed that takes keys, never instead of a text field
    clicked since. Message thread only. */
class PMScrollableList : public juce::Viewport
{
public:
    /** Draws the scrollbar as a dark track with a light thumb, both 2 px short of their length. */
    class ScrollerLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                            bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                            bool isMouseOver, bool isMouseDown) override;
    };

    PMScrollableList();
    ~PMScrollableList() override;

    void setList (PMList* list);

    /** Sizes the list: (0, 0, viewport width - 8, max(visible height - 5, rows × 24)). */
    void updateListSize();

    /** Stops wanting the keyboard focus and gives it away when it holds it; a later press in
        the column takes it again. */
    void releaseKeyboardFocus();

    void resized() override;
    void focusLost (FocusChangeType) override;

    ScrollerLookAndFeel scrollerLookAndFeel;
    PMList* list = nullptr;

private:
    /** Hears the presses in the whole column, after the pressed component has had them. */
    struct PressWatcher : public juce::MouseListener
    {
        explicit PressWatcher (PMScrollableList& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent&) override;

        PMScrollableList& owner;
    };

    PressWatcher pressWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMScrollableList)
};
