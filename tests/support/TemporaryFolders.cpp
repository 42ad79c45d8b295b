#include "tests/support/TemporaryFolders.h"

#include <cstdlib>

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
    root.deleteRecursively();
}
