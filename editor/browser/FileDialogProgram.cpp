#include "editor/browser/FileDialogProgram.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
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

    // waitid's P_PIDFD, which older C libraries do not name.
    constexpr auto byProcessDescriptor = static_cast<idtype_t> (3);

    /** The first executable file of that name in an absolute folder of the PATH; juce::File() when
        there is none. */
    juce::File findOnPath (const juce::String& program)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});

        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            if (! juce::File::isAbsolutePath (folder))
                continue;

            const auto candidate = juce::File (folder).getChildFile (program);

            if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return candidate;
        }

        return {};
    }

    /** A process descriptor of the process with that id (closed on exec), or -1 with errno set:
        ENOSYS where the kernel has none, ESRCH when no such process runs. */
    int openProcessDescriptor (pid_t pid)
    {
       #ifdef SYS_pidfd_open
        return (int) ::syscall (SYS_pidfd_open, pid, 0);
       #else
        errno = ENOSYS;
        return -1;
       #endif
    }

    bool sendSignalThrough (int processDescriptor, int signal)
    {
       #ifdef SYS_pidfd_send_signal
        return ::syscall (SYS_pidfd_send_signal, processDescriptor, signal, nullptr, 0) == 0;
       #else
        juce::ignoreUnused (processDescriptor, signal);
        return false;
       #endif
    }

    /** Whether the process with that id is this process's own child and still runs: until it is
        reaped, its id cannot pass to another process. */
    bool isRunningChild (pid_t pid)
    {
        siginfo_t info {};
        return ::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }
}

juce::File FileDialogProgram::find()
{
    const auto isKdeSession = juce::SystemStats::getEnvironmentVariable ("KDE_FULL_SESSION", {}).equalsIgnoreCase ("true");
    const auto zenity = findOnPath ("zenity");

    if (const auto kdialog = findOnPath ("kdialog"); kdialog != juce::File() && (isKdeSession || zenity == juce::File()))
        return kdialog;

    return zenity;
}

juce::StringArray FileDialogProgram::commandFor (const juce::File& program, const juce::String& title,
                                                 const juce::String& pattern, bool saving, const juce::File& startFolder,
                                                 const juce::String& proposedName, unsigned long parentWindow)
{
    // A folder ends in a separator, which tells zenity that it names no file.
    const auto start = saving && proposedName.isNotEmpty() ? startFolder.getChildFile (proposedName).getFullPathName()
                                                           : startFolder.getFullPathName().trimCharactersAtEnd ("/") + "/";

    // Both take the window as a decimal number.
    const auto parent = juce::String ((juce::uint64) parentWindow);

    if (program.getFileName() == "kdialog")
    {
        juce::StringArray command { program.getFullPathName(), "--title=" + title };

        if (parentWindow != 0)
            command.addArray ({ "--attach", parent });

        command.addArray ({ saving ? "--getsavefilename" : "--getopenfilename", start, "(" + pattern + ")" });
        return command;
    }

    juce::StringArray command { program.getFullPathName(), "--file-selection", "--title=" + title };

    if (parentWindow != 0)
        command.add ("--attach=" + parent);

    if (saving)
        command.addArray ({ "--save", "--confirm-overwrite" });

    command.addArray ({ "--file-filter=" + pattern, "--filename=" + start });
    return command;
}

FileDialogProgram::FileDialogProgram (const juce::StringArray& command, Callback c, const juce::StringArray& retry)
    : callback (std::move (c)),
      retryCommand (retry)
{
    startOrAnswerFailure (command);
}

FileDialogProgram::~FileDialogProgram()
{
    stopTimer();
    endProgram();
    closeOutput();
}

void FileDialogProgram::startOrAnswerFailure (const juce::StringArray& command)
{
    if (start (command))
    {
        startTimer (pollIntervalMilliseconds);
        return;
    }

    // Answered from a message, never from inside the constructor or a poll.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<FileDialogProgram> (this),
                                      failure = programName + " could not be started"]
    {
        if (auto* program = weak.get())
            program->answer (juce::File(), failure);
    });
}

