/*
 * Each run builds one kind of entry inside a ScopedTemporaryDataFolders and then destroys the
 * object. It checks that the folders' root is gone and that a file and folder kept in a second,
 * outside instance are still there. Each LeftEntry pairs a description with a make function that
 * receives the inside folder and the outside one, and the parameterised suite runs the single test
 * once per entry. The entries use POSIX calls; makeSocketFile also relies on O_PATH and
 * /proc/self/fd, which are found on Linux.
 */
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Every test's temporary folders go away with the object, whatever the test made in them, so that a
// run leaves nothing behind in TMPDIR; and the clean-up never reaches through a link to what lies
// outside them.
namespace
{
    // lstat does not follow links. A dangling or self-referring link therefore still counts as
    // present, and a link is judged by itself rather than by its target.
    bool isThere (const juce::File& f)
    {
        struct stat info;
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0;
    }

    std::string pathOf (const juce::File& f)
    {
        return f.getFullPathName().toStdString();
    }

    /** Leaves a socket file in the folder, as a server that ended without removing it does. The
        address names the folder through a descriptor of it, as a socket's path may be short. */
    bool makeSocketFile (const juce::File& folder, const char* name)
    {
        // O_PATH with O_DIRECTORY opens the folder only as a handle, and the call fails if the
        // path is not a directory.
        const int folderEnd = ::open (folder.getFullPathName().toRawUTF8(), O_PATH | O_DIRECTORY);

        if (folderEnd < 0)
            return false;

        // Going through /proc/self/fd keeps the socket path short however deep the temporary
        // folder lies, because sun_path has a fixed size.
        const auto path = "/proc/self/fd/" + std::to_string (folderEnd) + "/" + name;
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // At most size - 1 characters are copied, so the final byte stays the zero set by the
        // value initialisation.
        path.copy (address.sun_path, sizeof (address.sun_path) - 1);

        const int socketEnd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        const bool bound = socketEnd >= 0
                           && ::bind (socketEnd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;

        // Closing the socket does not remove the file that bind made, and that leftover file is
        // the entry under test.
        if (socketEnd >= 0)
            ::close (socketEnd);

        ::close (folderEnd);
        // Success needs both a successful bind and the socket file showing up under lstat.
        return bound && isThere (folder.getChildFile (name));
    }

    struct LeftEntry
    {
        const char* what;

        /** Makes the entry below the given folder (inside the temporary folders) and says whether
            that worked; outside is a folder that the temporary folders do not hold. */
        std::function<bool (const juce::File& inside, const juce::File& outside)> make;
    };

    // gtest prints a failing parameter through this, showing its description instead of raw bytes.
    void PrintTo (const LeftEntry& entry, std::ostream* out)
    {
        *out << entry.what;
    }

    class ScopedTemporaryDataFoldersRemoval : public ::testing::TestWithParam<LeftEntry> {};
}

TEST_P (ScopedTemporaryDataFoldersRemoval, TheFoldersAreGoneAfterTheObjectAndNothingOutsideIsTouched)
{
    // This instance lives for the whole test, so outside and its file stay until after the checks
    // below.
    const ScopedTemporaryDataFolders outsideFolders;
    const auto outside = outsideFolders.userDataHome();
    const auto keptOutside = outside.getChildFile ("Kept.pivrelpreset");
    ASSERT_TRUE (keptOutside.replaceWithText ("kept"));

    juce::File root;

    {
        // The inner scope ends here, destroying the folders before anything is checked.
        const ScopedTemporaryDataFolders folders;
        // The test treats the parent of userDataHome as the folders' root and expects that whole
        // tree to be gone.
        root = folders.userDataHome().getParentDirectory();
        const auto inside = folders.userDataHome();
        // If make fails, the ASSERT returns, but leaving the scope still destroys the folders.
        ASSERT_TRUE (GetParam().make (inside, outside)) << GetParam().what;
    }

    EXPECT_FALSE (isThere (root)) << GetParam().what << " kept " << pathOf (root);
    EXPECT_TRUE (keptOutside.existsAsFile()) << GetParam().what;
    EXPECT_TRUE (outside.isDirectory()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P (EveryKindOfEntry, ScopedTemporaryDataFoldersRemoval, ::testing::Values (
    LeftEntry { "a file", [] (const juce::File& in, const juce::File&)
                { return in.getChildFile ("A.pivrelpreset").replaceWithText ("a"); } },
    LeftEntry { "a hidden file", [] (const juce::File& in, const juce::File&)
                { return in.getChildFile (".pivrel-save.tmp").replaceWithText ("a"); } },
    LeftEntry { "a file named three dots", [] (const juce::File& in, const juce::File&)
                { return juce::File (in.getFullPathName() + "/...").replaceWithText ("a")
                      && isThere (juce::File (in.getFullPathName() + "/...")); } },
    LeftEntry { "a named pipe", [] (const juce::File& in, const juce::File&)
                { return ::mkfifo (in.getChildFile ("Pipe.pivrelpreset").getFullPathName().toRawUTF8(), 0600) == 0; } },
    LeftEntry { "a socket", [] (const juce::File& in, const juce::File&)
                { return makeSocketFile (in, "pivrel.socket"); } },
    LeftEntry { "a link to nowhere", [] (const juce::File& in, const juce::File&)
                { return ::symlink ("nowhere", in.getChildFile ("Gone.pivrelpreset").getFullPathName().toRawUTF8()) == 0; } },
    LeftEntry { "a link to itself", [] (const juce::File& in, const juce::File&)
                { return ::symlink ("Loop", in.getChildFile ("Loop").getFullPathName().toRawUTF8()) == 0; } },
    LeftEntry { "a link to a folder outside", [] (const juce::File& in, const juce::File& out)
                { return ::symlink (out.getFullPathName().toRawUTF8(), in.getChildFile ("Outside").getFullPathName().toRawUTF8()) == 0; } },
    LeftEntry { "a link to a file outside", [] (const juce::File& in, const juce::File& out)
                { return ::symlink (out.getChildFile ("Kept.pivrelpreset").getFullPathName().toRawUTF8(),
                                    in.getChildFile ("Kept.pivrelpreset").getFullPathName().toRawUTF8()) == 0; } },
    LeftEntry { "a read-only folder with a file", [] (const juce::File& in, const juce::File&)
                { const auto f = in.getChildFile ("Read Only");
                  // create makes the missing parent folder first. Mode 0555 then takes away write
                  // permission, so the file inside cannot be unlinked unless the folder is opened
                  // up again.
                  return f.getChildFile ("A.pivrelpreset").create().wasOk()
                      && ::chmod (f.getFullPathName().toRawUTF8(), 0555) == 0; } },
    LeftEntry { "a closed folder with a file", [] (const juce::File& in, const juce::File&)
                { const auto f = in.getChildFile ("Closed");
                  // Mode 0 also takes away read and search, so the folder cannot even be listed.
                  return f.getChildFile ("Inner/A.pivrelpreset").create().wasOk()
                      && ::chmod (f.getFullPathName().toRawUTF8(), 0) == 0; } },
    LeftEntry { "a read-only data folder", [] (const juce::File& in, const juce::File&)
                { return in.getChildFile ("A.pivrelpreset").replaceWithText ("a")
                      && ::chmod (in.getFullPathName().toRawUTF8(), 0500) == 0; } }),
    [] (const ::testing::TestParamInfo<LeftEntry>& entry)
    {
        // Test names keep only lower-case letters and spaces, and the spaces then become
        // underscores. For example, "a read-only folder with a file" becomes
        // "a_readonly_folder_with_a_file".
        auto name = juce::String (entry.param.what).toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz ");
        return name.replaceCharacter (' ', '_').toStdString();
    });
