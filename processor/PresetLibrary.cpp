/*
 * Turns the preset directories on disk into a folder list of valid presets and keeps the current
 * preset in step with it. scanFolders walks the factory folders, the user sub-folders and then the
 * root user folder, and builds each one through directoryOf and readEntries. Each directory
 * carries a knownFiles cache, so a file that is unchanged and settled keeps its earlier verdict
 * and is not read again. rescan and rereadFromDisk scan outside the lock and swap the whole list
 * in under it. rescanFolder reads one directory and hands it to applyEntries, which re-points the
 * current preset. The selection and hash operations copy entries into current under the same lock.
 */
#include "processor/PresetLibrary.h"


PresetLibrary::PresetLibrary (const juce::String& productName)
    : appFolders (productName)
{
}

//==================================================================================================
juce::File PresetLibrary::directoryOf (const PresetFolder& folder) const
{
    // A user folder's path already begins with the user folder's name, so it resolves directly
    // below the per-user data folder; a factory path holds only the directory's name, so the
    // factory folder's name goes in front of it.
    if (folder.isUser)
        return appFolders.userDataFolder.getChildFile (folder.path);

    return appFolders.sharedDataFolder.getChildFile (factoryFolderName + "/" + folder.path);
}

juce::Array<PresetEntry> PresetLibrary::readEntries (const juce::File& directory, const PresetFolder& folder,
                                                     bool alwaysStripPrefix, KnownFiles& known) const
{
    juce::Array<PresetEntry> entries;
    // Only a user folder read without alwaysStripPrefix keeps whole names. For a file "07_Echo"
    // with the extension, a factory folder shows "Echo" and the root user folder shows "07_Echo".
    const bool keepWholeName = alwaysStripPrefix ? false : folder.isUser;
    // Taken before the listing, so a file counts as settled against a moment no later than when it
    // was found.
    const auto listedAt = AppFolders::nowNs();
    const auto listed = AppFolders::findSortedChildFilesWithStamps (directory, juce::String ("*.") + extension);
    const auto prefix = juce::File::addTrailingSeparator (directory.getFullPathName());

    // Marks are cleared so that after the loop only files found by this listing carry listed, and
    // the erase below drops every other one.
    for (auto& file : known)
        file.second.listed = false;

    for (const auto& [fileName, stamp, hasStamp, isRegularFile] : listed)
    {
        const auto path = prefix + fileName;
        bool isValid = false;

        if (! hasStamp)
        {
            // A file without a stamp is read on every scan and gets no record, so any old record
            // of it is erased at the end.
            isValid = isValidPresetFile (path);
        }
        else
        {
            // A file left alone since it was read in this very state holds what it held then. A
            // pipe, a socket or a device is no preset and is never opened.
            auto& file = known[fileName];

            // A reused verdict needs both an equal stamp and a settled earlier read; a file caught
            // mid-change is read again next time even if its stamp stays the same.
            if (! isRegularFile)
                isValid = false;
            else if (file.settled && file.stamp == stamp)
                isValid = file.isValid;
            else
                isValid = isValidPresetFile (path);

            // Non-regular files are recorded too, as invalid, so they are never opened on later
            // scans.
            file = { stamp, isValid, stamp.isSettled (listedAt), true };
        }

        if (! isValid)
            continue;

        PresetEntry entry;
        entry.isLibraryEntry = true;
        entry.name = displayNameFromFileName (fileName, keepWholeName);
        // The index counts only valid entries, so rejected files leave no gaps in presetIndex.
        entry.presetIndex = entries.size();
        entry.folderIndex = folder.index;
        entry.isUser = folder.isUser;
        entry.filePath = path;
        entries.add (std::move (entry));
    }

    // erase returns the following iterator, which keeps the loop valid while it removes entries.
    for (auto it = known.begin(); it != known.end();)
        it = it->second.listed ? std::next (it) : known.erase (it);

    return entries;
}

