#include "editor/browser/FileDialogProgram.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    constexpr int pollIntervalMilliseconds = 100;
    constexpr int reapTimeoutMilliseconds = 2000;

    // Reads per poll, of readSize bytes each: a megabyte, the most a pipe holds by default on any
    // page size, so that a program that has ended is read in full by one poll.
    constexpr int maxReadsPerPoll = 256;
    constexpr size_t readSize = 4096;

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
    if (start (command))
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
    if (pid > 0)
    {
        ::kill (pid, SIGKILL);
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) reapTimeoutMilliseconds;

        while (! hasEnded() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (2);
    }

    closeOutput();
}

bool FileDialogProgram::start (const juce::StringArray& command)
{
    if (command.isEmpty())
        return false;

    // Empty arguments are left out, as the framework's ChildProcess does.
    juce::Array<char*> arguments;

    for (const auto& argument : command)
        if (argument.isNotEmpty())
            arguments.add (const_cast<char*> (argument.toRawUTF8()));

    arguments.add (nullptr);

    // Both ends are closed on exec; the program's copy of the write end, dup'ed onto its standard
    // output, is not. Only the plug-in's read end is non-blocking: the program writes as usual.
    int ends[2] = { -1, -1 };

    if (::pipe2 (ends, O_CLOEXEC) != 0)
        return false;

    ::fcntl (ends[0], F_SETFL, ::fcntl (ends[0], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    pid_t child = 0;
    auto result = ::posix_spawn_file_actions_init (&actions);

    if (result == 0)
    {
        result = ::posix_spawn_file_actions_adddup2 (&actions, ends[1], STDOUT_FILENO);

        if (result == 0)
            result = ::posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

        if (result == 0)
            result = ::posix_spawnp (&child, arguments[0], &actions, nullptr, arguments.getRawDataPointer(), environ);

        ::posix_spawn_file_actions_destroy (&actions);
    }

    ::close (ends[1]);

    if (result != 0)
    {
        ::close (ends[0]);
        return false;
    }

    pid = child;
    output = ends[0];
    return true;
}

bool FileDialogProgram::hasEnded()
{
    int status = 0;
    const auto result = ::waitpid (pid, &status, WNOHANG);

    if (result == 0 || (result < 0 && errno == EINTR))
        return false;

    // Reaped; or, when the host reaps its children itself, already gone.
    pid = 0;
    return true;
}

void FileDialogProgram::readAvailableOutput()
{
    char buffer[readSize];

    for (int i = 0; i < maxReadsPerPoll && output >= 0; ++i)
    {
        const auto count = ::read (output, buffer, sizeof (buffer));

        if (count < 0 && errno == EINTR)
            continue;

        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;

        if (count <= 0)
        {
            // The end of the output, or a pipe that cannot be read: nothing more will come.
            closeOutput();
            return;
        }

        // Only the first line is kept; what follows is read only so that the program never waits
        // on a full pipe.
        if (firstLineComplete)
            continue;

        const auto* lineEnd = static_cast<const char*> (std::memchr (buffer, '\n', (size_t) count));
        firstLineComplete = lineEnd != nullptr;
        firstLine.append (buffer, firstLineComplete ? (size_t) (lineEnd + 1 - buffer) : (size_t) count);
    }
}

void FileDialogProgram::closeOutput()
{
    if (output >= 0)
        ::close (output);

    output = -1;
}

void FileDialogProgram::timerCallback()
{
    // Seeing it end reaps it. It is reaped before the pipe is read, so that everything it wrote is
    // in the pipe by then: the answer never waits for whoever else may hold the pipe open.
    const auto ended = hasEnded();
    readAvailableOutput();

    if (! ended)
        return;

    stopTimer();
    closeOutput();

    const auto printed = juce::String::createStringFromData (firstLine.getData(), (int) firstLine.getSize())
                             .upToFirstOccurrenceOf ("\n", false, false);
    answer (juce::File::isAbsolutePath (printed) && ! printed.startsWithChar ('~') ? juce::File (printed) : juce::File());
}

void FileDialogProgram::answer (const juce::File& chosen)
{
    // The callback may destroy this object: nothing here is touched after it.
    if (auto pending = std::exchange (callback, nullptr))
        pending (chosen);
}
