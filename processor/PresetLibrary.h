#pragma once

#include "presets/PresetFormat.h"
#include "processor/AppFolders.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

/** One valid preset file, or (as the library's current preset) the record of what the running
    state came from. A plain value. */
struct PresetEntry
{
    bool isLibraryEntry = false;  ///< set in every scanned entry; in the current preset, false when the
                                  ///< running state did not come from a library preset
    juce::String name;            ///< display name
    int presetIndex = 0;          ///< position in its folder's list
    int folderIndex = 0;          ///< position of its folder in the library's folder list
    bool isUser = false;          ///< copied from its folder
    juce::String filePath;        ///< full path of the file
};

/** One preset folder with its valid preset files in listing order, all lying directly in the
    folder's directory. A plain value. */
struct PresetFolder
{
    bool isUser = false;          ///< false for a factory folder
    juce::String name;            ///< display name
    juce::String path;            ///< factory: the directory's name below "Factory Presets";
                                  ///< user: "User Presets" or "User Presets/<directory name>"
    int index = 0;                ///< its own position in the library's folder list
    juce::Array<PresetEntry> presets;
};

/** The model of the preset folders and files on disk and of the current preset.

    Folders come in scan order: the factory folders below "Factory Presets" in the shared data
    folder, the sub-folders of "User Presets" in the per-user data folder, and last "User Presets"
    itself, listed even when its directory does not exist. Every folder's `index` equals its
    position and every entry's indices equal its place.

    Threads: scans, selection and loading run on the message thread. The host's state calls reach
    the current preset from any thread through the name-hash operations. Every operation that reads
    or changes `folders` or `current` takes `lock` for a short, allocation-light moment (file work
    happens outside it); the audio thread never calls into the library. Message-thread code that
    reads the current preset does so through `getCurrentPreset()`. Only the message thread changes
    the folder list.

    Scans list every folder and look at every file's stamp, but read a file whole only when the
    library has not read it in this state before: a file whose name, size, times and identity are
    those of the last scan of its folder, and which had been left alone for a while when that scan
    read it, keeps the verdict it had (AppFolders::FileStamp).
*/
class PresetLibrary
{
public:
    /** Builds the library for the product with its folders resolved; nothing is scanned yet. */
    explicit PresetLibrary (const juce::String& productName = "Pivrel");

    //==============================================================================================
    /** Rebuilds the whole folder list from disk. The current preset stops being a library entry and
        is named "missing preset"; its other fields stay. Message thread; reads the folders. */
    void rescan();

    /** Rebuilds one folder's entries from its directory. Display names drop the prefix up to the
        first "_" when alwaysStripPrefix is set or the folder is a factory folder. When the current
        preset is a library entry of this folder, the entry of the same name replaces it: the one
        of its own file, whatever else is listed under that name, or when its file is no longer
        listed the last of them. Returns false, changing nothing, for an index outside the list or
        a directory that does not exist. Message thread; reads the folder. */
    bool rescanFolder (int folderIndex, bool alwaysStripPrefix);

    /** Rebuilds the whole folder list from disk as rescan does, but keeps the current preset: a
        library entry whose file is still listed stays current with the indices it has now; one
        whose file is gone stops being a library entry and keeps its name. The folder at index
        justRescanned (-1: none), which rescanFolder with alwaysStripPrefix false has read a moment
        ago with nothing changed since (as the preset writer does), is taken as it is instead of
        being read again. Message thread; reads the folders. */
    void rereadFromDisk (int justRescanned = -1);

    /** Copies an entry into the current preset; false, changing nothing, for any index (negative
        ones included) that is not a position in the list. Message thread. */
    bool setCurrentPreset (int folderIndex, int presetIndex);

    /** Makes the first entry named presetName in a folder named folderName (both compared exactly)
        current. When there is none, the current preset stops being a library entry and takes
        presetName as its name. Message thread. */
    bool selectPresetByName (const juce::String& folderName, const juce::String& presetName);

    /** The whole content of an entry's file, or null for an index out of range or a file that
        cannot be read in full, is not a regular file or is larger than
        PresetFileReader::maximumFileSize. The bytes are not checked. Message thread; reads the
        file. */
    std::unique_ptr<juce::MemoryBlock> loadPresetData (int folderIndex, int presetIndex) const;

    /** Whether stepping forward from the current preset reaches another one. Any thread. */
    bool hasNextPreset() const;

    /** The preset one step after (direction > 0) or before (direction < 0) the current one in
        folder order, passing over folders without presets. False, leaving both alone, when the
        current preset is not a library entry or no preset lies in that direction. */
    bool findNeighbourPreset (int direction, int& folderIndex, int& presetIndex) const;

    /** The root user folder on disk: "User Presets" in the per-user data folder. */
    juce::File userRootFolder() const;

    /** True when the file at path lies directly in the root user folder (not in a sub-folder). */
    bool isInUserRootFolder (const juce::String& path) const;

    //==============================================================================================
    /** The display name of a preset file or folder: unless keepWholeName, the part after the
        first "_" ("Unknown name" without one); then without its last "." and what follows. */
    static juce::String displayNameFromFileName (const juce::String& fileName, bool keepWholeName);

