#include "presets/PresetFileWriter.h"

#include "presets/PresetFileHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    const auto folder = target.getParentDirectory();

    const auto fail = [&] (int err)
    {
        if (failureReason != nullptr)
            *failureReason = describeFileFailure (folder, err);

        return false;
    };

    if (target.isDirectory())
        return fail (EISDIR);

    if (! folder.isDirectory())
        return fail (folder.exists() ? ENOTDIR : ENOENT);

    const auto temp = folder.getNonexistentChildFile (".pivrel-save", ".tmp", false);
    const auto tempPath = temp.getFullPathName();
    const int fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);

    if (fd < 0)
        return fail (errno);

    int err = 0;
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t done = 0;

    while (done < bytes.getSize())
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

    if (err == 0 && std::rename (tempPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        err = errno;

    if (err == 0)
        return true;

    ::unlink (tempPath.toRawUTF8());
    return fail (err);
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

PresetWriteResult writePresetFile (PresetLibrary& library, juce::MemoryBlock& state, const juce::String& name,
                                   int folderIndex, juce::String* failureReason)
{
    const auto target = library.getFolder (folderIndex);

    // Only the root user folder, always the last one, is ever written.
    if (! target || ! target->isUser || folderIndex != library.getNumFolders() - 1
        || target->path != library.getUserFolderName())
        return PresetWriteResult::notUserFolder;

    if (const auto problem = presetNameProblem (name); problem.isNotEmpty())
    {
        if (failureReason != nullptr)
            *failureReason = problem;

        return PresetWriteResult::unsafeName;
    }

    PresetFileHeader::addTo (state, PresetFormat::headerVersion);

    const auto fileName = name + "." + PresetLibrary::extension;
    bool written = false;
    juce::String writtenPath, why;

    if (const auto folder = makeFolder (library.getAppFolders().userDataFolder, target->path, why); folder != juce::File())
    {
        auto file = findFileToReplace (folder, fileName);

        if (file == juce::File())
            file = folder.getChildFile (fileName);

        if (file.getParentDirectory() == folder && file.getFileName().equalsIgnoreCase (fileName))
        {
            written = replaceFileAtomically (file, state, &why);
            writtenPath = file.getFullPathName();
        }
    }

    library.rescanFolder (folderIndex, false);

    if (! written)
    {
        if (failureReason != nullptr)
            *failureReason = why.isNotEmpty() ? why : juce::String ("the file could not be written");

        return PresetWriteResult::writeFailed;
    }

    // The saved preset becomes current: the entry of the file just written, else the first entry
    // whose name matches ignoring case.
    if (const auto rescanned = library.getFolder (folderIndex))
    {
        const PresetEntry* chosen = nullptr;

        for (const auto& entry : rescanned->presets)
            if (entry.filePath == writtenPath)
                chosen = &entry;

        for (const auto& entry : rescanned->presets)
            if (chosen == nullptr && entry.name.equalsIgnoreCase (name))
                chosen = &entry;

        if (chosen != nullptr)
            library.setCurrentPreset (folderIndex, chosen->presetIndex);
    }

    return PresetWriteResult::written;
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
