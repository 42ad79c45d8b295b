#include "processor/AppFolders.h"

#include "platform/AppFolderLocations.h"
#include "processor/PresetFileReader.h"

AppFolders::AppFolders (const juce::String& product)
    : productName (product)
{
    resolve();
}

void AppFolders::resolve()
{
    auto user = AppFolderLocations::userDataBase().getChildFile (makerName);

    if (! user.exists())
        user.createDirectory();

    user = user.getChildFile (productName);

    if (! user.exists())
        user.createDirectory();

    userDataFolder = user;

    auto shared = AppFolderLocations::sharedDataBase (makerName).getChildFile (makerName);

    if (shared.exists())
        shared = shared.getChildFile (productName);

    sharedDataFolder = shared;
}

std::unique_ptr<juce::MemoryBlock> AppFolders::loadFile (const juce::String& path) const
{
    return path.isEmpty() ? nullptr : PresetFileReader::readWholeFile (userDataFolder.getChildFile (path));
}

juce::Array<juce::File> AppFolders::findSortedChildFiles (const juce::File& directory, int whatToLookFor,
                                                         const juce::String& wildcard)
{
    juce::Array<juce::File> result;

    if (! directory.isDirectory())
        return result;

    // The framework matches wildcards with the file system's case rule; the library's rule ignores
    // case everywhere, so every child is listed and matched here.
    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", whatToLookFor,
                                                            juce::File::FollowSymlinks::yes))
    {
        const auto file = entry.getFile();

        if (file.getFileName().matchesWildcard (wildcard, true))
            result.add (file);
    }

    struct ByPathIgnoringCase
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        }
    } comparator;

    result.sort (comparator, true);
    return result;
}
