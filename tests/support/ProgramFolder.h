#pragma once

// Where tests put the programs they write and run.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

#ifndef PIVREL_TEST_PROGRAM_FOLDER
 #error "a runner that runs programs it writes defines PIVREL_TEST_PROGRAM_FOLDER (see the top CMakeLists.txt)"
#endif

namespace test_support
{
    /** A fresh folder that only its owner may enter, for programs that a test writes and runs
        (stand-ins for the system's programs, copies of a test executable); it and everything in
        it go with the object. It lies below the build tree's test-programs folder, where programs
        run, never in the temporary folder, which may be mounted noexec (a container's /dev/shm,
        /tmp on hardened systems). getFolder() is juce::File() when it could not be made. */
    class ScopedProgramFolder
    {
    public:
        ScopedProgramFolder()
        {
            const juce::File base (PIVREL_TEST_PROGRAM_FOLDER);

            if (base.createDirectory().failed())
                return;

            // Unique among the runners that ctest runs at once.
            auto name = base.getChildFile ("programs-XXXXXX").getFullPathName().toStdString();

            if (::mkdtemp (name.data()) != nullptr)
                folder = juce::File (name);
        }

        ~ScopedProgramFolder()
        {
            if (folder != juce::File())
                folder.deleteRecursively();
        }

        const juce::File& getFolder() const noexcept   { return folder; }

        /** Writes a shell script of that name into the folder, the given lines after its "#!/bin/sh"
            line, executable or not; juce::File() when it could not be written. The script finds
            the system's tools in /usr/bin and /bin whatever PATH it is started with: a test may
            give the code it tests a PATH that holds only its own program folders. */
        juce::File writeScript (const juce::String& name, const juce::String& body, bool executable = true) const
        {
            const auto file = folder.getChildFile (name);
            const juce::String text = "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n";

            if (folder == juce::File() || ! file.replaceWithText (text, false, false, "\n")
                || ! file.setExecutePermission (executable))
                return {};

            return file;
        }

        ScopedProgramFolder (const ScopedProgramFolder&) = delete;
        ScopedProgramFolder& operator= (const ScopedProgramFolder&) = delete;

    private:
        juce::File folder;
    };
}
