#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/** The preset file format, defined here once; the library, the browser's writer, the processor and
    the tools all take its numbers from here.

    A preset file is a 16-byte header followed by the payload, or (accepted too) the bare payload:
        bytes 0..7    the magic "sirBqhmJ" (readers compare the first four)
        bytes 8..11   version, little-endian uint32 (written, never tested on reading)
        bytes 12..15  the total file size in bytes, header included, little-endian uint32
        bytes 16..    the payload: the processor's state in its preset form
*/
namespace PresetFormat
{
    inline constexpr const char* extension = "pivrelpreset";    ///< without the dot
    inline constexpr const char* magic = "sirBqhmJ";            ///< eight bytes
    inline constexpr size_t magicBytesCompared = 4;
    inline constexpr juce::uint32 headerVersion = 0x01000000;
    inline constexpr size_t headerSize = 16;
    inline constexpr size_t totalSizeOffset = 12;

    /** The payload's length: 94 float32 parameter values and 12 int32 slot unit types. */
    inline constexpr int payloadSize = 424;

    /** An expected payload size that accepts a headerless file of any length. */
    inline constexpr int anyPayloadSize = -1;

    struct PayloadRange { size_t offset = 0; size_t size = 0; };

    /** True when the bytes begin with the magic's first four bytes, i.e. they claim a header. */
    bool startsWithMagic (const void* data, size_t numBytes) noexcept;

    /** The acceptance rule: where the payload lies in bytes that hold a preset, or nothing.
        Bytes that start with the magic need at least 17 bytes and their own length in the size
        field; the payload follows the header. Other bytes are the payload whole and must be
        expectedPayloadSize long (any length for anyPayloadSize). Any thread. */
    std::optional<PayloadRange> findPayload (const void* data, size_t numBytes,
                                             int expectedPayloadSize = payloadSize) noexcept;
}