    /** True when the file is a regular file (links followed) of at most
        PresetFileReader::maximumFileSize bytes, can be read whole and its bytes hold a preset.
        Never waits on a pipe or a device. Any thread but the audio thread; reads the file. */
    bool isValidPresetFile (const juce::String& path) const;

    /** Where the payload lies in bytes that hold a preset, by the format's acceptance rule with
        this library's expected payload size. Nothing for rejected bytes. Any thread. */
    using PayloadRange = PresetFormat::PayloadRange;
    std::optional<PayloadRange> findPresetPayload (const void* data, size_t numBytes) const;

    //==============================================================================================
    /** A copy of the current preset, taken under the lock. Any thread. */
    PresetEntry getCurrentPreset() const;

    /** A copy of the folder list, taken under the lock. Any thread. */
    juce::Array<PresetFolder> getFolders() const;

    /** The number of folders. Any thread. */
    int getNumFolders() const;

    /** A copy of one folder, or nothing for an index that is not a position in the list. Any thread. */
    std::optional<PresetFolder> getFolder (int folderIndex) const;

    /** The current preset stops being a library entry and takes newName as its name; its other
        fields stay (an imported or otherwise outside state). Message thread. */
    void detachCurrentPreset (const juce::String& newName);

    /** The current preset stops being a library entry; its name and other fields stay (a state
        restored from the host that names no library preset). Any thread. */
    void detachCurrentPresetKeepingItsName();

    /** When the current preset is the entry at these indices, it stops being a library entry (its
        name and other fields stay) and the answer is true (a preset about to be deleted). Message
        thread. */
    bool detachCurrentPresetIfAt (int folderIndex, int presetIndex);

    /** The name hashes of the current preset's folder (0 when its folder index lies outside the
        list) and of the preset; false, leaving both alone, when the current preset is not a library
        entry. Any thread. */
    bool getCurrentNameHashes (int& folderNameHash, int& presetNameHash) const;

    /** Makes current the first entry, in folder order, whose folder name and own name have these
        hashes; when nothing matches, the current preset stops being a library entry and keeps its
        other fields. Any thread. */
    void selectPresetByNameHashes (int folderNameHash, int presetNameHash);

    /** The hash stored for a display name in the host state: 31 × h + code point over the text,
        in 32-bit unsigned arithmetic, starting from 0. */
    static int nameHash (const juce::String& name) noexcept;

    //==============================================================================================
    static constexpr const char* extension = PresetFormat::extension;

    /** Changes the length a headerless preset file must have (-1: any). Message thread, before the
        library is scanned or shared with other threads. */
    void setExpectedStateSize (int numBytes);

    /** The plug-in's folders (per-user and shared data); fixed at construction. Any thread. */
    const AppFolders& getAppFolders() const noexcept          { return appFolders; }

    /** The root user folder's path below the per-user data folder ("User Presets"; it may hold
        "/"). Any thread. */
    const juce::String& getUserFolderName() const noexcept    { return userFolderName; }

    /** Declared for tests only: tests/support/ProcessorInternals.h defines it. */
    struct Internals;

private:
    /** What a scan found a file to be, in the state its stamp describes. */
    struct KnownFile
    {
        AppFolders::FileStamp stamp;
        bool isValid = false;
        bool settled = false;   ///< the file had been left alone for a while when it was read
        bool listed = false;    ///< found by the scan under way
    };

    /** Hashes a name by its UTF-8 bytes, which is quicker than the framework's own hash. */
    struct NameHash
    {
        size_t operator() (const juce::String& name) const noexcept
        {
            return std::hash<std::string_view>() (std::string_view (name.toRawUTF8()));
        }
    };

    /** Tells names apart by their UTF-8 bytes. */
    struct NameEqual
    {
        bool operator() (const juce::String& a, const juce::String& b) const noexcept
        {
            return std::string_view (a.toRawUTF8()) == std::string_view (b.toRawUTF8());
        }
    };

    /** The files of one directory that its last scan read, by file name. */
    using KnownFiles = std::unordered_map<juce::String, KnownFile, NameHash, NameEqual>;

    juce::Array<PresetFolder> scanFolders (const PresetFolder* justRead);
    juce::File directoryOf (const PresetFolder& folder) const;
    /** The folder's entries from a listing of its directory; known is what the last scan of the
        directory read, and becomes what this one read. */
    juce::Array<PresetEntry> readEntries (const juce::File& directory, const PresetFolder& folder,
                                          bool alwaysStripPrefix, KnownFiles& known) const;
    void applyEntries (int folderIndex, juce::Array<PresetEntry> entries);

    int expectedStateSize = PresetFormat::payloadSize;
    const AppFolders appFolders;
    const juce::String factoryFolderName { "Factory Presets" };
    const juce::String userFolderName { "User Presets" };

    // Guarded by lock; only the message thread changes folders.
    PresetEntry current;
    juce::Array<PresetFolder> folders;

    // By directory path; the scans' own, so message thread only.
    std::unordered_map<juce::String, KnownFiles> knownFiles;

    mutable juce::CriticalSection lock;
};
