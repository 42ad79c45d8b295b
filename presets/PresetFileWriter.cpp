#include "presets/PresetFileWriter.h"

#include "presets/PresetFileHeader.h"

#include <cstdio>

namespace
{
    constexpr size_t maxFileNameBytes = 255;

    /** Creates the directory path below base, part by part. Returns an invalid File when a part
        exists as something other than a directory. */
    juce::File makeFolder (const juce::File& base, const juce::String& relativePath)
    {
        auto folder = base;

        for (const auto& part : juce::StringArray::fromTokens (relativePath, "/", {}))
        {
            if (part.isEmpty())
                continue;

            folder = folder.getChildFile (part);

            if (folder.exists() && ! folder.isDirectory())
            {
                std::puts ("Invalid path (pathname is file)");
                return {};
            }

            if (! folder.exists())
                folder.createDirectory();
        }

        return folder;
    }

    /** The file to write: an existing file in the folder whose name equals fileName ignoring case
        (the first in listing order), else the child of that name. */
    juce::File targetFileIn (const juce::File& folder, const juce::String& fileName)
    {
        for (const auto& existing : AppFolders::findSortedChildFiles (folder, juce::File::findFiles, "*"))
            if (existing.getFileName().equalsIgnoreCase (fileName))
                return existing;

        return folder.getChildFile (fileName);
    }

    bool fileHolds (const juce::File& file, const juce::MemoryBlock& expected)
    {
        juce::MemoryBlock actual;
        return file.loadFileAsData (actual) && actual == expected;
    }
}

bool replaceFileAtomically (const juce::File& target, const juce::MemoryBlock& bytes)
{
    const auto folder = target.getParentDirectory();
    const auto temp = folder.getNonexistentChildFile (".pivrel-save", ".tmp", false);

    bool ok = false;

    {
        juce::FileOutputStream out (temp, 8192);

        if (out.openedOk())
        {
            ok = out.write (bytes.getData(), bytes.getSize());
            out.flush();
            ok = ok && out.getStatus().wasOk();
        }
    }

    // A short write is not reported by the stream, so the file is read back.
    ok = ok && fileHolds (temp, bytes);

    ok = ok && std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

    if (! ok && temp.exists())
        temp.deleteFile();

    return ok;
}

bool isSafePresetName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.startsWithChar ('~'))
        return false;

    if (name.containsAnyOf ("/\\"))
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c < 0x20 || c == 0x7f)
            return false;
    }

    const auto fileName = name + "." + PresetLibrary::extension;
    return fileName.getNumBytesAsUTF8() <= maxFileNameBytes;
}

PresetWriteResult writePresetFile (PresetLibrary& library, juce::MemoryBlock& state, const juce::String& name,
                                   int folderIndex)
{
    const auto target = library.getFolder (folderIndex);

    // Only the root user folder, always the last one, is ever written.
    if (! target || ! target->isUser || folderIndex != library.getNumFolders() - 1
        || target->path != library.getUserFolderName())
        return PresetWriteResult::notUserFolder;

    if (! isSafePresetName (name))
        return PresetWriteResult::unsafeName;

    PresetFileHeader::addTo (state, PresetFormat::headerVersion);

    const auto fileName = name + "." + PresetLibrary::extension;
    bool written = false;
    juce::String writtenPath;

    if (const auto folder = makeFolder (library.getAppFolders().userDataFolder, target->path); folder != juce::File())
    {
        const auto file = targetFileIn (folder, fileName);

        if (file.getParentDirectory() == folder && file.getFileName().equalsIgnoreCase (fileName))
        {
            written = replaceFileAtomically (file, state);
            writtenPath = file.getFullPathName();
        }
    }

    library.rescanFolder (folderIndex, false);

    // The saved preset becomes current: the entry of the file just written, else the first entry
    // whose name matches ignoring case.
    if (const auto rescanned = library.getFolder (folderIndex))
    {
        const PresetEntry* chosen = nullptr;

        for (const auto& entry : rescanned->presets)
            if (written && entry.filePath == writtenPath)
                chosen = &entry;

        for (const auto& entry : rescanned->presets)
            if (chosen == nullptr && entry.name.equalsIgnoreCase (name))
                chosen = &entry;

        if (chosen != nullptr)
            library.setCurrentPreset (folderIndex, chosen->presetIndex);
    }

    return written ? PresetWriteResult::written : PresetWriteResult::writeFailed;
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
