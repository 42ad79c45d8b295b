#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The plug-in's data folders on disk.

    The per-user data folder holds the settings file and the "User Presets" folder; it is created
    when missing. The shared data folder holds the read-only "Factory Presets"; it is never created,
    and when its maker folder does not exist it points at that maker folder (which then does not
    exist either, so nothing is found below it).

    Message thread, except that the fields may be read on any thread once resolved.
*/
class AppFolders
{
public:
    /** Resolves the folders at once for the given product name. */
    explicit AppFolders (const juce::String& productName);

    /** Sets both folder fields from the current environment and creates the per-user folders
        (failures to create them are silent). */
    void resolve();

    /** Reads a whole file: path absolute, or relative to the per-user data folder. Returns null
        when the path is empty, or the file is missing, is not a regular file, is larger than
        PresetFileReader::maximumFileSize, cannot be opened or was not read in full. Never blocks
        on a pipe or device. */
    std::unique_ptr<juce::MemoryBlock> loadFile (const juce::String& path) const;

    /** The direct children of a directory of the given kind (juce::File::findFiles or
        juce::File::findDirectories) whose names match the wildcard ignoring case, hidden ones
        included, sorted by full path ignoring case. Empty when the directory does not exist. */
    static juce::Array<juce::File> findSortedChildFiles (const juce::File& directory, int whatToLookFor,
                                                         const juce::String& wildcard);

    static constexpr const char* makerName = "Brisvalde";

    juce::File userDataFolder;
    juce::File sharedDataFolder;
    juce::String productName;
};
