#include "presets/PresetFileWriter.h"

#include "presets/PresetFileHeader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr size_t maxFileNameBytes = 255;

    /** Creates the directory path below base, part by part. Returns an invalid File, with why in
        failureReason, when a part exists as something other than a directory or cannot be made. */
    juce::File makeFolder (const juce::File& base, const juce::String& relativePath, juce::String& failureReason)
    {
        if (! base.isDirectory() && ! base.exists())
            base.createDirectory();

        auto folder = base;

        for (const auto& part : juce::StringArray::fromTokens (relativePath, "/", {}))
        {
            if (part.isEmpty())
                continue;

            folder = folder.getChildFile (part);

            if (folder.exists() && ! folder.isDirectory())
            {
                std::puts ("Invalid path (pathname is file)");
                failureReason = describeFileFailure (folder, ENOTDIR);
                return {};
            }

            if (! folder.exists() && ::mkdir (folder.getFullPathName().toRawUTF8(), 0777) != 0 && errno != EEXIST)
            {
                failureReason = describeFileFailure (folder.getParentDirectory(), errno);
                return {};
            }
        }

        return folder;
    }

    bool existsOnDisk (const juce::File& file)
    {
        return file.exists() || file.isSymbolicLink();
    }

    /** Creation mode of a new file (the umask still applies), and the bits a replaced file passes on. */
    constexpr mode_t newFileMode = 0644;
    constexpr mode_t keptModeBits = 0666;

    /** Bounds the search for a free temporary name; reached only when something keeps taking them. */
    constexpr int maxTemporaryNameAttempts = 100;

    /** A hidden name that no other save, in this process or another, picks at the same moment:
        the process id, a count of this process's saves and a random part. */
    juce::String temporaryFileName()
    {
        static std::atomic<juce::uint32> count { 0 };
        thread_local std::mt19937 random { std::random_device{}() };

        return ".pivrel-save-" + juce::String ((int) ::getpid()) + "-" + juce::String (count++) + "-"
               + juce::String::toHexString ((juce::int64) random()) + ".tmp";
    }

    bool isRegularFile (const char* path, bool followLinks)
    {
        struct stat info {};
        return (followLinks ? ::stat (path, &info) : ::lstat (path, &info)) == 0 && S_ISREG (info.st_mode);
    }

    /** The file a save to target writes: target itself, or, when target is a symbolic link that
        leads (through any further links, each relative one read against its own folder) to a
        regular file, that file by its path without links. A link to anything else (a pipe, a
        socket, a device, a folder), or one that leads nowhere or round in a loop, is itself
        replaced. Only looks at the files; opens none. */
    juce::File fileToWriteFor (const juce::File& target)
    {
        const auto path = target.getFullPathName();
        struct stat info {};

        if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return target;

        if (! isRegularFile (path.toRawUTF8(), true))
            return target;

        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (path.toRawUTF8(), nullptr), &std::free);

        // What the link leads to may have changed since it was looked at.
        if (resolved == nullptr || ! isRegularFile (resolved.get(), false))
            return target;

        return juce::File (juce::String (juce::CharPointer_UTF8 (resolved.get())));
    }

    /** Brings a folder's entries (a rename into it) to the disk. */
    void syncFolder (const juce::File& folder)
    {
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (fd < 0)
            return;

        ::fsync (fd);
        ::close (fd);
    }
}

juce::String describeFileFailure (const juce::File& folder, int err)
{
    // A plain file standing where a folder of the path should be explains any error below it.
    for (auto f = folder; f.getFullPathName().isNotEmpty() && f != f.getParentDirectory(); f = f.getParentDirectory())
    {
        if (! f.exists())
            continue;

        if (! f.isDirectory())
            return f.getFileName().quoted() + " is a file, not a folder";

        break;
    }

    switch (err)
    {
        case EACCES:
        case EPERM:
        case EROFS:         return "the folder is read-only";
        case ENOSPC:
        case EDQUOT:        return "the disk is full";
        case EFBIG:         return "the disk refused a file that large";
        case ENOTDIR:       return "a part of its path is a file, not a folder";
        case EISDIR:        return "a folder of that name is in the way";
        case ENOENT:        return "the folder does not exist";
        case ENAMETOOLONG:  return "the name is too long for the disk";
        default:            break;
    }

    return juce::String (std::strerror (err)).toLowerCase();
}

