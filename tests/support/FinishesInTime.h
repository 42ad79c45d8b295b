#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace test_support
{
    /** Runs work on this thread while a watchdog waits a few seconds for it. When it takes longer,
        the watchdog keeps opening every given pipe from both ends, which releases a reader or a
        writer waiting on it, so that the test fails instead of hanging. The read ends it opens stay
        open until the work is over, so that a released writer does not write into a pipe with no
        reader. True when the work finished in time. */
    template <typename Work>
    bool finishesInTime (Work work, const juce::Array<juce::File>& fifosToRelease)
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false, timedOut = false;
        std::vector<int> readEnds;

        std::thread watchdog ([&]
        {
            std::unique_lock<std::mutex> lock (mutex);

            if (finished.wait_for (lock, std::chrono::seconds (10), [&] { return done; }))
                return;

            timedOut = true;

            while (! finished.wait_for (lock, std::chrono::milliseconds (50), [&] { return done; }))
            {
                for (const auto& fifo : fifosToRelease)
                {
                    const auto path = fifo.getFullPathName().toRawUTF8();

                    if (const int fd = ::open (path, O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
                        ::close (fd);

                    if (const int fd = ::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
                        readEnds.push_back (fd);
                }
            }
        });

        work();

        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_all();
        watchdog.join();

        for (const auto fd : readEnds)
            ::close (fd);

        return ! timedOut;
    }
}
