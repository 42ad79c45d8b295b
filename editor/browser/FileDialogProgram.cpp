#include "editor/browser/FileDialogProgram.h"

#include <unistd.h>

namespace
{
    constexpr int pollIntervalMilliseconds = 100;
    constexpr int reapTimeoutMilliseconds = 2000;

    bool isOnPath (const juce::String& program)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});

        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            if (! juce::File::isAbsolutePath (folder))
                continue;

            const auto candidate = juce::File (folder).getChildFile (program);

            if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return true;
        }

        return false;
    }
}

juce::String FileDialogProgram::find()
{
    const auto isKdeSession = juce::SystemStats::getEnvironmentVariable ("KDE_FULL_SESSION", {}).equalsIgnoreCase ("true");
    const auto hasZenity = isOnPath ("zenity");

    if (isOnPath ("kdialog") && (isKdeSession || ! hasZenity))
        return "kdialog";

    return hasZenity ? "zenity" : juce::String();
}

juce::StringArray FileDialogProgram::commandFor (const juce::String& program, const juce::String& title,
                                                 const juce::String& pattern, bool saving, const juce::File& startFolder,
                                                 const juce::String& proposedName)
{
    // A folder ends in a separator, which tells zenity that it names no file.
    const auto start = saving && proposedName.isNotEmpty() ? startFolder.getChildFile (proposedName).getFullPathName()
                                                           : startFolder.getFullPathName().trimCharactersAtEnd ("/") + "/";

    if (program == "kdialog")
        return { "kdialog", "--title=" + title, saving ? "--getsavefilename" : "--getopenfilename", start, "(" + pattern + ")" };

    juce::StringArray command { "zenity", "--file-selection", "--title=" + title };

    if (saving)
        command.addArray ({ "--save", "--confirm-overwrite" });

    command.addArray ({ "--file-filter=" + pattern, "--filename=" + start });
    return command;
}

FileDialogProgram::FileDialogProgram (const juce::StringArray& command, Callback c)
    : callback (std::move (c))
{
    running = process.start (command, juce::ChildProcess::wantStdOut);

    if (running)
    {
        startTimer (pollIntervalMilliseconds);
        return;
    }

    juce::MessageManager::callAsync ([weak = juce::WeakReference<FileDialogProgram> (this)]
    {
        if (auto* program = weak.get())
            program->answer (juce::File());
    });
}

FileDialogProgram::~FileDialogProgram()
{
    stopTimer();

    // A program that has ended was reaped when it was seen to end; only a running one is ended.
    if (running)
    {
        process.kill();
        process.waitForProcessToFinish (reapTimeoutMilliseconds);
    }
}

void FileDialogProgram::timerCallback()
{
    // Seeing it end reaps it.
    if (process.isRunning())
        return;

    stopTimer();
    running = false;

    const auto printed = process.readAllProcessOutput().upToFirstOccurrenceOf ("\n", false, false);
    answer (juce::File::isAbsolutePath (printed) && ! printed.startsWithChar ('~') ? juce::File (printed) : juce::File());
}

void FileDialogProgram::answer (const juce::File& chosen)
{
    // The callback may destroy this object: nothing here is touched after it.
    if (auto pending = std::exchange (callback, nullptr))
        pending (chosen);
}