bool replaceFileAtomically (const juce::File& target, const juce::MemoryBlock& bytes, juce::String* failureReason)
{
    const auto destination = fileToWriteFor (target);
    const auto folder = destination.getParentDirectory();

    const auto fail = [&] (int err)
    {
        if (failureReason != nullptr)
            *failureReason = describeFileFailure (folder, err);

        return false;
    };

    const auto destinationPath = destination.getFullPathName();

    // The destination itself, not what it may lead to: a link there is a link to be replaced.
    struct stat old {};
    const bool destinationExists = ::lstat (destinationPath.toRawUTF8(), &old) == 0;

    if (destinationExists && S_ISDIR (old.st_mode))
        return fail (EISDIR);

    if (! folder.isDirectory())
        return fail (folder.exists() ? ENOTDIR : ENOENT);

    // A file that is replaced keeps its permission bits, less any that would make it executable or
    // special; a new one, or one that replaces anything but a regular file, gets the creation mode
    // below, less the umask.
    const bool replacesAFile = destinationExists && S_ISREG (old.st_mode);

    juce::String tempPath;
    int fd = -1;

    for (int attempt = 0; attempt < maxTemporaryNameAttempts && fd < 0; ++attempt)
    {
        tempPath = folder.getChildFile (temporaryFileName()).getFullPathName();
        fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, newFileMode);

        if (fd < 0 && errno != EEXIST)
            break;
    }

    if (fd < 0)
        return fail (errno);

    int err = 0;

    if (replacesAFile && ::fchmod (fd, old.st_mode & keptModeBits) != 0)
        err = errno;

    const auto* data = static_cast<const char*> (bytes.getData());
    size_t done = 0;

    while (err == 0 && done < bytes.getSize())
    {
        const auto n = ::write (fd, data + done, bytes.getSize() - done);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
        {
            err = n < 0 ? errno : EIO;
            break;
        }

        done += (size_t) n;
    }

    // The new content reaches the disk before the rename makes it the preset, so a power cut
    // leaves the old file or the whole new one.
    if (err == 0 && ::fsync (fd) != 0)
        err = errno;

    if (::close (fd) != 0 && err == 0)
        err = errno;

    if (err == 0 && std::rename (tempPath.toRawUTF8(), destinationPath.toRawUTF8()) != 0)
        err = errno;

    if (err != 0)
    {
        ::unlink (tempPath.toRawUTF8());
        return fail (err);
    }

    // The rename itself lasts only once the folder is on the disk. The file is in place either
    // way, so a folder that cannot be synced does not make the save fail.
    syncFolder (folder);
    return true;
}

juce::String presetNameProblem (const juce::String& name)
{
    if (name.isEmpty())
        return "Type a name";

    if (name.startsWithChar ('.'))
        return "A name cannot start with \".\"";

    if (name.trim().isEmpty())
        return "A name needs more than spaces";

    if (name.startsWithChar ('~'))
        return "A name cannot start with \"~\"";

    if (name.containsAnyOf ("/\\"))
        return "A name cannot contain \"/\" or \"\\\"";

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c < 0x20 || c == 0x7f)
            return "A name cannot contain control characters";
    }

    const auto fileName = name + "." + PresetLibrary::extension;

    if (fileName.getNumBytesAsUTF8() > maxFileNameBytes)
        return "The name is too long";

    return {};
}

bool isSafePresetName (const juce::String& name)
{
    return presetNameProblem (name).isEmpty();
}

juce::File findFileToReplace (const juce::File& folder, const juce::String& fileName)
{
    const auto exact = folder.getChildFile (fileName);

    if (existsOnDisk (exact))
        return exact;

    if (const auto twin = AppFolders::findFirstChildNamedIgnoringCase (folder, fileName); twin.isNotEmpty())
        return folder.getChildFile (twin);

    return {};
}

juce::File findFileToReplace (const juce::File& folder, const juce::String& fileName,
                              const juce::StringArray& listedNames)
{
    const auto exact = folder.getChildFile (fileName);

    if (existsOnDisk (exact))
        return exact;

    // The listing is sorted by name ignoring case, so the names equal to fileName ignoring case
    // stand together, in listing order.
    const auto first = std::lower_bound (listedNames.begin(), listedNames.end(), fileName,
                                         [] (const juce::String& listed, const juce::String& name)
                                         { return listed.compareIgnoreCase (name) < 0; });

    for (auto it = first; it != listedNames.end() && it->equalsIgnoreCase (fileName); ++it)
        if (const auto twin = folder.getChildFile (*it); existsOnDisk (twin))
            return twin;

    return {};
}

