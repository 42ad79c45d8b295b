/*
 * Replaces the global operator new/delete family and the C allocator with versions that forward to
 * glibc's __libc_ entry points and, while counting is on for the calling thread, bump that
 * thread's counters. ScopedAllocationCounter switches counting on for its lifetime, snapshots the
 * counters when it is made and reports the difference, then puts the previous counting flag back,
 * so counters can nest. Built with PIVREL_NO_ALLOCATION_REPLACEMENT, only the interface exists,
 * the counters never move and isAllocationCountingAvailable gives false.
 */
#include "tests/support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

// The C allocator is replaced too: JUCE's HeapBlock and MemoryBlock, and aligned DSP buffers, go
// through malloc and friends rather than operator new. The replacements forward to glibc's own
// entry points.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
    // Thread-local, so allocations made by other threads never show in a counter alive on this
    // one; the totals are never reset, only compared with snapshots.
    thread_local bool counting = false;
    thread_local std::size_t numAllocations = 0;
    thread_local std::size_t numDeallocations = 0;

    [[maybe_unused]] void* allocate (std::size_t size)
    {
        if (counting)
            ++numAllocations;

        // A zero-byte request becomes one byte so that operator new still returns a distinct
        // non-null pointer; a failed allocation throws rather than returning null.
        if (auto* p = __libc_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    [[maybe_unused]] void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++numAllocations;

        const auto align = static_cast<std::size_t> (alignment);
        // Rounds the size up to a multiple of the alignment, e.g. 100 bytes at alignment 64 gives
        // (100 + 63) / 64 * 64 = 128; a zero size asks for one alignment unit.
        const auto rounded = (size + align - 1) / align * align;

        if (auto* p = __libc_memalign (align, rounded == 0 ? align : rounded))
            return p;

        throw std::bad_alloc();
    }

    // Null returns before the counter is touched, so deleting nullptr never counts as a
    // deallocation.
    [[maybe_unused]] void release (void* p) noexcept
    {
        if (p == nullptr)
            return;

        if (counting)
            ++numDeallocations;

        __libc_free (p);
    }
}

#if PIVREL_NO_ALLOCATION_REPLACEMENT
bool isAllocationCountingAvailable() noexcept     { return false; }
#else
bool isAllocationCountingAvailable() noexcept     { return true; }
#endif

// Snapshots the running totals and the previous flag, so a nested counter reports only its own
// span and an outer one keeps counting after it ends.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : allocationsAtStart (numAllocations),
      deallocationsAtStart (numDeallocations),
      wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept      { counting = wasCounting; }

std::size_t ScopedAllocationCounter::allocations() const noexcept   { return numAllocations - allocationsAtStart; }
std::size_t ScopedAllocationCounter::deallocations() const noexcept { return numDeallocations - deallocationsAtStart; }

#if ! PIVREL_NO_ALLOCATION_REPLACEMENT
void* operator new (std::size_t size)                                       { return allocate (size); }
void* operator new[] (std::size_t size)                                     { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept       { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept     { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)                   { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                 { return allocateAligned (size, a); }

void operator delete (void* p) noexcept                                     { release (p); }
void operator delete[] (void* p) noexcept                                   { release (p); }
void operator delete (void* p, std::size_t) noexcept                        { release (p); }
void operator delete[] (void* p, std::size_t) noexcept                      { release (p); }
void operator delete (void* p, std::align_val_t) noexcept                   { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                 { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept      { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept    { release (p); }

extern "C"
{
    void* malloc (std::size_t size)
    {
        if (counting) ++numAllocations;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        if (counting) ++numAllocations;
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        // Every realloc call counts as one allocation, whether it grows, shrinks or starts from a
        // null pointer.
        if (counting) ++numAllocations;
        return __libc_realloc (p, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        if (counting) ++numAllocations;
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        if (counting) ++numAllocations;
        return __libc_memalign (alignment, size);
    }

    // On failure *result is left untouched and ENOMEM is returned, as posix_memalign reports
    // errors rather than setting errno.
    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        if (counting) ++numAllocations;

        if (auto* p = __libc_memalign (alignment, size))
        {
            *result = p;
            return 0;
        }

        return ENOMEM;
    }

    void free (void* p)
    {
        // free(nullptr) is still passed on but, as in release, is not counted.
        if (p != nullptr && counting) ++numDeallocations;
        __libc_free (p);
    }
}
#endif
