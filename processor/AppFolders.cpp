#include "processor/AppFolders.h"

#include "platform/AppFolderLocations.h"
#include "processor/PresetFileReader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <numeric>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

namespace
{
    std::atomic<int> listingsMade { 0 };

    juce::int64 nanoseconds (const struct timespec& t) noexcept
    {
        return (juce::int64) t.tv_sec * 1'000'000'000 + (juce::int64) t.tv_nsec;
    }

    AppFolders::FileStamp stampOf (const struct stat& info) noexcept
    {
        AppFolders::FileStamp stamp;
        stamp.device = (juce::uint64) info.st_dev;
        stamp.inode = (juce::uint64) info.st_ino;
        stamp.size = (juce::int64) info.st_size;
       #if JUCE_MAC
        stamp.modifiedNs = nanoseconds (info.st_mtimespec);
        stamp.changedNs = nanoseconds (info.st_ctimespec);
       #else
        stamp.modifiedNs = nanoseconds (info.st_mtim);
        stamp.changedNs = nanoseconds (info.st_ctim);
       #endif
        return stamp;
    }

    /** matchesWildcard ignoring case, with its answer for a wildcard "*" followed by plain text (the
        library's patterns) found without its search: the name ends in that text, character by
        character equal or equal in lower case. */
    class NameMatcher
    {
    public:
        explicit NameMatcher (const juce::String& w)
            : wildcard (w),
              suffixOnly (w.startsWithChar ('*') && ! w.substring (1).containsAnyOf ("*?")),
              suffix (w.substring (1)),
              suffixLength (suffix.length())
        {
        }

        bool matches (const juce::String& name) const
        {
            if (! suffixOnly)
                return name.matchesWildcard (wildcard, true);

            const auto nameLength = name.length();

            if (nameLength < suffixLength)
                return false;

            auto t = name.getCharPointer() + (nameLength - suffixLength);
            auto w = suffix.getCharPointer();

            for (int i = 0; i < suffixLength; ++i)
            {
                const auto wc = w.getAndAdvance();
                const auto tc = t.getAndAdvance();

                if (wc != tc && juce::CharacterFunctions::toLowerCase (wc) != juce::CharacterFunctions::toLowerCase (tc))
                    return false;
            }

            return true;
        }

    private:
        juce::String wildcard;
        bool suffixOnly;
        juce::String suffix;
        int suffixLength;
    };

    /** The name upper-cased code point by code point (as the framework's comparison ignoring case
        does), in UTF-8, whose byte order is the order of the code points. */
    std::string sortKeyOf (const juce::String& name)
    {
        std::string key;
        key.reserve (std::strlen (name.toRawUTF8()));

        for (auto p = name.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = (juce::uint32) juce::CharacterFunctions::toUpperCase (p.getAndAdvance());

            if (c < 0x80)
            {
                key += (char) c;
            }
            else
            {
                char bytes[4];
                juce::CharPointer_UTF8 out (bytes);
                const auto numBytes = juce::CharPointer_UTF8::getBytesRequiredFor ((juce::juce_wchar) c);
                out.write ((juce::juce_wchar) c);
                key.append (bytes, numBytes);
            }
        }

        return key;
    }

    /** The order of exact names, code point by code point: the byte order of their UTF-8. */
    bool precedesExactly (const juce::String& a, const juce::String& b) noexcept
    {
        return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0;
    }

    struct Child
    {
        juce::String name;
        std::string sortKey;   ///< the name upper-cased, in UTF-8, whose byte order is code point order
        AppFolders::FileStamp stamp;
        bool hasStamp = false;
        bool isRegularFile = false;   ///< known only with a stamp
    };

