#pragma once

// Watching processes that a test starts, or that a program it starts leaves behind, and the
// message loop that must not wait for them.

#include <juce_events/juce_events.h>

#include <csignal>

namespace test_support
{
    /** The state letter of a process in /proc ('Z' for one that ended and was not reaped), or 0
        when it is gone. */
    inline char processState (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trimStart();
        return afterName.isEmpty() ? 0 : (char) afterName[0];
    }

    /** Counts the turns of the message loop from a fast timer, and notes the longest time between
        two of them: a message thread held up by something shows as one long gap. */
    struct MessageLoopWatch : private juce::Timer
    {
        MessageLoopWatch()           { startTimer (10); }
        ~MessageLoopWatch() override { stopTimer(); }

        void timerCallback() override
        {
            const auto now = juce::Time::getMillisecondCounter();

            if (ticks++ > 0)
                longestGapMilliseconds = juce::jmax (longestGapMilliseconds, now - last);

            last = now;
        }

        int ticks = 0;
        juce::uint32 last = 0, longestGapMilliseconds = 0;
    };

    /** Ends, when it goes, a process that a program the test ran left behind (not a child of the
        test, so there is none to reap). */
    struct LeftoverProcess
    {
        ~LeftoverProcess()
        {
            if (pid > 0)
                ::kill (pid, SIGKILL);
        }

        int pid = 0;
    };
}
