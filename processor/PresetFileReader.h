#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** Reads preset files without trusting what lies on disk.

    A folder of presets may hold anything under a preset's name: a named pipe, a device, a link to
    either, a link that leads nowhere or round in a loop, or a file far larger than any preset. A
    plain whole-file read would wait forever on a pipe with no writer, or read a device without end,
    inside the plug-in's constructor. This reader opens without waiting, checks what it opened and
    reads only a regular file (through symbolic links) of at most maximumFileSize bytes.

    Any thread; no shared state.
*/
namespace PresetFileReader
{
    /** The largest file taken for a preset. Files this plug-in writes hold 424 or 440 bytes. */
    constexpr size_t maximumFileSize = 64 * 1024;

    /** The whole content of the file at path, or null when it is not a regular file, is larger than
        maximumFileSize, cannot be opened or was not read in full. Never blocks on a pipe or device. */
    std::unique_ptr<juce::MemoryBlock> readWholeFile (const juce::File& file);
}
