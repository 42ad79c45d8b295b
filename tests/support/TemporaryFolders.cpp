#include "tests/support/TemporaryFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
    bool readVariable (const char* name, juce::String& value)
    {
        if (const auto* text = std::getenv (name))
        {
            value = text;
            return true;
        }

        return false;
    }

    void restoreVariable (const char* name, bool had, const juce::String& value)
    {
        if (had)
            ::setenv (name, value.toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

    /** Removes path and, if it is a folder, everything in it: files, links (never followed), pipes,
        sockets and folders whatever their permissions (each folder is first made open to its owner,
        so that a folder a test made read-only or closed can be emptied). */
    void removeWithEverythingInIt (const std::filesystem::path& path)
    {
        namespace fs = std::filesystem;
        std::error_code error;

        if (fs::symlink_status (path, error).type() == fs::file_type::directory)
        {
            fs::permissions (path, fs::perms::owner_all, fs::perm_options::add, error);

            std::vector<fs::path> children;

            for (fs::directory_iterator it (path, error), end; ! error && it != end; it.increment (error))
                children.push_back (it->path());

            for (const auto& child : children)
                removeWithEverythingInIt (child);
        }

        fs::remove (path, error);
    }
}

ScopedTemporaryDataFolders::ScopedTemporaryDataFolders()
    : root (juce::File::createTempFile ("pivrel-test-folders"))
{
    root.createDirectory();
    userDataHome().createDirectory();
    sharedDataBase().createDirectory();

    hadHome = readVariable ("XDG_DATA_HOME", previousHome);
    hadDirs = readVariable ("XDG_DATA_DIRS", previousDirs);

    ::setenv ("XDG_DATA_HOME", userDataHome().getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_DIRS", sharedDataBase().getFullPathName().toRawUTF8(), 1);
}

ScopedTemporaryDataFolders::~ScopedTemporaryDataFolders()
{
    restoreVariable ("XDG_DATA_HOME", hadHome, previousHome);
    restoreVariable ("XDG_DATA_DIRS", hadDirs, previousDirs);
    removeWithEverythingInIt (root.getFullPathName().toStdString());
}
