#pragma once

#include <cstddef>

/** Counts calls of the global allocation and deallocation functions made by the current thread
    while a ScopedAllocationCounter is alive on it. The runner links a replacement of the global
    operator new/delete family (tests/support/AllocationCounter.cpp) that feeds it; in a runner
    without that replacement (the sanitizer build) the counts stay at zero and
    isAllocationCountingAvailable() is false. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    std::size_t allocations() const noexcept;
    std::size_t deallocations() const noexcept;

private:
    std::size_t allocationsAtStart, deallocationsAtStart;
    bool wasCounting;
};

bool isAllocationCountingAvailable() noexcept;
