#pragma once

#include "tests/support/PendingMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace window_test
{
    /** True when the desktop has a display: the runner runs under xvfb-run (or on a desktop). */
    bool hasDisplay();

    using test_support::deliverPendingMessages;

    /** A top-level window on the desktop whose children the test adds to `content`, driven
        through the peer's own event dispatch rather than by calling the handlers directly.

        The event clock advances by `step` milliseconds per mouse event: a press and release
        closer than 300 ms make a click, further apart a long press. */
    class RealWindow
    {
    public:
        RealWindow() = default;
        ~RealWindow()                                  { close(); }

        /** Sizes the content, puts it on the desktop and shows it; false when it got no peer. */
        bool open (int width, int height);
        void close();

        void mouse (juce::Point<float> at, juce::ModifierKeys mods, int step = 40);
        void wheel (juce::Point<float> at, float deltaY);
        void key (const juce::KeyPress& key)           { peer->handleKeyPress (key); }

        /** Moves the event clock on, e.g. so that the next press starts a new click. */
        void wait (int milliseconds)                   { time += milliseconds; }

        juce::Component content;
        juce::ComponentPeer* peer = nullptr;

    private:
        juce::int64 time = 0;

        JUCE_DECLARE_NON_COPYABLE (RealWindow)
    };
}