bool FileDialogProgram::start (const juce::StringArray& command)
{
    programName = juce::File::createFileWithoutCheckingPath (command[0]).getFileName();
    exitStatus = -1;
    endSignal = 0;
    firstLine.reset();
    firstLineComplete = false;

    // The program runs as given: never one that a search of the PATH, or the working folder, finds.
    if (command.isEmpty() || ! juce::File::isAbsolutePath (command[0]))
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
            result = ::posix_spawn (&child, arguments[0], &actions, nullptr, arguments.getRawDataPointer(), environ);

        ::posix_spawn_file_actions_destroy (&actions);
    }

    ::close (ends[1]);

    if (result != 0)
    {
        ::close (ends[0]);
        return false;
    }

    output = ends[0];
    holdProgram (child);
    return true;
}

void FileDialogProgram::holdProgram (pid_t child)
{
    pid = child;

    if (! usesProcessDescriptors)
        return;

    processDescriptor = openProcessDescriptor (child);

    if (processDescriptor < 0)
    {
        // Gone already: a host that reaps its children itself reaped it. Else (a kernel without
        // process descriptors, or none to spare) the program is watched by its id.
        if (errno == ESRCH)
            pid = 0;

        return;
    }

    // A host that reaps its children itself may have reaped the program already, and its id may
    // name another process now: a descriptor of anything but this process's child is let go.
    siginfo_t info {};

    if (::waitid (byProcessDescriptor, (id_t) processDescriptor, &info, WEXITED | WNOHANG | WNOWAIT) == 0)
        return;

    const auto error = errno;
    ::close (processDescriptor);
    processDescriptor = -1;

    // Not this process's child: the program has gone. Else (a kernel that opens descriptors but
    // cannot wait through them) the program is watched by its id.
    if (error == ECHILD)
        pid = 0;
}

bool FileDialogProgram::hasEnded()
{
    if (pid <= 0)
        return true;

    siginfo_t info {};
    const auto result = processDescriptor >= 0 ? ::waitid (byProcessDescriptor, (id_t) processDescriptor, &info, WEXITED | WNOHANG)
                                               : ::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG);

    if ((result == 0 && info.si_pid == 0) || (result < 0 && errno == EINTR))
        return false;

    // Reaped; or, when the host reaps its children itself, already gone, how is not known then.
    if (result == 0 && info.si_code == CLD_EXITED)
        exitStatus = info.si_status;
    else if (result == 0 && (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED))
        endSignal = info.si_status;

    forgetProgram();
    return true;
}

void FileDialogProgram::forgetProgram()
{
    if (processDescriptor >= 0)
        ::close (processDescriptor);

    processDescriptor = -1;
    pid = 0;
}

void FileDialogProgram::endProgram()
{
    // A program that has ended was reaped when it was seen to end; only a running one is ended.
    if (pid <= 0)
        return;

    if (processDescriptor >= 0)
        sendSignalThrough (processDescriptor, SIGKILL);
    else if (isRunningChild (pid))
        ::kill (pid, SIGKILL);

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) reapTimeoutMilliseconds;

    while (! hasEnded() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (2);

    // One that did not end in time is let go; its descriptor with it.
    forgetProgram();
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

    if (const auto failure = describeEnd(); failure.isNotEmpty())
    {
        // A status that is neither an answer nor a cancel, with nothing printed: the program ended
        // before it showed its dialog, and is asked once more as the retry command says.
        if (exitStatus > 1 && firstLine.isEmpty() && ! retryCommand.isEmpty())
        {
            startOrAnswerFailure (std::exchange (retryCommand, {}));
            return;
        }

        answer (juce::File(), failure);
        return;
    }

    const auto printed = juce::String::createStringFromData (firstLine.getData(), (int) firstLine.getSize())
                             .upToFirstOccurrenceOf ("\n", false, false);
    answer (juce::File::isAbsolutePath (printed) && ! printed.startsWithChar ('~') ? juce::File (printed) : juce::File(), {});
}

juce::String FileDialogProgram::describeEnd() const
{
    if (endSignal != 0)
        return programName + " ended by signal " + juce::String (endSignal);

    if (exitStatus > 1)
        return programName + " failed (exit status " + juce::String (exitStatus) + ")";

    return {};
}

void FileDialogProgram::answer (const juce::File& chosen, const juce::String& failure)
{
    // The callback may destroy this object: nothing here is touched after it.
    if (auto pending = std::exchange (callback, nullptr))
        pending (chosen, failure);
}
