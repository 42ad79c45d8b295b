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
                    ///< still rescanned, the current preset left as it was
};

/** Why name cannot be a preset's name, as one short sentence for the user, or an empty text when
    it can. A name is refused when it is empty, made only of white space, starts with "." (a file
    hidden on most systems; this covers "." and "..") or "~", holds "/", "\\" or a control
    character, or is longer than 255 bytes in UTF-8 together with "." and the preset extension. */
juce::String presetNameProblem (const juce::String& name);

/** True when presetNameProblem finds nothing: name, followed by "." and the preset extension, is a
    plain, visible file name that stays inside its folder. */
bool isSafePresetName (const juce::String& name);

/** What a save of fileName into folder would replace: the child of exactly that name when anything
    stands there (a file, a folder, a link, even one that leads nowhere), else the first child, in
    listing order, whose name equals fileName ignoring letter case, else juce::File(). Reads the
    folder on disk. */
juce::File findFileToReplace (const juce::File& folder, const juce::String& fileName);

/** The same answer from a listing of folder made earlier (AppFolders::findSortedChildNames of files
    and folders, in its order), for a name asked about at each keystroke: only the child of exactly
    that name, and a child of the listing whose name differs in letter case, are looked at on disk;
    the folder is not listed. A name that differs only in letter case from a child that appeared
    since the listing is not found. */
juce::File findFileToReplace (const juce::File& folder, const juce::String& fileName,
                              const juce::StringArray& listedNames);

/** Saves a preset-form state as the preset `name` of the root user folder ("User Presets", the
    last folder of the library) and makes it the library's current preset. Any other folder index,
    a factory folder's or a user sub-folder's, is refused and nothing happens: a preset of a
    sub-folder is listed under a name without its prefix, and writing that name would replace a
    different file.

    The header is put in front of the state block in place (unless the call returns notUserFolder
    or unsafeName). The file is written by replaceFileAtomically, so a failed write never loses an
    existing preset and leaves no temporary file, and a preset that is a link to a regular file
    stays one (a link to anything else is itself replaced). A file whose name differs from the new
    one only in letter case is that same preset and is overwritten, so no second file appears; a
    file of exactly that name always comes first (findFileToReplace). After a write the folder is
    rescanned and the entry of the file just written becomes current. After a failed write the
    folder is rescanned too, but the current preset stays the one it was: the running state is not
    what any file holds.

    The file lands in "User Presets" below the per-user data folder, which is created when missing.
    A part of that path that exists as a plain file stops the write with the line "Invalid path
    (pathname is file)" on standard output.

    Message thread; blocks on file work.

    failureReason, when given, receives why nothing was saved (unsafeName, writeFailed) as words for
    the user, such as "the folder is read-only"; it is left alone otherwise.
*/
PresetWriteResult writePresetFile (PresetLibrary& library, juce::MemoryBlock& state, const juce::String& name,
                                   int folderIndex, juce::String* failureReason = nullptr);

/** Saves a preset-form state over the file of preset, a library entry of the root user folder, by
    that file's own name (whatever other file may be listed under the same display name), and
    keeps that entry current. Anything but such an entry is refused with notUserFolder and nothing
    happens. Otherwise as writePresetFile: the header is added in place, the write is atomic, the
    folder is rescanned, a failed write says why and moves no current preset. Message thread;
    blocks on file work. */
PresetWriteResult overwritePresetFile (PresetLibrary& library, juce::MemoryBlock& state, const PresetEntry& preset,
                                       juce::String* failureReason = nullptr);

/** Writes bytes to a new temporary file beside target, brings it to the disk, renames it over
    target and brings the folder to the disk, so target holds either its old content or all of the
    new, also after a power cut. The temporary file has a hidden name of its own, made exclusively,
    which no other save (of this process or another) can hold.

    A target that is a symbolic link to a regular file stays a link: the file it leads to is
    replaced this way in its own folder. A link to anything else (a pipe, a socket, a device, a
    folder), or one that leads nowhere or round in a loop, is itself replaced by the new file, and
    what it leads to is left as it is. Nothing is ever opened through a link, so a pipe or a device
    at its end is neither written nor waited on. A replaced file keeps its read and write
    permission bits; a new file, or one that replaces anything but a regular file, is made with
    0644 less the umask. Neither is ever executable.

    On any failure (the folder missing or not writable, a short write, target a directory) the
    temporary file is removed, target is untouched and failureReason, when given, receives why in
    words for the user. */
bool replaceFileAtomically (const juce::File& target, const juce::MemoryBlock& bytes,
                            juce::String* failureReason = nullptr);

/** Words for the user for what stops a file operation inside folder with the system error err
    (an errno value), such as "the folder is read-only" or ""User Presets" is a file, not a
    folder". Looks at the folder's path on disk. */
juce::String describeFileFailure (const juce::File& folder, int err);

/** Copies bytes that hold a preset (with or without header) and returns only their payload, or
    null when the library's acceptance rule rejects them or size is 0 or less. data may be null
    only when size is 0. The caller owns the result. */
std::unique_ptr<juce::MemoryBlock> unwrapPresetData (const PresetLibrary& library, const void* data, int size);
