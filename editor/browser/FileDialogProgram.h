#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include <sys/types.h>

/** A file dialog shown by the system's dialog program (zenity, or kdialog), run as a child process
    that the plug-in watches without blocking; the preset browser's import and export use it where
    the system has one.

    The program starts in the given folder and, when saving, proposes the given file name there; it
    is given its start as an absolute path, so the host process's working folder is never changed
    (the framework's own chooser changes it to the start folder). The process answers through the
    callback at most once, when the program ends:
    - with the absolute path it printed, or with juce::File() when it printed none (a cancel ends
      with status 1 and prints nothing), where it ended with status 0 or 1;
    - with juce::File() and, as failure, what went wrong in words that name the program, where it
      ended by a signal ("zenity ended by signal 9"), with any other status ("zenity failed (exit
      status 255)") or could not be started ("zenity could not be started");
    - where the host reaped the program itself, how it ended is unknown: with what it printed, as
      for status 0.
    Destroying the object while the program runs ends the program (SIGKILL) and reaps it, so that
    the host is left with no defunct child; no answer comes then.

    A failure that came before any dialog was shown is tried once more with the retry command, when
    one was given (the same dialog without the parent window): the program ended with a status other
    than 0 and 1 and printed nothing, as zenity 3.90 to 3.92 end on --attach, which they do not know.
    Neither program ends so once its dialog showed: the user's answer ends it with status 0 or 1.
    The retry is watched, ended and answered as the first try is.

    Only the program itself is ever signalled or reaped, also in a host that reaps its children
    itself (SIGCHLD ignored, or a waitpid (-1) of its own), where the program's process id may name
    another process by the time the dialog goes. The program is held by a process descriptor
    (pidfd) taken at its start, and signalled and reaped through it. Where the kernel has no such
    descriptors, it is signalled by its id only while it is still this process's unreaped child
    (until then the id cannot pass to another process); one the host has reaped is left alone. A
    program the host has reaped counts as ended.

    The program's standard output is a pipe that is read as it fills, never waiting for more: the
    answer is the first line of what the program wrote by the time it ended, so a child it leaves
    behind that still holds the pipe delays nothing. The plug-in's end of the pipe and the process
    descriptor are closed on exec, and released with the answer, so no other process the host
    starts meanwhile inherits them. The program shares the host's standard input; its standard
    error goes to /dev/null. Message thread only.
*/
class FileDialogProgram : private juce::Timer
{
public:
    /** chosen: the file, or juce::File(); failure: empty, or why the program gave no answer. */
    using Callback = std::function<void (const juce::File& chosen, const juce::String& failure)>;

    /** The dialog program to use, as the executable file that is run: kdialog on a KDE session or
        where zenity is missing, else zenity, each the first executable file of that name in an
        absolute folder of the PATH (relative entries are skipped); juce::File() when there is
        neither. Looked up anew on each call. */
    static juce::File find();

    /** The command line that runs the program (a file that find() gave) for one request: the
        program's absolute path, the title, the wildcard pattern ("*.pivrelpreset"), open or save
        (zenity is asked to confirm before an existing file is replaced), the start folder and,
        when saving, the proposed file name (none when empty). parentWindow, an X window id, is the
        window the dialog is kept above (--attach); none when 0. */
    static juce::StringArray commandFor (const juce::File& program, const juce::String& title, const juce::String& pattern,
                                         bool saving, const juce::File& startFolder, const juce::String& proposedName,
                                         unsigned long parentWindow = 0);

    /** Starts the command: its first item is the program's absolute path, which is run as it is
        (the PATH is not searched). When it cannot be started, or the program is no absolute path,
        the answer is that failure, from a message posted here. retryCommand, run the same way, is
        the command tried once more after a failure before any dialog showed; none when empty. */
    FileDialogProgram (const juce::StringArray& command, Callback callback, const juce::StringArray& retryCommand = {});
    ~FileDialogProgram() override;

    /** Declared for tests, which define it to stand in for a kernel without process descriptors;
        nothing in production defines it. */
    struct Internals;

private:
    bool start (const juce::StringArray& command);
    void startOrAnswerFailure (const juce::StringArray& command);
    juce::String describeEnd() const;
    void holdProgram (pid_t child);
    bool hasEnded();
    void forgetProgram();
    void endProgram();
    void readAvailableOutput();
    void closeOutput();
    void timerCallback() override;
    void answer (const juce::File& chosen, const juce::String& failure);

    Callback callback;

    /** The command tried after a failure before any dialog showed; emptied when it is started. */
    juce::StringArray retryCommand;

    /** The program's file name, which the failures name. */
    juce::String programName;

    /** How the program ended, once it did: exitStatus or endSignal, where it was this process
        that reaped it; neither where the host did (or the program never started). */
    int exitStatus = -1;
    int endSignal = 0;

    /** The program, until it is seen to end (0 then, and when it never started). */
    pid_t pid = 0;

    /** The program's process descriptor, closed on exec, while pid is set; -1 where the kernel
        has none (the program is then watched by its id). */
    int processDescriptor = -1;

    /** Whether a program is held by a process descriptor where the kernel has them; false only
        where a test stands in for a kernel that has none. */
    static inline bool usesProcessDescriptors = true;

    /** The plug-in's end of the program's standard output: read-only, non-blocking, closed on
        exec; -1 once closed. */
    int output = -1;

    /** What arrived of the output's first line; complete once it ends with its line end. */
    juce::MemoryBlock firstLine;
    bool firstLineComplete = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileDialogProgram)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileDialogProgram)
};
