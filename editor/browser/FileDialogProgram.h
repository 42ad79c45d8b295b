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
    callback at most once, when the program ends: with the absolute path it printed, or with
    juce::File() when it was cancelled, failed or printed no absolute path. Destroying the object
    while the program runs ends the program (SIGKILL) and reaps it, so that the host is left with no
    defunct child; no answer comes then. Message thread only.

    The program's standard output is a pipe that is read as it fills, never waiting for more: the
    answer is the first line of what the program wrote by the time it ended, so a child it leaves
    behind that still holds the pipe delays nothing. The plug-in's end of the pipe is closed on exec
    and released with the answer, so no other process the host starts meanwhile inherits it. The
    program shares the host's standard input; its standard error goes to /dev/null.
*/
class FileDialogProgram : private juce::Timer
{
public:
    using Callback = std::function<void (const juce::File& chosen)>;

    /** The dialog program to use, by the name it is run by: kdialog on a KDE session or where
        zenity is missing, else zenity, each only when it is an executable file on the PATH; empty
        when there is neither. Looked up anew on each call. */
    static juce::String find();

    /** The command line that runs the program for one request: the title, the wildcard pattern
        ("*.pivrelpreset"), open or save (zenity is asked to confirm before an existing file is
        replaced), the start folder and, when saving, the proposed file name (none when empty). */
    static juce::StringArray commandFor (const juce::String& program, const juce::String& title, const juce::String& pattern,
                                         bool saving, const juce::File& startFolder, const juce::String& proposedName);

    /** Starts the command; when it cannot be started the answer is juce::File(), from a message
        posted here. */
    FileDialogProgram (const juce::StringArray& command, Callback callback);
    ~FileDialogProgram() override;

private:
    bool start (const juce::StringArray& command);
    bool hasEnded();
    void readAvailableOutput();
    void closeOutput();
    void timerCallback() override;
    void answer (const juce::File& chosen);

    Callback callback;

    /** The program, until it is reaped (0 then, and when it never started). */
    pid_t pid = 0;

    /** The plug-in's end of the program's standard output: read-only, non-blocking, closed on
        exec; -1 once closed. */
    int output = -1;

    /** What arrived of the output's first line; complete once it ends with its line end. */
    juce::MemoryBlock firstLine;
    bool firstLineComplete = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileDialogProgram)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileDialogProgram)
};
