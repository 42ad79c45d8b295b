#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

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

    /** The direct children of a directory of the given kind (juce::File::findFiles,
        juce::File::findDirectories or both) whose names match the wildcard ignoring case, hidden
        ones included, sorted by full path ignoring case; children whose names differ only in
        letter case come in the order of their exact names, code point by code point, so the order
        never depends on the order in which the directory lists them. Links count as what they lead
        to; one that leads nowhere counts as a file. Empty when the directory does not exist or
        cannot be listed. Looks at a child itself only when its kind matters and the directory
        entry does not tell it. */
    static juce::Array<juce::File> findSortedChildFiles (const juce::File& directory, int whatToLookFor,
                                                         const juce::String& wildcard);

    /** The state of a file's content on disk as a listing saw it (links followed): it changes
        whenever the file is written, replaced or renamed into place, except for a write of the
        same size within the file system's time step of the previous one, which a file that had
        been left alone for a while before it was looked at cannot meet (isSettled). */
    struct FileStamp
    {
        juce::uint64 device = 0, inode = 0;
        juce::int64 size = 0;
        juce::int64 modifiedNs = 0, changedNs = 0;   ///< content and inode change times, ns since 1970

        /** True when the file's last change lay more than settleTimeNs before the moment given
            (ns since 1970): a later change then gives the file another stamp. */
        bool isSettled (juce::int64 momentNs) const noexcept;

        bool operator== (const FileStamp& other) const noexcept;
        bool operator!= (const FileStamp& other) const noexcept  { return ! operator== (other); }

        /** Longer than the coarsest time step of a file system the presets may lie on. */
        static constexpr juce::int64 settleTimeNs = 2'000'000'000;
    };

    /** The name of the first child, files and folders alike, in the order of findSortedChildFiles,
        whose name equals name ignoring letter case (of several, the first by exact name); empty
        when there is none. Reads the directory once and sorts nothing. */
    static juce::String findFirstChildNamedIgnoringCase (const juce::File& directory, const juce::String& name);

    /** The names of the children that findSortedChildFiles finds, in the same order. */
    static juce::StringArray findSortedChildNames (const juce::File& directory, int whatToLookFor,
                                                   const juce::String& wildcard);

    /** A file found by findSortedChildFilesWithStamps, by its name in the directory; hasStamp is
        false when its state could not be read (a link that leads nowhere, a file removed during
        the listing). isRegularFile tells, with a stamp, whether it is (or a link leads to) a
        regular file rather than a pipe, a socket or a device. */
    struct StampedFile
    {
        juce::String name;
        FileStamp stamp;
        bool hasStamp = false;
        bool isRegularFile = false;
    };

    /** The files that findSortedChildFiles finds with juce::File::findFiles, in the same order, each
        with its stamp. Looks at every child. */
    static std::vector<StampedFile> findSortedChildFilesWithStamps (const juce::File& directory,
                                                                    const juce::String& wildcard);

    /** The current time as file stamps count it, ns since 1970. */
    static juce::int64 nowNs() noexcept;

    /** How many directory listings (of either kind) this process has made so far. Lets tests tell
        that an action lists no folder. Any thread. */
    static int getNumListingsMade() noexcept;

    static constexpr const char* makerName = "Brisvalde";

    juce::File userDataFolder;
    juce::File sharedDataFolder;
    juce::String productName;
};
