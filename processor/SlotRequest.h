#pragma once

#include <atomic>
#include <cstdint>

/** The message thread's request that a rack slot run another unit type.

    Writers (the editor, the state reader) go through FXRack::request: it stores `type` first and
    `activate` second, both with release, after the slot's rack has given the requested unit its
    working memory, so the audio thread never switches to a unit without it. The audio thread
    reads `activate` and then `type`, both with acquire, and clears the flag at the next block start.
    The requested type stays and is what the editor shows and the state stores.
*/
struct SlotRequest
{
    std::atomic<int32_t> type { 0 };
    std::atomic<bool> activate { false };

    /** The two stores of a request, without the working memory; FXRack::request calls it. The flag
        makes the switch call the unit's onActivated; it is stored as given, so a plain pick after
        an unapplied swap asks for no hand-over. */
    void publish (int32_t newType, bool shouldActivate) noexcept
    {
        type.store (newType, std::memory_order_release);
        activate.store (shouldActivate, std::memory_order_release);
    }
};
