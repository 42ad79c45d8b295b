#pragma once

#include <atomic>
#include <cstdint>

class FXRack;

/** The message thread's request that a rack slot run another unit type.

    Writers (the editor, the state reader) call request: it stores `type` first and `activate`
    second, both with release, after the slot's rack has given the requested unit its working memory
    (FXRack::request), so the audio thread never switches to a unit without it. The audio thread
    reads `activate` and then `type`, both with acquire, and clears the flag at the next block start.
    The requested type stays and is what the editor shows and the state stores.
*/
struct SlotRequest
{
    std::atomic<int32_t> type { 0 };
    std::atomic<bool> activate { false };

    /** The rack and slot the request is for, set once by the processor before any request; a
        request without a rack is only stored. */
    FXRack* rack = nullptr;
    int slot = 0;

    /** Any thread but the audio thread: ask for a type; the flag makes the switch call the unit's
        onActivated. The flag is stored as given, so a plain pick after an unapplied swap asks for
        no hand-over. */
    void request (int32_t newType, bool shouldActivate);

    /** The two stores of a request, without the working memory; FXRack::request calls it. */
    void publish (int32_t newType, bool shouldActivate) noexcept
    {
        type.store (newType, std::memory_order_release);
        activate.store (shouldActivate, std::memory_order_release);
    }
};
