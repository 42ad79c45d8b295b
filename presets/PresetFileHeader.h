#pragma once

#include "presets/PresetFormat.h"

#include <juce_core/juce_core.h>

#include <cstring>

/** The 16 bytes in front of the payload of a preset file (see PresetFormat). */
struct PresetFileHeader
{
    char magic[8];
    juce::uint32 version;
    juce::uint32 totalSize;

    /** Writes the header for a file of totalBytes bytes into 16 bytes at destination. */
    static void write (void* destination, juce::uint32 headerVersion, juce::uint32 totalBytes) noexcept
    {
        auto* bytes = static_cast<char*> (destination);
        std::memcpy (bytes, PresetFormat::magic, 8);
        putLittleEndian (headerVersion, bytes + 8);
        putLittleEndian (totalBytes, bytes + PresetFormat::totalSizeOffset);
    }

    static void putLittleEndian (juce::uint32 value, char* destination) noexcept
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = (char) ((value >> (8 * i)) & 0xffu);
    }

    /** Puts a header in front of what the block holds: the block grows by 16 bytes, its former
        content moves up by 16. */
    static void addTo (juce::MemoryBlock& block, juce::uint32 headerVersion)
    {
        const auto payloadSize = block.getSize();
        block.setSize (payloadSize + PresetFormat::headerSize, false);

        auto* bytes = static_cast<char*> (block.getData());

        if (payloadSize > 0)
            std::memmove (bytes + PresetFormat::headerSize, bytes, payloadSize);

        write (bytes, headerVersion, (juce::uint32) block.getSize());
    }
};

static_assert (sizeof (PresetFileHeader) == PresetFormat::headerSize, "the header is 16 bytes on disk");
