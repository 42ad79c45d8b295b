#pragma once

#include "processor/PresetLibrary.h"

#include <juce_core/juce_core.h>

#include <memory>

/** What writePresetFile did. */
enum class PresetWriteResult
{
    written,        ///< the file is on disk, the folder rescanned and the saved preset current
    notUserFolder,  ///< the folder index is not the root user folder's: nothing happened
    unsafeName,     ///< the name cannot be a file name in the folder: nothing happened
    writeFailed     ///< no file was written (any old file of that name is intact); the folder was
                    ///< still rescanned and the name looked up
};

/** True when name, followed by "." and the preset extension, is a plain file name that stays
    inside its folder: not empty, not "." or "..", no "/" or "\\", no leading "~", no control
    characters, and at most 255 bytes in UTF-8 with the extension. */
bool isSafePresetName (const juce::String& name);

/** Saves a preset-form state as the preset `name` of the root user folder ("User Presets", the
    last folder of the library) and makes it the library's current preset. Any other folder index,
    a factory folder's or a user sub-folder's, is refused and nothing happens: a preset of a
    sub-folder is listed under a name without its prefix, and writing that name would replace a
    different file.

    The header is put in front of the state block in place (unless the call returns notUserFolder
    or unsafeName). The file is written to a temporary file in the target folder and renamed over
    the old file only once complete, so a failed write never loses an existing preset and leaves
    no temporary file. A file whose name differs from the new one only in letter case is that same
    preset and is overwritten, so no second file appears. The folder is then rescanned and its first
    entry whose name equals `name` ignoring case becomes current.

    The file lands in "User Presets" below the per-user data folder, which is created when missing.
    A part of that path that exists as a plain file stops the write with the line "Invalid path
    (pathname is file)" on standard output.

    Message thread; blocks on file work.
*/
PresetWriteResult writePresetFile (PresetLibrary& library, juce::MemoryBlock& state, const juce::String& name,
                                   int folderIndex);

/** Writes bytes to a temporary file beside target and renames it over target, so target holds
    either its old content or all of the new. On any failure (target's folder missing, a short
    write, target a directory) the temporary file is removed and target is untouched. */
bool replaceFileAtomically (const juce::File& target, const juce::MemoryBlock& bytes);

/** Copies bytes that hold a preset (with or without header) and returns only their payload, or
    null when the library's acceptance rule rejects them or size is 0 or less. data may be null
    only when size is 0. The caller owns the result. */
std::unique_ptr<juce::MemoryBlock> unwrapPresetData (const PresetLibrary& library, const void* data, int size);