void PresetLibrary::applyEntries (int folderIndex, juce::Array<PresetEntry> entries)
{
    const juce::ScopedLock sl (lock);

    // The index was checked before the directory was read; it is checked again here in case the
    // list was rebuilt in between.
    if (! juce::isPositiveAndBelow (folderIndex, folders.size()))
        return;

    // The current preset's own file when it is still listed, whatever else is listed under its
    // name; otherwise, of several entries with its name, the last one.
    if (current.isLibraryEntry && current.folderIndex == folderIndex)
    {
        const PresetEntry* found = nullptr;

        // Walking backwards makes the first name match the last listed one. The walk then goes on
        // until the entry with the current file's path turns up. Example: "Echo" at 2 and 5,
        // current file at 2: 5 is found first, then 2 takes its place and the walk stops.
        for (int i = entries.size(); --i >= 0;)
        {
            const auto& entry = entries.getReference (i);

            if (entry.name != current.name)
                continue;

            if (found == nullptr || entry.filePath == current.filePath)
                found = &entry;

            if (entry.filePath == current.filePath)
                break;
        }

        if (found != nullptr)
            current = *found;
    }

    // current was updated from entries before the move, so its indices already match the list
    // being installed.
    folders.getReference (folderIndex).presets = std::move (entries);
}

//==================================================================================================
juce::Array<PresetFolder> PresetLibrary::scanFolders (const PresetFolder* justRead)
{
    juce::Array<PresetFolder> scanned;
    // Only directories visited by this scan get a cache here, so the assignment at the end drops
    // the caches of folders that have gone.
    std::unordered_map<juce::String, KnownFiles> known;

    const auto addFolder = [&] (bool isUser, const juce::String& name, const juce::String& path,
                                bool alwaysStripPrefix)
    {
        PresetFolder folder;
        folder.isUser = isUser;
        folder.name = name;
        folder.path = path;
        folder.index = scanned.size();

        const auto directory = directoryOf (folder);
        const auto key = directory.getFullPathName();

        auto& files = known[key];
        // The old cache is moved out of the member; the member is replaced wholesale once every
        // folder has been added.
        files = std::move (knownFiles[key]);

        // The folder read a moment ago is reused only for a folder that does not strip prefixes
        // and has the same kind and path. Its folderIndex values are renumbered because its
        // position in the new list may differ. Its cache is carried over but not refreshed.
        if (justRead != nullptr && ! alwaysStripPrefix && justRead->isUser == isUser && justRead->path == path)
        {
            folder.presets = justRead->presets;

            for (auto& entry : folder.presets)
                entry.folderIndex = folder.index;
        }
        else
        {
            folder.presets = readEntries (directory, folder, alwaysStripPrefix, files);
        }

        scanned.add (std::move (folder));
    };

    // Factory folders come first and are skipped entirely when their root is missing. User
    // sub-folders follow, and the root user folder is added last, whether or not it exists.
    const auto factoryRoot = appFolders.sharedDataFolder.getChildFile (factoryFolderName);

    if (factoryRoot.exists())
        for (const auto& dir : AppFolders::findSortedChildFiles (factoryRoot, juce::File::findDirectories, "*"))
            addFolder (false, displayNameFromFileName (dir.getFileName(), false), dir.getFileName(), false);

    const auto userRoot = appFolders.userDataFolder.getChildFile (userFolderName);

    for (const auto& dir : AppFolders::findSortedChildFiles (userRoot, juce::File::findDirectories, "*"))
        addFolder (true, displayNameFromFileName (dir.getFileName(), false),
                   userFolderName + "/" + dir.getFileName(), true);

    addFolder (true, userFolderName, userFolderName, false);

    // Directories no longer scanned are forgotten.
    knownFiles = std::move (known);
    return scanned;
}

void PresetLibrary::rescan()
{
    // The scan runs outside the lock; only the message thread changes folders, so no other writer
    // can slip in between.
    auto scanned = scanFolders (nullptr);

    const juce::ScopedLock sl (lock);
    folders = std::move (scanned);
    current.isLibraryEntry = false;
    current.name = "missing preset";
}

void PresetLibrary::rereadFromDisk (int justRescanned)
{
    // getFolder returns a copy taken under the lock, or nothing for an index that is now out of
    // range; then every folder is read.
    const auto justRead = justRescanned >= 0 ? getFolder (justRescanned) : std::nullopt;
    auto scanned = scanFolders (justRead ? &*justRead : nullptr);

    const juce::ScopedLock sl (lock);
    folders = std::move (scanned);

    if (! current.isLibraryEntry)
        return;

    for (const auto& folder : folders)
    {
        for (const auto& entry : folder.presets)
        {
            // The match is made by path, so a preset whose position moved stays current with its
            // new indices.
            if (entry.filePath == current.filePath)
            {
                current = entry;
                return;
            }
        }
    }

    current.isLibraryEntry = false;
}