namespace
{
    bool isRootUserFolder (const PresetLibrary& library, int folderIndex)
    {
        const auto folder = library.getFolder (folderIndex);

        // Only the root user folder, always the last one, is ever written.
        return folder && folder->isUser && folderIndex == library.getNumFolders() - 1
               && folder->path == library.getUserFolderName();
    }

    /** Adds the header to state, writes it into the root user folder as the file that chooseFile
        picks there (made when missing), rescans that folder and makes the file just written
        current, else the first entry named name ignoring case. After a failed write the current
        preset stays the file it was. */
    template <typename ChooseFile>
    PresetWriteResult writeIntoRootUserFolder (PresetLibrary& library, juce::MemoryBlock& state, int folderIndex,
                                               const juce::String& name, ChooseFile&& chooseFile,
                                               juce::String* failureReason)
    {
        PresetFileHeader::addTo (state, PresetFormat::headerVersion);

        const auto before = library.getCurrentPreset();
        bool written = false;
        juce::String writtenPath, why;

        if (const auto folder = makeFolder (library.getAppFolders().userDataFolder, library.getUserFolderName(), why);
            folder != juce::File())
        {
            if (const auto file = chooseFile (folder); file != juce::File())
            {
                written = replaceFileAtomically (file, state, &why);
                writtenPath = file.getFullPathName();
            }
        }

        library.rescanFolder (folderIndex, false);

        // The rescan binds the current preset by name; of two files listed under one name, it
        // stays the one it was, or becomes the one just written.
        const auto keepPath = written ? writtenPath : (before.isLibraryEntry && before.folderIndex == folderIndex
                                                           ? before.filePath : juce::String());
        const PresetEntry* chosen = nullptr;
        const auto rescanned = library.getFolder (folderIndex);

        if (rescanned && keepPath.isNotEmpty())
        {
            for (const auto& entry : rescanned->presets)
                if (chosen == nullptr && entry.filePath == keepPath)
                    chosen = &entry;

            if (written)
                for (const auto& entry : rescanned->presets)
                    if (chosen == nullptr && entry.name.equalsIgnoreCase (name))
                        chosen = &entry;
        }

        if (chosen != nullptr)
            library.setCurrentPreset (folderIndex, chosen->presetIndex);

        if (written)
            return PresetWriteResult::written;

        if (failureReason != nullptr)
            *failureReason = why.isNotEmpty() ? why : juce::String ("the file could not be written");

        return PresetWriteResult::writeFailed;
    }
}

PresetWriteResult writePresetFile (PresetLibrary& library, juce::MemoryBlock& state, const juce::String& name,
                                   int folderIndex, juce::String* failureReason)
{
    if (! isRootUserFolder (library, folderIndex))
        return PresetWriteResult::notUserFolder;

    if (const auto problem = presetNameProblem (name); problem.isNotEmpty())
    {
        if (failureReason != nullptr)
            *failureReason = problem;

        return PresetWriteResult::unsafeName;
    }

    const auto fileName = name + "." + PresetLibrary::extension;

    return writeIntoRootUserFolder (library, state, folderIndex, name, [&fileName] (const juce::File& folder)
    {
        auto file = findFileToReplace (folder, fileName);

        if (file == juce::File())
            return folder.getChildFile (fileName);

        return file.getParentDirectory() == folder && file.getFileName().equalsIgnoreCase (fileName) ? file : juce::File();
    }, failureReason);
}

PresetWriteResult overwritePresetFile (PresetLibrary& library, juce::MemoryBlock& state, const PresetEntry& preset,
                                       juce::String* failureReason)
{
    const juce::File own (preset.filePath);

    if (! preset.isLibraryEntry || ! preset.isUser || ! isRootUserFolder (library, preset.folderIndex)
        || ! library.isInUserRootFolder (preset.filePath)
        || ! own.getFileExtension().equalsIgnoreCase (juce::String (".") + PresetLibrary::extension))
        return PresetWriteResult::notUserFolder;

    return writeIntoRootUserFolder (library, state, preset.folderIndex, preset.name, [&own] (const juce::File& folder)
    {
        return folder.getChildFile (own.getFileName());
    }, failureReason);
}

std::unique_ptr<juce::MemoryBlock> unwrapPresetData (const PresetLibrary& library, const void* data, int size)
{
    if (size <= 0 || data == nullptr)
        return nullptr;

    juce::MemoryBlock copy (data, (size_t) size);
    const auto payload = library.findPresetPayload (copy.getData(), copy.getSize());

    if (! payload)
        return nullptr;

    return std::make_unique<juce::MemoryBlock> (static_cast<const char*> (copy.getData()) + payload->offset,
                                                payload->size);
}
