#pragma once

// How a program that a test runs as a child process ended. A host that a test drives in a process
// of its own (the host stand-in, the bare Xlib host, either under xvfb-run) may crash where the
// plug-in crashes; that is a crash of the test, never a failed check that another run might pass.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace test_support
{
    /** The command line run through /bin/sh, so that its exit status tells a signal apart
        (128 + the signal): the framework's child process reports 0 for a process that a signal
        ended. xvfb-run passes on its program's status the same way. */
    inline juce::StringArray throughShell (const juce::StringArray& command)
    {
        // "exit $?" keeps the shell from running the program in its own place.
        juce::StringArray wrapped { "/bin/sh", "-c", "\"$0\" \"$@\"; exit $?" };
        wrapped.addArray (command);
        return wrapped;
    }

    /** Waits for a child started through throughShell (or xvfb-run) to end, and gives its exit
        status. A child that a signal ended, or that did not end within the time (it is then
        killed), ends this test process at once with SIGABRT, after saying how the child ended
        (and what it printed, given as output), so that the test runner sees the crash or hang as
        one, as it would one of the test itself: never as a failed check that another run might
        pass. */
    inline juce::uint32 waitForChildEnd (juce::ChildProcess& child, const juce::String& name, int timeoutMilliseconds,
                                         const juce::String& output = {})
    {
        const auto crash = [&] (const juce::String& how)
        {
            std::fprintf (stderr, "\n%s\n[child crashed] %s %s; the test ends here, as if it had crashed itself\n",
                          output.toRawUTF8(), name.toRawUTF8(), how.toRawUTF8());
            std::fflush (stdout);
            std::fflush (stderr);
            std::signal (SIGABRT, SIG_DFL);
            std::abort();
        };

        if (! child.waitForProcessToFinish (timeoutMilliseconds))
        {
            child.kill();
            crash ("did not end within " + juce::String (timeoutMilliseconds / 1000) + " s (a hang)");
        }

        const auto status = child.getExitCode();

        if (status > 128 && status <= 128 + 64)
        {
            const auto signal = (int) status - 128;
            crash ("was ended by signal " + juce::String (signal) + " (" + juce::String (::strsignal (signal)) + ")");
        }

        return status;
    }
}
