// The system's dialog program as the preset browser runs it: which program it picks, the command
// line it gives it, what it answers (also while a child it left behind holds its output), that
// no other process the host starts gets hold of its output, and that a program still running when
// the dialog goes is ended and reaped. Real child processes (small shell scripts standing in for
// zenity) in temporary folders.

#include "editor/browser/FileDialogProgram.h"

#include "tests/support/PendingMessages.h"
#include "tests/support/ProcessWatch.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

#include <csignal>

#include <dirent.h>
#include <unistd.h>

using test_support::LeftoverProcess;
using test_support::MessageLoopWatch;
using test_support::processState;

namespace
{
    /** A temporary folder, removed with the object. */
    struct TemporaryFolder
    {
        TemporaryFolder()  { folder.createDirectory(); }
        ~TemporaryFolder() { folder.deleteRecursively(); }

        juce::File folder = juce::File::createTempFile ("dialog-program");
    };

    /** Writes a shell script, executable or not. */
    void writeScript (const juce::File& file, const juce::String& body, bool executable = true)
    {
        ASSERT_TRUE (file.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n"));
        ASSERT_TRUE (file.setExecutePermission (executable));
    }

    /** Delivers messages until the answer came or the time is up. */
    std::optional<juce::File> waitForAnswer (std::optional<juce::File>& answer, int milliseconds = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (! answer && juce::Time::getMillisecondCounter() < end)
        {
            test_support::deliverPendingMessages();
            juce::Thread::sleep (5);
        }

        return answer;
    }

    /** What a symbolic link points at (for a descriptor in /proc, "pipe:[inode]" for a pipe). */
    juce::String linkTarget (const juce::String& path)
    {
        char target[512] {};
        const auto length = ::readlink (path.toRawUTF8(), target, sizeof (target) - 1);
        return length > 0 ? juce::String (target, (size_t) length) : juce::String();
    }

    /** What each open descriptor of the test process points at. */
    juce::StringArray descriptorsOfThisProcess()
    {
        juce::StringArray targets;

        if (auto* folder = ::opendir ("/proc/self/fd"))
        {
            while (const auto* entry = ::readdir (folder))
                targets.add (linkTarget ("/proc/self/fd/" + juce::String (entry->d_name)));

            ::closedir (folder);
        }

        return targets;
    }

    bool isAlive (int pid)
    {
        const auto state = processState (pid);
        return state != 0 && state != 'Z';
    }

}

TEST (FileDialogProgram, TheProgramIsZenityUnlessOnlyKdialogIsThereOrTheSessionIsKdes)
{
    struct Case
    {
        const char* name;
        bool zenity, kdialog, zenityExecutable, kdeSession;
        const char* expected;
    };

    const Case cases[] {
        { "zenity alone",                     true,  false, true,  false, "zenity" },
        { "kdialog alone",                    false, true,  true,  false, "kdialog" },
        { "both",                             true,  true,  true,  false, "zenity" },
        { "both on a KDE session",            true,  true,  true,  true,  "kdialog" },
        { "a zenity that cannot be run",      true,  false, false, false, "" },
        { "neither",                          false, false, true,  false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder first, second;

        if (c.zenity)
            writeScript (first.folder.getChildFile ("zenity"), "exit 0", c.zenityExecutable);

        if (c.kdialog)
            writeScript (second.folder.getChildFile ("kdialog"), "exit 0");

        ScopedEnvironment environment;
        environment.set ("PATH", first.folder.getFullPathName() + ":relative/folder:" + second.folder.getFullPathName());
        environment.set ("KDE_FULL_SESSION", c.kdeSession ? "true" : "");

        EXPECT_EQ (FileDialogProgram::find(), c.expected);
    }
}

TEST (FileDialogProgram, TheCommandStartsInTheFolderAndProposesTheNameByAbsolutePaths)
{
    const juce::File folder ("/home/someone/Presets");

    struct Case
    {
        const char* program;
        bool saving;
        const char* proposedName;
        juce::StringArray expected;
    };

    const Case cases[] {
        { "zenity", false, "", { "zenity", "--file-selection", "--title=Import Preset", "--file-filter=*.pivrelpreset",
                                 "--filename=/home/someone/Presets/" } },
        { "zenity", true, "4th.pivrelpreset", { "zenity", "--file-selection", "--title=Export Preset", "--save", "--confirm-overwrite",
                                                "--file-filter=*.pivrelpreset", "--filename=/home/someone/Presets/4th.pivrelpreset" } },
        { "zenity", true, "", { "zenity", "--file-selection", "--title=Export Preset", "--save", "--confirm-overwrite",
                                "--file-filter=*.pivrelpreset", "--filename=/home/someone/Presets/" } },
        { "kdialog", false, "", { "kdialog", "--title=Import Preset", "--getopenfilename", "/home/someone/Presets/", "(*.pivrelpreset)" } },
        { "kdialog", true, "My Sound.pivrelpreset", { "kdialog", "--title=Export Preset", "--getsavefilename",
                                                      "/home/someone/Presets/My Sound.pivrelpreset", "(*.pivrelpreset)" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.program) + (c.saving ? " save " : " open ") + c.proposedName);
        EXPECT_EQ (FileDialogProgram::commandFor (c.program, c.saving ? "Export Preset" : "Import Preset", "*.pivrelpreset",
                                                  c.saving, folder, c.proposedName),
                   c.expected);
    }

    // The root folder is not doubled.
    EXPECT_EQ (FileDialogProgram::commandFor ("zenity", "Import Preset", "*.pivrelpreset", false, juce::File ("/"), {})[4],
               "--filename=/");
}

TEST (FileDialogProgram, AnswersTheAbsolutePathThatTheProgramPrintedOnceItEnds)
{
    struct Case
    {
        const char* name;
        juce::StringArray command;
        juce::File expected;
    };

    const Case cases[] {
        { "a chosen file",          { "/bin/sh", "-c", "echo /tmp/chosen.pivrelpreset" }, juce::File ("/tmp/chosen.pivrelpreset") },
        { "a name with blanks",     { "/bin/sh", "-c", "echo '/tmp/My Sound.pivrelpreset'" }, juce::File ("/tmp/My Sound.pivrelpreset") },
        { "cancelled",              { "/bin/sh", "-c", "exit 1" }, juce::File() },
        { "a relative path",        { "/bin/sh", "-c", "echo chosen.pivrelpreset" }, juce::File() },
        { "a path from home",       { "/bin/sh", "-c", "echo '~/chosen.pivrelpreset'" }, juce::File() },
        { "no such program",        { "/nonexistent/zenity" }, juce::File() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int answers = 0;
        std::optional<juce::File> answer;
        FileDialogProgram program (c.command, [&] (const juce::File& chosen) { ++answers; answer = chosen; });

        const auto result = waitForAnswer (answer);
        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (*result, c.expected);

        // The watch ended with the answer: nothing more comes.
        juce::Thread::sleep (150);
        test_support::deliverPendingMessages();
        EXPECT_EQ (answers, 1);
    }
}

TEST (FileDialogProgram, AProgramStillRunningWhenTheDialogGoesIsEndedAndReapedWithoutAnAnswer)
{
    TemporaryFolder record;
    const auto pidFile = record.folder.getChildFile ("pid");
    bool answered = false;

    auto program = std::make_unique<FileDialogProgram> (
        juce::StringArray { "/bin/sh", "-c", "echo $$ > \"$0\"; exec sleep 30", pidFile.getFullPathName() },
        [&] (const juce::File&) { answered = true; });

    for (int i = 0; i < 500 && pidFile.loadFileAsString().trim().isEmpty(); ++i)
        juce::Thread::sleep (10);

    const auto pid = pidFile.loadFileAsString().trim().getIntValue();
    ASSERT_GT (pid, 0);
    test_support::deliverPendingMessages();
    EXPECT_NE (processState (pid), 0);
    EXPECT_NE (processState (pid), 'Z');

    program.reset();
    EXPECT_EQ (processState (pid), 0) << "the program is left as a defunct child";

    test_support::deliverPendingMessages();
    EXPECT_FALSE (answered);
}

TEST (FileDialogProgram, AChildThatTheProgramLeavesHoldingItsOutputNeitherDelaysTheAnswerNorHoldsUpTheMessageThread)
{
    struct Case
    {
        const char* name;
        const char* print;
    };

    const Case cases[] {
        { "a whole line",         "echo /tmp/chosen.pivrelpreset" },
        { "a line without end",   "printf %s /tmp/chosen.pivrelpreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder record;
        const auto pidFile = record.folder.getChildFile ("leftover");
        LeftoverProcess leftover;

        // The child starts before the path is printed and holds the program's output for 30 s.
        // The bounds below are generous: what they show is that neither the answer nor the
        // message loop waited for the child's 30 s.
        std::optional<juce::File> answer;
        MessageLoopWatch watch;
        const auto started = juce::Time::getMillisecondCounter();
        juce::uint32 answeredAfter = 0;

        FileDialogProgram program ({ "/bin/sh", "-c", juce::String ("sleep 30 & echo $! > \"$0\"; ") + c.print,
                                     pidFile.getFullPathName() },
                                   [&] (const juce::File& chosen)
                                   {
                                       answeredAfter = juce::Time::getMillisecondCounter() - started;
                                       answer = chosen;
                                   });

        const auto result = waitForAnswer (answer, 20000);
        leftover.pid = pidFile.loadFileAsString().trim().getIntValue();
        ASSERT_GT (leftover.pid, 0);
        EXPECT_TRUE (isAlive (leftover.pid)) << "the child that holds the output is gone already";

        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (*result, juce::File ("/tmp/chosen.pivrelpreset"));
        EXPECT_LT (answeredAfter, 20000u) << "the answer waited for the child that held the output";

        // The answer let go of the pipe, which the child still holds.
        const auto pipe = linkTarget ("/proc/" + juce::String (leftover.pid) + "/fd/1");
        ASSERT_TRUE (pipe.startsWith ("pipe:[")) << pipe;
        EXPECT_FALSE (descriptorsOfThisProcess().contains (pipe)) << "the pipe is still open after the answer";

        EXPECT_GT (watch.ticks, 1);
        EXPECT_LT (watch.longestGapMilliseconds, 10000u) << "the message thread was held up";
    }
}

TEST (FileDialogProgram, AProcessTheHostStartsWhileTheProgramRunsDoesNotHoldTheProgramsOutput)
{
    TemporaryFolder record;
    const auto pipeFile = record.folder.getChildFile ("pipe");

    // The program notes which pipe its output is ("pipe:[inode]"), then waits to be ended.
    auto program = std::make_unique<FileDialogProgram> (
        juce::StringArray { "/bin/sh", "-c", "pipe=$(readlink /proc/$$/fd/1); echo \"$pipe\" > \"$0\"; exec sleep 30",
                            pipeFile.getFullPathName() },
        [] (const juce::File&) {});

    for (int i = 0; i < 500 && pipeFile.loadFileAsString().trim().isEmpty(); ++i)
        juce::Thread::sleep (10);

    const auto pipe = pipeFile.loadFileAsString().trim();
    ASSERT_TRUE (pipe.startsWith ("pipe:[")) << pipe;

    // Started as a host or another plug-in in it would start one, keeping every descriptor that is
    // not closed on exec: it lists the ones it has.
    juce::ChildProcess other;
    ASSERT_TRUE (other.start (juce::StringArray { "/bin/sh", "-c", "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done" }));
    const auto descriptors = other.readAllProcessOutput();
    ASSERT_TRUE (other.waitForProcessToFinish (5000));

    EXPECT_TRUE (descriptors.contains ("pipe:[")) << "the listing shows no pipe at all: " << descriptors;
    EXPECT_FALSE (descriptors.contains (pipe)) << descriptors;

    // Nor does the host once the dialog has gone.
    EXPECT_TRUE (descriptorsOfThisProcess().contains (pipe));
    program.reset();
    EXPECT_FALSE (descriptorsOfThisProcess().contains (pipe)) << "the pipe is still open after the close";
}
