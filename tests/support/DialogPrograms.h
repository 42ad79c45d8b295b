#pragma once

// Which of the system's file dialog programs (zenity, kdialog) the code under test can find.

#include "tests/support/ProgramFolder.h"
#include "tests/support/ScopedEnvironment.h"

namespace test_support
{
    /** For the object's lifetime, the dialog programs that this process and the processes it
        starts can find are the test's own: the PATH, the only place where the plug-in looks for
        them, names nothing but a fresh program folder, and no KDE session is claimed. Left empty,
        no program is found and the plug-in uses its own dialog, whatever the machine has
        installed; writeScript puts a stand-in there, which finds the system's tools itself
        (ScopedProgramFolder::writeScript). The environment is as it was once the object goes.
        A test that runs a program by the PATH runs it by its absolute path instead. */
    class ScopedDialogPrograms
    {
    public:
        ScopedDialogPrograms()
        {
            environment.set ("PATH", programs.getFolder().getFullPathName());
            environment.unset ("KDE_FULL_SESSION");
        }

        /** The folder the PATH names; juce::File() when it could not be made. */
        const juce::File& getFolder() const noexcept   { return programs.getFolder(); }

        /** Writes a stand-in of that name into the folder, as ScopedProgramFolder::writeScript. */
        juce::File writeScript (const juce::String& name, const juce::String& body, bool executable = true) const
        {
            return programs.writeScript (name, body, executable);
        }

    private:
        ScopedProgramFolder programs;
        ScopedEnvironment environment;
    };
}
