#pragma once

#include "editor/browser/PMList.h"

/** A viewport showing one PMList (not owned) with a thin 4-px vertical scrollbar and never a
    horizontal one. The list is always 8 px narrower than the viewport and at least as high as
    the visible area less 5 px; every resize scrolls back to the top. The list must be attached
    with setList before the viewport is first laid out. Message thread only. */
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

    void resized() override;

    ScrollerLookAndFeel scrollerLookAndFeel;
    PMList* list = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMScrollableList)
};
