#pragma once

#include <atomic>
#include <cstdint>

/** The message thread's request that a rack slot run another unit type.

    Writers (the editor, the state reader) store `type` first and `activate` second, the flag with
    release; the audio thread reads `type`, then `activate` with acquire, and clears the flag at the
    next block start. The requested type stays and is what the editor shows and the state stores.
*/
struct SlotRequest
{
    std::atomic<int32_t> type { 0 };
    std::atomic<bool> activate { false };

    /** Message thread: ask for a type; the flag makes the switch call the unit's onActivated. The
        flag is stored as given, so a plain pick after an unapplied swap asks for no hand-over. */
    void request (int32_t newType, bool shouldActivate) noexcept
    {
        type.store (newType, std::memory_order_relaxed);
        activate.store (shouldActivate, std::memory_order_release);
    }
};