bool PresetLibrary::rescanFolder (int folderIndex, bool alwaysStripPrefix)
{
    PresetFolder folder;

    {
        // Only the fields directoryOf and readEntries need are copied under the lock; the disk
        // work then runs without it.
        const juce::ScopedLock sl (lock);

        if (! juce::isPositiveAndBelow (folderIndex, folders.size()))
            return false;

        const auto& f = folders.getReference (folderIndex);
        folder.isUser = f.isUser;
        folder.path = f.path;
        folder.index = f.index;
    }

    const auto directory = directoryOf (folder);

    if (! directory.exists())
        return false;

    // knownFiles is reached without the lock because only the message thread scans.
    auto entries = readEntries (directory, folder, alwaysStripPrefix, knownFiles[directory.getFullPathName()]);
    applyEntries (folderIndex, std::move (entries));
    return true;
}

void PresetLibrary::setExpectedStateSize (int numBytes)
{
    expectedStateSize = numBytes;
    // Cached verdicts were judged against the old size, so all of them are thrown away.
    knownFiles.clear();
}

bool PresetLibrary::setCurrentPreset (int folderIndex, int presetIndex)
{
    const juce::ScopedLock sl (lock);

    if (! juce::isPositiveAndBelow (folderIndex, folders.size()))
        return false;

    const auto& presets = folders.getReference (folderIndex).presets;

    if (! juce::isPositiveAndBelow (presetIndex, presets.size()))
        return false;

    current = presets.getReference (presetIndex);
    return true;
}

bool PresetLibrary::selectPresetByName (const juce::String& folderName, const juce::String& presetName)
{
    const juce::ScopedLock sl (lock);

    for (const auto& folder : folders)
    {
        if (folder.name != folderName)
            continue;

        for (const auto& entry : folder.presets)
        {
            if (entry.name == presetName)
            {
                current = entry;
                return true;
            }
        }
    }

    current.isLibraryEntry = false;
    current.name = presetName;
    return false;
}

std::unique_ptr<juce::MemoryBlock> PresetLibrary::loadPresetData (int folderIndex, int presetIndex) const
{
    juce::String path;

    {
        const juce::ScopedLock sl (lock);

        if (! juce::isPositiveAndBelow (folderIndex, folders.size()))
            return nullptr;

        const auto& presets = folders.getReference (folderIndex).presets;

        if (! juce::isPositiveAndBelow (presetIndex, presets.size()))
            return nullptr;

        path = presets.getReference (presetIndex).filePath;
    }

    return appFolders.loadFile (path);
}

bool PresetLibrary::hasNextPreset() const
{
    int folder = 0, preset = 0;
    return findNeighbourPreset (1, folder, preset);
}

bool PresetLibrary::findNeighbourPreset (int direction, int& folderIndex, int& presetIndex) const
{
    const juce::ScopedLock sl (lock);

    if (! current.isLibraryEntry || direction == 0 || ! juce::isPositiveAndBelow (current.folderIndex, folders.size()))
        return false;

    const int step = direction > 0 ? 1 : -1;
    int f = current.folderIndex;
    int p = current.presetIndex + step;

    // Example with folder counts [3, 0, 2], current (0, 2), step forward: p = 3 is out of range,
    // folder 1 with p = 0 is empty, folder 2 with p = 0 answers (2, 0). Backwards into an empty
    // folder gives p = -1, which also falls through.
    while (juce::isPositiveAndBelow (f, folders.size()))
    {
        const int count = folders.getReference (f).presets.size();

        if (juce::isPositiveAndBelow (p, count))
        {
            folderIndex = f;
            presetIndex = p;
            return true;
        }

        f += step;

        if (juce::isPositiveAndBelow (f, folders.size()))
            p = step > 0 ? 0 : folders.getReference (f).presets.size() - 1;
    }

    return false;
}

juce::File PresetLibrary::userRootFolder() const
{
    return appFolders.userDataFolder.getChildFile (userFolderName);
}

