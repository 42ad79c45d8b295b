// The sanitizer runner keeps the sanitizer's own allocator: only the counter's interface is built.
#define PIVREL_NO_ALLOCATION_REPLACEMENT 1
#include "tests/support/AllocationCounter.cpp"