    /** The children of a directory of the kinds asked for whose names match the wildcard ignoring
        case, sorted as findSortedChildFiles promises. Names made only of dots ("." and "..") are
        never children. Each child is looked at (links followed) when withStamps is set, or when
        its kind matters and the directory entry does not tell it. */
    std::vector<Child> listChildren (const juce::File& directory, int whatToLookFor, const juce::String& wildcard,
                                     bool withStamps)
    {
        std::vector<Child> children;
        const auto wantsFiles = (whatToLookFor & juce::File::findFiles) != 0;
        const auto wantsDirectories = (whatToLookFor & juce::File::findDirectories) != 0;

        if (! (wantsFiles || wantsDirectories))
            return children;

        DIR* const dir = ::opendir (directory.getFullPathName().toRawUTF8());

        if (dir == nullptr)
            return children;

        ++listingsMade;
        const struct Closer { DIR* dir; ~Closer() { ::closedir (dir); } } closer { dir };
        const bool kindMatters = ! (wantsFiles && wantsDirectories);
        const NameMatcher matcher (wildcard);

        while (const auto* entry = ::readdir (dir))
        {
            const bool kindKnown = entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN;
            bool isDirectory = entry->d_type == DT_DIR;

            if (kindMatters && kindKnown && (isDirectory ? ! wantsDirectories : ! wantsFiles))
                continue;

            const juce::String name (juce::CharPointer_UTF8 (entry->d_name));

            if (name.containsOnly (".") || ! matcher.matches (name))
                continue;

            Child child;

            if (withStamps || (kindMatters && ! kindKnown))
            {
                struct stat info {};
                child.hasStamp = ::fstatat (::dirfd (dir), entry->d_name, &info, 0) == 0;
                isDirectory = child.hasStamp && S_ISDIR (info.st_mode);

                if (child.hasStamp)
                {
                    child.stamp = stampOf (info);
                    child.isRegularFile = S_ISREG (info.st_mode);
                }
            }

            if (isDirectory ? ! wantsDirectories : ! wantsFiles)
                continue;

            child.sortKey = sortKeyOf (name);
            child.name = name;
            children.push_back (std::move (child));
        }

        // All share one parent, so the order of the full paths is the order of the names. Names
        // that differ only in letter case have one key; their exact names decide between them, so
        // that the order never follows the directory's own, which a file system may change
        // whenever a file is replaced.
        std::vector<size_t> order (children.size());
        std::iota (order.begin(), order.end(), size_t { 0 });
        std::sort (order.begin(), order.end(), [&children] (size_t a, size_t b)
        {
            if (const auto byKey = children[a].sortKey.compare (children[b].sortKey); byKey != 0)
                return byKey < 0;

            return precedesExactly (children[a].name, children[b].name);
        });

        std::vector<Child> sorted;
        sorted.reserve (children.size());

        for (const auto i : order)
            sorted.push_back (std::move (children[i]));

        return sorted;
    }
}

bool AppFolders::FileStamp::isSettled (juce::int64 momentNs) const noexcept
{
    return juce::jmax (modifiedNs, changedNs) < momentNs - settleTimeNs;
}

bool AppFolders::FileStamp::operator== (const FileStamp& other) const noexcept
{
    return device == other.device && inode == other.inode && size == other.size
           && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

juce::int64 AppFolders::nowNs() noexcept
{
    struct timespec now {};
    ::clock_gettime (CLOCK_REALTIME, &now);
    return nanoseconds (now);
}

int AppFolders::getNumListingsMade() noexcept
{
    return listingsMade.load();
}

juce::Array<juce::File> AppFolders::findSortedChildFiles (const juce::File& directory, int whatToLookFor,
                                                         const juce::String& wildcard)
{
    juce::Array<juce::File> result;
    const auto prefix = juce::File::addTrailingSeparator (directory.getFullPathName());
    const auto children = listChildren (directory, whatToLookFor, wildcard, false);
    result.ensureStorageAllocated ((int) children.size());

    for (const auto& child : children)
        result.add (juce::File (prefix + child.name));

    return result;
}

juce::String AppFolders::findFirstChildNamedIgnoringCase (const juce::File& directory, const juce::String& name)
{
    if (name.isEmpty() || name.containsOnly ("."))
        return {};

    DIR* const dir = ::opendir (directory.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return {};

    ++listingsMade;
    const struct Closer { DIR* dir; ~Closer() { ::closedir (dir); } } closer { dir };

    // Of several names that differ only in letter case, the one a sorted listing puts first.
    juce::String found;

    while (const auto* entry = ::readdir (dir))
    {
        const juce::String childName (juce::CharPointer_UTF8 (entry->d_name));

        if (childName.equalsIgnoreCase (name) && (found.isEmpty() || precedesExactly (childName, found)))
            found = childName;
    }

    return found;
}

juce::StringArray AppFolders::findSortedChildNames (const juce::File& directory, int whatToLookFor,
                                                   const juce::String& wildcard)
{
    juce::StringArray result;
    auto children = listChildren (directory, whatToLookFor, wildcard, false);
    result.ensureStorageAllocated ((int) children.size());

    for (auto& child : children)
        result.add (std::move (child.name));

    return result;
}

std::vector<AppFolders::StampedFile> AppFolders::findSortedChildFilesWithStamps (const juce::File& directory,
                                                                                 const juce::String& wildcard)
{
    std::vector<StampedFile> result;
    auto children = listChildren (directory, juce::File::findFiles, wildcard, true);
    result.reserve (children.size());

    for (auto& child : children)
        result.push_back ({ std::move (child.name), child.stamp, child.hasStamp, child.isRegularFile });

    return result;
}