bool PresetLibrary::isInUserRootFolder (const juce::String& path) const
{
    // A relative or empty path never matches; only a file whose direct parent is the root user
    // folder does.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path)
           && juce::File (path).getParentDirectory() == userRootFolder();
}

//==================================================================================================
juce::String PresetLibrary::displayNameFromFileName (const juce::String& fileName, bool keepWholeName)
{
    juce::String text = fileName;

    if (! keepWholeName)
    {
        // The first underscore is the one used, so "01_My_Patch" shows "My_Patch".
        const auto underscore = fileName.indexOfChar ('_');

        if (underscore < 0)
            return "Unknown name";

        text = fileName.substring (underscore + 1);
    }

    // Only the last dot is cut, so "a.b.x" becomes "a.b"; a name without a dot is kept whole.
    if (const auto dot = text.lastIndexOfChar ('.'); dot >= 0)
        text = text.substring (0, dot);

    return text;
}

bool PresetLibrary::isValidPresetFile (const juce::String& path) const
{
    // Anything may lie in a preset folder under a preset's name; only a regular file of a sensible
    // size is read, so that a pipe or a device can never stall the scan.
    const auto data = appFolders.loadFile (path);
    return data != nullptr && findPresetPayload (data->getData(), data->getSize()).has_value();
}

std::optional<PresetLibrary::PayloadRange> PresetLibrary::findPresetPayload (const void* data, size_t numBytes) const
{
    return PresetFormat::findPayload (data, numBytes, expectedStateSize);
}

//==================================================================================================
PresetEntry PresetLibrary::getCurrentPreset() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

juce::Array<PresetFolder> PresetLibrary::getFolders() const
{
    const juce::ScopedLock sl (lock);
    return folders;
}

int PresetLibrary::getNumFolders() const
{
    const juce::ScopedLock sl (lock);
    return folders.size();
}

std::optional<PresetFolder> PresetLibrary::getFolder (int folderIndex) const
{
    const juce::ScopedLock sl (lock);

    if (! juce::isPositiveAndBelow (folderIndex, folders.size()))
        return std::nullopt;

    return folders.getReference (folderIndex);
}

void PresetLibrary::detachCurrentPreset (const juce::String& newName)
{
    const juce::ScopedLock sl (lock);
    current.isLibraryEntry = false;
    current.name = newName;
}

void PresetLibrary::detachCurrentPresetKeepingItsName()
{
    const juce::ScopedLock sl (lock);
    current.isLibraryEntry = false;
}

bool PresetLibrary::detachCurrentPresetIfAt (int folderIndex, int presetIndex)
{
    const juce::ScopedLock sl (lock);

    // Only the indices are compared, so a current preset that is already detached but still holds
    // these indices also answers true.
    if (current.folderIndex != folderIndex || current.presetIndex != presetIndex)
        return false;

    current.isLibraryEntry = false;
    return true;
}

bool PresetLibrary::getCurrentNameHashes (int& folderNameHash, int& presetNameHash) const
{
    const juce::ScopedLock sl (lock);

    if (! current.isLibraryEntry)
        return false;

    // The folder hash falls back to 0 when the folder index lies outside the list; the preset hash
    // always comes from current's own name.
    folderNameHash = juce::isPositiveAndBelow (current.folderIndex, folders.size())
                         ? nameHash (folders.getReference (current.folderIndex).name)
                         : 0;
    presetNameHash = nameHash (current.name);
    return true;
}

void PresetLibrary::selectPresetByNameHashes (int folderNameHash, int presetNameHash)
{
    const juce::ScopedLock sl (lock);

    for (const auto& folder : folders)
    {
        // Entries are matched by hash alone, so when two names share hashes the first in folder
        // order wins.
        if (nameHash (folder.name) != folderNameHash)
            continue;

        for (const auto& entry : folder.presets)
        {
            if (nameHash (entry.name) == presetNameHash)
            {
                current = entry;
                return;
            }
        }
    }

    current.isLibraryEntry = false;
}

int PresetLibrary::nameHash (const juce::String& name) noexcept
{
    // These values are kept in the host state and matched by selectPresetByNameHashes, so the
    // function must yield the same number for a name across sessions.
    return name.hashCode();
}
