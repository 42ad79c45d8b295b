#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // The framework's own step of its message loop: dispatches one pending message, or returns
    // false when there is none and the flag asks not to wait (modal loops are off in this build).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace test_support
{
    /** Delivers the messages posted to the message thread so far, as the host's message loop
        would; the test runners run no loop of their own. Gives up after a second, so that a
        message that keeps posting itself cannot hang a test. */
    inline void deliverPendingMessages()
    {
        const auto end = juce::Time::getMillisecondCounter() + 1000;

        while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < end)
        {
        }
    }
}
