#pragma once

#include <csignal>
#include <sys/resource.h>

/** While alive, the file system refuses to let this process grow any file beyond maxBytes (writes
    past it fail instead of raising SIGXFSZ), so that tests can make a write fail half-way. The
    previous limit and signal handling come back on destruction. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t maxBytes)
    {
        ok = getrlimit (RLIMIT_FSIZE, &previous) == 0;
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        rlimit small = previous;
        small.rlim_cur = maxBytes;
        ok = ok && setrlimit (RLIMIT_FSIZE, &small) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    /** False when the limit could not be set. */
    bool isActive() const noexcept   { return ok; }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
    bool ok = false;
};
