#pragma once

/** Owner of a heap array of trivially copyable elements aligned to at least 16 bytes, for the
    frame buffers, delay lines and tables of the units.

    Memory is taken only by allocate (and released by release or the destructor), so a unit that
    allocates in its initialisation or on a sample-rate change can use the buffer from the audio
    thread without ever allocating there. Allocation never throws: on failure the buffer is left
    empty (size 0) and allocate returns false. Move-only.
*/

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename ElementType>
class AlignedBuffer
{
    static_assert (std::is_trivially_copyable<ElementType>::value, "elements are zeroed and moved as bytes");

public:
    static constexpr std::size_t alignment = alignof (ElementType) > 16 ? alignof (ElementType) : 16;

    AlignedBuffer() noexcept = default;

    explicit AlignedBuffer (std::size_t count) noexcept       { allocate (count); }

    ~AlignedBuffer()                                          { release(); }

    AlignedBuffer (AlignedBuffer&& other) noexcept
        : elements (std::exchange (other.elements, nullptr)), count_ (std::exchange (other.count_, 0)) {}

    AlignedBuffer& operator= (AlignedBuffer&& other) noexcept
    {
        if (this != &other)
        {
            release();
            elements = std::exchange (other.elements, nullptr);
            count_ = std::exchange (other.count_, 0);
        }

        return *this;
    }

    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    /** Holds exactly count elements afterwards, all zero bits. The memory is reused when count is
        unchanged, otherwise replaced. Returns false, leaving the buffer empty, when the memory
        cannot be had. Not for the audio thread unless the count is known to be unchanged. */
    bool allocate (std::size_t count) noexcept
    {
        if (count == count_ && elements != nullptr)
        {
            clear();
            return true;
        }

        release();

        if (count == 0)
            return true;

        if (count > (std::size_t) -1 / sizeof (ElementType))
            return false;

        const std::size_t bytes = count * sizeof (ElementType);
        void* memory = ::operator new (bytes, std::align_val_t (alignment), std::nothrow);

        if (memory == nullptr)
            return false;

        std::memset (memory, 0, bytes);
        elements = static_cast<ElementType*> (memory);
        count_ = count;
        return true;
    }

    /** Frees the memory; the buffer is empty afterwards. */
    void release() noexcept
    {
        if (elements != nullptr)
            ::operator delete (static_cast<void*> (elements), std::align_val_t (alignment));

        elements = nullptr;
        count_ = 0;
    }

    /** Sets every element to zero bits; never allocates. */
    void clear() noexcept
    {
        if (elements != nullptr)
            std::memset (static_cast<void*> (elements), 0, count_ * sizeof (ElementType));
    }

    std::size_t size() const noexcept                         { return count_; }
    bool empty() const noexcept                               { return count_ == 0; }

    ElementType* data() noexcept                              { return elements; }
    const ElementType* data() const noexcept                  { return elements; }

    ElementType& operator[] (std::size_t i) noexcept          { return elements[i]; }
    const ElementType& operator[] (std::size_t i) const noexcept { return elements[i]; }

    ElementType* begin() noexcept                             { return elements; }
    ElementType* end() noexcept                               { return elements + count_; }
    const ElementType* begin() const noexcept                 { return elements; }
    const ElementType* end() const noexcept                   { return elements + count_; }

private:
    ElementType* elements = nullptr;
    std::size_t count_ = 0;
};
