/*
 * Finds where a preset's payload lies in a byte buffer. findPayload calls startsWithMagic, then
 * checks headered bytes against their own size field and bare bytes against the expected length.
 */
#include "presets/PresetFormat.h"

#include <cstring>

namespace PresetFormat
{
    bool startsWithMagic (const void* data, size_t numBytes) noexcept
    {
        return data != nullptr && numBytes >= magicBytesCompared
                 && std::memcmp (data, magic, magicBytesCompared) == 0;
    }

    std::optional<PayloadRange> findPayload (const void* data, size_t numBytes, int expectedPayloadSize) noexcept
    {
        if (data == nullptr || numBytes < magicBytesCompared)
            return std::nullopt;

        if (startsWithMagic (data, numBytes))
        {
            const auto* bytes = static_cast<const juce::uint8*> (data);

            // A 440-byte file needs 440 in its size field and yields offset 16, size 424; a header
            // alone, 16 bytes, is refused.
            if (numBytes < headerSize + 1
                || (size_t) juce::ByteOrder::littleEndianInt (bytes + totalSizeOffset) != numBytes)
                return std::nullopt;

            return PayloadRange { headerSize, numBytes - headerSize };
        }

        // Bytes shorter than four were refused above, so even anyPayloadSize needs at least four.
        if (expectedPayloadSize == anyPayloadSize
            || (expectedPayloadSize >= 0 && (size_t) expectedPayloadSize == numBytes))
            return PayloadRange { 0, numBytes };

        return std::nullopt;
    }
}
