// The system's dialog program as the preset browser runs it: which program it picks and that
// exactly that file runs, the command line it gives it, what it answers (also while a child it left
// behind holds its output, and in a host that reaps its children itself), that no other process
// the host starts gets hold of its output, that a program still running when the dialog goes is
// ended and reaped, and that nothing but the program is ever signalled. Real child processes
// (small shell scripts standing in for zenity, in program folders of the tests' own) and real
// files in temporary folders.

#include "editor/browser/FileDialogProgram.h"

#include "tests/support/PendingMessages.h"
#include "tests/support/ProcessWatch.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

/** Stands in for a kernel without process descriptors, where the program is watched by its id. */
struct FileDialogProgram::Internals
{
    struct ScopedProcessDescriptors
    {
        explicit ScopedProcessDescriptors (bool used)  { usesProcessDescriptors = used; }
        ~ScopedProcessDescriptors()                    { usesProcessDescriptors = true; }
    };
};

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

    /** Waits until the condition holds or the time is up; answers the condition. */
    template <typename Condition>
    bool waitUntil (Condition condition, int milliseconds = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (2);

        return condition();
    }

    /** The number a file holds once something wrote it, or 0 when nothing did in time. */
    int waitForNumberIn (const juce::File& file)
    {
        for (int i = 0; i < 500 && file.loadFileAsString().trim().isEmpty(); ++i)
            juce::Thread::sleep (10);

        return file.loadFileAsString().trim().getIntValue();
    }

    /** Stands in for a host that reaps its children itself: with SIGCHLD ignored, where the
        kernel reaps each as it ends, or with a thread of its own that reaps whatever child ended
        (waitpid (-1)). The test process is as it was once the object goes. */
    class HostThatReapsItsChildren
    {
    public:
        enum class Way { ignoringSigchld, reapingThread };

        explicit HostThatReapsItsChildren (Way w) : way (w)
        {
            if (way == Way::ignoringSigchld)
            {
                struct sigaction ignore {};
                ignore.sa_handler = SIG_IGN;
                sigemptyset (&ignore.sa_mask);
                ::sigaction (SIGCHLD, &ignore, &previous);
                return;
            }

            reaper = std::thread ([this]
            {
                while (! stopping)
                    if (::waitpid (-1, nullptr, WNOHANG) <= 0)
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });
        }

        ~HostThatReapsItsChildren()
        {
            if (way == Way::ignoringSigchld)
            {
                ::sigaction (SIGCHLD, &previous, nullptr);
                return;
            }

            stopping = true;
            reaper.join();
        }

    private:
        Way way;
        struct sigaction previous {};
        std::thread reaper;
        std::atomic<bool> stopping { false };
    };

    const char* nameOf (HostThatReapsItsChildren::Way way)
    {
        return way == HostThatReapsItsChildren::Way::ignoringSigchld ? "SIGCHLD ignored" : "a thread doing waitpid (-1)";
    }

    /** clone3's arguments, as far as choosing the new process's id (the kernel's struct clone_args
        up to set_tid_size). */
    struct CloneArguments
    {
        std::uint64_t flags, pidfd, childTid, parentTid, exitSignal, stack, stackSize, tls, setTid, setTidSize;
    };

    /** Starts "sleep 30" as a process with the given id, which must be free, and as no child of
        this process (the child of a child that ends at once), so that, as any unrelated process,
        this process can neither wait for it nor reap it. Choosing a process's id needs root (and a
        kernel with clone3's set_tid): answers 0 once it started, else the error (EPERM without the
        right, ENOSYS or E2BIG on an older kernel, EEXIST when the id is taken). */
    int startUnrelatedProcessWithId (pid_t id)
    {
       #ifdef SYS_clone3
        // Everything is made before the fork: between fork and exec only system calls run.
        char program[] = "/bin/sleep", duration[] = "30";
        char* arguments[] { program, duration, nullptr };
        char* environment[] { nullptr };
        pid_t wantedId = id;
        CloneArguments clone {};
        clone.exitSignal = SIGCHLD;
        clone.setTid = (std::uint64_t) (std::uintptr_t) &wantedId;
        clone.setTidSize = 1;

        int result[2] = { -1, -1 };

        if (::pipe2 (result, O_CLOEXEC) != 0)
            return errno;

        const auto intermediate = ::fork();

        if (intermediate == 0)
        {
            const auto child = ::syscall (SYS_clone3, &clone, sizeof (clone));

            if (child == 0)
            {
                ::execve (program, arguments, environment);
                ::_exit (127);
            }

            const int error = child < 0 ? errno : 0;
            [[maybe_unused]] const auto written = ::write (result[1], &error, sizeof (error));
            ::_exit (0);
        }

        ::close (result[1]);
        int error = intermediate < 0 ? errno : EPIPE;

        if (intermediate > 0 && ::read (result[0], &error, sizeof (error)) != (ssize_t) sizeof (error))
            error = EPIPE;

        ::close (result[0]);

        // The intermediate is reaped here, unless the host stand-in reaps it first.
        if (intermediate > 0)
            ::waitpid (intermediate, nullptr, 0);

        return error;
       #else
        juce::ignoreUnused (id);
        return ENOSYS;
       #endif
    }

    /** The parent's id of a process, from /proc; 0 when it is gone. */
    int parentOf (int pid)
    {
        const auto status = juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString();
        return status.fromFirstOccurrenceOf ("\nPPid:", false, false).trimStart().getIntValue();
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
        const test_support::ScopedProgramFolder first, second;
        const auto zenity = first.getFolder().getChildFile ("zenity"), kdialog = second.getFolder().getChildFile ("kdialog");

        if (c.zenity)
        {
            ASSERT_EQ (first.writeScript ("zenity", "exit 0", c.zenityExecutable), zenity);
        }

        if (c.kdialog)
        {
            ASSERT_EQ (second.writeScript ("kdialog", "exit 0"), kdialog);
        }

        ScopedEnvironment environment;
        environment.set ("PATH", first.getFolder().getFullPathName() + ":relative/folder:" + second.getFolder().getFullPathName());
        environment.set ("KDE_FULL_SESSION", c.kdeSession ? "true" : "");

        const auto expected = juce::String (c.expected) == "zenity" ? zenity : juce::String (c.expected) == "kdialog" ? kdialog : juce::File();
        EXPECT_EQ (FileDialogProgram::find(), expected);
    }
}

// The program found in an absolute folder of the PATH is the one that runs: never one of the same
// name that the PATH's relative entries would find first (here in the working folder).
TEST (FileDialogProgram, TheProgramThatRunsIsTheFileFoundNotOneOfARelativeFolderOfThePath)
{
    const test_support::ScopedProgramFolder found, working;
    ASSERT_NE (found.writeScript ("zenity", "echo /found.pivrelpreset"), juce::File());
    ASSERT_NE (working.writeScript ("zenity", "echo /working-folder.pivrelpreset"), juce::File());

    struct ScopedWorkingFolder
    {
        explicit ScopedWorkingFolder (const juce::File& folder)  { folder.setAsCurrentWorkingDirectory(); }
        ~ScopedWorkingFolder()                                   { previous.setAsCurrentWorkingDirectory(); }

        juce::File previous = juce::File::getCurrentWorkingDirectory();
    };

    const ScopedWorkingFolder inWorking (working.getFolder());
    ASSERT_EQ (juce::File::getCurrentWorkingDirectory(), working.getFolder());
    ScopedEnvironment environment;
    environment.set ("PATH", ".:" + found.getFolder().getFullPathName());
    environment.set ("KDE_FULL_SESSION", "");

    std::optional<juce::File> answer;
    FileDialogProgram program (FileDialogProgram::commandFor (FileDialogProgram::find(), "Import Preset", "*.pivrelpreset",
                                                              false, juce::File ("/"), {}),
                               [&] (const juce::File& chosen, const juce::String&) { answer = chosen; });

    const auto result = waitForAnswer (answer);
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (*result, juce::File ("/found.pivrelpreset"));
}

TEST (FileDialogProgram, TheCommandStartsInTheFolderAndProposesTheNameByAbsolutePathsAboveTheGivenWindow)
{
    const juce::File folder ("/home/someone/Presets");
    const juce::File zenity ("/usr/bin/zenity"), kdialog ("/opt/kde/bin/kdialog");

    struct Case
    {
        juce::File program;
        bool saving;
        const char* proposedName;
        unsigned long parentWindow;
        juce::StringArray expected;
    };

    const Case cases[] {
        { zenity, false, "", 0, { "/usr/bin/zenity", "--file-selection", "--title=Import Preset", "--file-filter=*.pivrelpreset",
                                  "--filename=/home/someone/Presets/" } },
        { zenity, true, "4th.pivrelpreset", 0, { "/usr/bin/zenity", "--file-selection", "--title=Export Preset", "--save",
                                                 "--confirm-overwrite", "--file-filter=*.pivrelpreset",
                                                 "--filename=/home/someone/Presets/4th.pivrelpreset" } },
        { zenity, true, "", 0, { "/usr/bin/zenity", "--file-selection", "--title=Export Preset", "--save", "--confirm-overwrite",
                                 "--file-filter=*.pivrelpreset", "--filename=/home/someone/Presets/" } },
        { zenity, true, "4th.pivrelpreset", 4194311, { "/usr/bin/zenity", "--file-selection", "--title=Export Preset",
                                                       "--attach=4194311", "--save", "--confirm-overwrite",
                                                       "--file-filter=*.pivrelpreset",
                                                       "--filename=/home/someone/Presets/4th.pivrelpreset" } },
        { kdialog, false, "", 0, { "/opt/kde/bin/kdialog", "--title=Import Preset", "--getopenfilename", "/home/someone/Presets/",
                                   "(*.pivrelpreset)" } },
        { kdialog, true, "My Sound.pivrelpreset", 0, { "/opt/kde/bin/kdialog", "--title=Export Preset", "--getsavefilename",
                                                       "/home/someone/Presets/My Sound.pivrelpreset", "(*.pivrelpreset)" } },
        { kdialog, false, "", 0xffffffffUL, { "/opt/kde/bin/kdialog", "--title=Import Preset", "--attach", "4294967295",
                                              "--getopenfilename", "/home/someone/Presets/", "(*.pivrelpreset)" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.program.getFileName() + (c.saving ? " save " : " open ") + c.proposedName + " window "
                      + juce::String ((juce::uint64) c.parentWindow));
        EXPECT_EQ (FileDialogProgram::commandFor (c.program, c.saving ? "Export Preset" : "Import Preset", "*.pivrelpreset",
                                                  c.saving, folder, c.proposedName, c.parentWindow),
                   c.expected);
    }

    // The root folder is not doubled.
    EXPECT_EQ (FileDialogProgram::commandFor (zenity, "Import Preset", "*.pivrelpreset", false, juce::File ("/"), {})[4],
               "--filename=/");
}

// Status 0 answers what was printed, 1 is a cancel; any other end is a failure, told in words that
// name the program, whatever it printed before.
TEST (FileDialogProgram, AnswersTheAbsolutePathThatTheProgramPrintedOnceItEndsOrWhyItFailed)
{
    struct Case
    {
        const char* name;
        juce::StringArray command;
        juce::File expected;
        const char* failure;
    };

    const Case cases[] {
        { "a chosen file",          { "/bin/sh", "-c", "echo /tmp/chosen.pivrelpreset" }, juce::File ("/tmp/chosen.pivrelpreset"), "" },
        { "a name with blanks",     { "/bin/sh", "-c", "echo '/tmp/My Sound.pivrelpreset'" }, juce::File ("/tmp/My Sound.pivrelpreset"), "" },
        { "cancelled",              { "/bin/sh", "-c", "exit 1" }, juce::File(), "" },
        { "a relative path",        { "/bin/sh", "-c", "echo chosen.pivrelpreset" }, juce::File(), "" },
        { "a path from home",       { "/bin/sh", "-c", "echo '~/chosen.pivrelpreset'" }, juce::File(), "" },
        { "failed",                 { "/bin/sh", "-c", "exit 255" }, juce::File(), "sh failed (exit status 255)" },
        { "failed after printing",  { "/bin/sh", "-c", "echo /tmp/chosen.pivrelpreset; exit 2" }, juce::File(), "sh failed (exit status 2)" },
        { "killed",                 { "/bin/sh", "-c", "kill -KILL $$" }, juce::File(), "sh ended by signal 9" },
        { "killed after printing",  { "/bin/sh", "-c", "echo /tmp/chosen.pivrelpreset; kill -TERM $$" }, juce::File(),
                                    "sh ended by signal 15" },
        { "no such program",        { "/nonexistent/zenity" }, juce::File(), "zenity could not be started" },
        { "a program by name alone", { "sh", "-c", "echo /tmp/chosen.pivrelpreset" }, juce::File(), "sh could not be started" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int answers = 0;
        std::optional<juce::File> answer;
        juce::String failure;
        FileDialogProgram program (c.command, [&] (const juce::File& chosen, const juce::String& why)
                                              {
                                                  ++answers;
                                                  answer = chosen;
                                                  failure = why;
                                              });

        const auto result = waitForAnswer (answer);
        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (*result, c.expected);
        EXPECT_EQ (failure, c.failure);

        // The watch ended with the answer: nothing more comes.
        juce::Thread::sleep (150);
        test_support::deliverPendingMessages();
        EXPECT_EQ (answers, 1);
    }
}

// zenity 3.90 to 3.92 do not know --attach: they end with status 255 before showing anything. A
// program that ends so, with nothing printed, is asked once more without its parent window; one
// that fails otherwise (a signal, something printed) or again is told. Stand-ins for both programs
// note each start and behave as the case says, with or without --attach.
TEST (FileDialogProgram, AFailureBeforeTheDialogShowedIsTriedOnceWithoutTheParentWindowAndAFailureThatStaysIsTold)
{
    struct Case
    {
        const char* name;
        const char* behaviour;
        juce::File expected;
        const char* failure;   // PROGRAM stands for the program's name
        int starts;
    };

    const juce::File chosen ("/tmp/chosen.pivrelpreset");

    const Case cases[] {
        { "refuses --attach, then answers",   "[ $attached ] && exit 255; echo /tmp/chosen.pivrelpreset", chosen, "", 2 },
        { "refuses --attach, then cancelled", "[ $attached ] && exit 255; exit 1", juce::File(), "", 2 },
        { "fails either way",                 "exit 255", juce::File(), "PROGRAM failed (exit status 255)", 2 },
        { "refuses --attach, then killed",    "[ $attached ] && exit 255; kill -KILL $$", juce::File(), "PROGRAM ended by signal 9", 2 },
        { "answers",                          "echo /tmp/chosen.pivrelpreset", chosen, "", 1 },
        { "cancelled",                        "exit 1", juce::File(), "", 1 },
        { "killed",                           "kill -KILL $$", juce::File(), "PROGRAM ended by signal 9", 1 },
        { "fails after printing",             "echo /tmp/chosen.pivrelpreset; exit 255", juce::File(), "PROGRAM failed (exit status 255)", 1 },
    };

    for (const auto* name : { "zenity", "kdialog" })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (name) + ": " + c.name);
            const test_support::ScopedProgramFolder programs;
            TemporaryFolder record;
            const auto starts = record.folder.getChildFile ("starts");
            const auto program = programs.writeScript (name, "echo \"$*\" >> '" + starts.getFullPathName() + "'\n"
                                                             "case \"$*\" in *--attach*) attached=yes;; *) attached=;; esac\n"
                                                             + c.behaviour);
            ASSERT_NE (program, juce::File());

            const auto commandAbove = [&] (unsigned long window)
            {
                return FileDialogProgram::commandFor (program, "Import Preset", "*.pivrelpreset", false, juce::File ("/"), {}, window);
            };

            int answers = 0;
            std::optional<juce::File> answer;
            juce::String failure;
            FileDialogProgram dialog (commandAbove (4194311),
                                      [&] (const juce::File& file, const juce::String& why)
                                      {
                                          ++answers;
                                          answer = file;
                                          failure = why;
                                      },
                                      commandAbove (0));

            const auto result = waitForAnswer (answer);
            ASSERT_TRUE (result.has_value());
            EXPECT_EQ (*result, c.expected);
            EXPECT_EQ (failure, juce::String (c.failure).replace ("PROGRAM", name));

            juce::Thread::sleep (150);
            test_support::deliverPendingMessages();
            EXPECT_EQ (answers, 1);

            // The first start has the parent window; the second, if any, has not.
            const auto lines = juce::StringArray::fromLines (starts.loadFileAsString().trimEnd());
            ASSERT_EQ (lines.size(), c.starts) << starts.loadFileAsString();
            EXPECT_TRUE (lines[0].contains ("--attach")) << lines[0];

            if (c.starts > 1)
            {
                auto withoutParent = commandAbove (0);
                withoutParent.remove (0);
                EXPECT_EQ (lines[1], withoutParent.joinIntoString (" "));
            }
        }
    }
}

// The second try is the dialog as the user sees it: it goes with the object as the first would.
TEST (FileDialogProgram, TheSecondTryIsEndedAndReapedWithoutAnAnswerWhenTheDialogGoes)
{
    const test_support::ScopedProgramFolder programs;
    TemporaryFolder record;
    const auto pidFile = record.folder.getChildFile ("pid");
    const auto zenity = programs.writeScript ("zenity", "case \"$*\" in *--attach*) exit 255;; esac\n"
                                                        "echo $$ > '" + pidFile.getFullPathName() + "'\n"
                                                        "exec sleep 30");
    ASSERT_NE (zenity, juce::File());

    const auto commandAbove = [&] (unsigned long window)
    {
        return FileDialogProgram::commandFor (zenity, "Export Preset", "*.pivrelpreset", true, juce::File ("/"), {}, window);
    };

    bool answered = false;
    auto dialog = std::make_unique<FileDialogProgram> (commandAbove (4194311),
                                                       [&] (const juce::File&, const juce::String&) { answered = true; },
                                                       commandAbove (0));

    // The second try starts from the watch, which runs on messages.
    const auto end = juce::Time::getMillisecondCounter() + 5000;

    while (pidFile.loadFileAsString().trim().isEmpty() && juce::Time::getMillisecondCounter() < end)
    {
        test_support::deliverPendingMessages();
        juce::Thread::sleep (5);
    }

    const auto pid = pidFile.loadFileAsString().trim().getIntValue();
    ASSERT_GT (pid, 0) << "the second try did not start";
    EXPECT_TRUE (isAlive (pid));

    dialog.reset();
    EXPECT_EQ (processState (pid), 0) << "the second try is left running or as a defunct child";

    test_support::deliverPendingMessages();
    EXPECT_FALSE (answered);
}

TEST (FileDialogProgram, AProgramStillRunningWhenTheDialogGoesIsEndedAndReapedWithoutAnAnswer)
{
    for (const bool descriptors : { true, false })
    {
        SCOPED_TRACE (descriptors ? "with process descriptors" : "without process descriptors");
        const FileDialogProgram::Internals::ScopedProcessDescriptors kernel (descriptors);
        TemporaryFolder record;
        const auto pidFile = record.folder.getChildFile ("pid");
        bool answered = false;

        auto program = std::make_unique<FileDialogProgram> (
            juce::StringArray { "/bin/sh", "-c", "echo $$ > \"$0\"; exec sleep 30", pidFile.getFullPathName() },
            [&] (const juce::File&, const juce::String&) { answered = true; });

        const auto pid = waitForNumberIn (pidFile);
        ASSERT_GT (pid, 0);
        test_support::deliverPendingMessages();
        EXPECT_TRUE (isAlive (pid));

        program.reset();
        EXPECT_EQ (processState (pid), 0) << "the program is left as a defunct child";

        test_support::deliverPendingMessages();
        EXPECT_FALSE (answered);
    }
}

// A host that reaps its children itself takes the program's end away from the dialog, which then
// answers with what the program printed.
TEST (FileDialogProgram, InAHostThatReapsItsChildrenItselfTheAnswerStillComes)
{
    for (const auto way : { HostThatReapsItsChildren::Way::ignoringSigchld, HostThatReapsItsChildren::Way::reapingThread })
    {
        for (const bool descriptors : { true, false })
        {
            SCOPED_TRACE (juce::String (nameOf (way)) + (descriptors ? ", with process descriptors" : ", without process descriptors"));
            const HostThatReapsItsChildren host (way);
            const FileDialogProgram::Internals::ScopedProcessDescriptors kernel (descriptors);
            std::optional<juce::File> answer;

            FileDialogProgram program ({ "/bin/sh", "-c", "echo /tmp/chosen.pivrelpreset" },
                                       [&] (const juce::File& chosen, const juce::String&) { answer = chosen; });

            const auto result = waitForAnswer (answer);
            ASSERT_TRUE (result.has_value());
            EXPECT_EQ (*result, juce::File ("/tmp/chosen.pivrelpreset"));
        }
    }
}

// In a host that reaps its children itself, the program's id is free again once it ended, and
// another process may have it by the time the dialog goes: that process is left alone.
TEST (FileDialogProgram, InAHostThatReapsItsChildrenItselfNothingButTheProgramIsEverSignalled)
{
    for (const auto way : { HostThatReapsItsChildren::Way::ignoringSigchld, HostThatReapsItsChildren::Way::reapingThread })
    {
        for (const bool descriptors : { true, false })
        {
            SCOPED_TRACE (juce::String (nameOf (way)) + (descriptors ? ", with process descriptors" : ", without process descriptors"));
            TemporaryFolder record;
            const auto pidFile = record.folder.getChildFile ("pid");
            LeftoverProcess unrelated;

            {
                const HostThatReapsItsChildren host (way);
                const FileDialogProgram::Internals::ScopedProcessDescriptors kernel (descriptors);

                // The program ends at once, unseen by the dialog, whose watch runs on messages
                // that are not delivered here; the host reaps it.
                auto program = std::make_unique<FileDialogProgram> (
                    juce::StringArray { "/bin/sh", "-c", "echo $$ > \"$0\"", pidFile.getFullPathName() }, [] (const juce::File&, const juce::String&) {});

                const auto pid = waitForNumberIn (pidFile);
                ASSERT_GT (pid, 0);
                ASSERT_TRUE (waitUntil ([pid] { return processState (pid) == 0; })) << "the host did not reap the program";

                // Another process takes the program's id.
                const auto error = startUnrelatedProcessWithId (pid);

                if (error == EPERM || error == ENOSYS || error == E2BIG)
                    GTEST_SKIP() << "this process may not choose a new process's id (needs root and Linux 5.5): " << std::strerror (error);

                ASSERT_EQ (error, 0) << std::strerror (error);
                unrelated.pid = pid;
                ASSERT_TRUE (isAlive (pid));
                ASSERT_NE (parentOf (pid), (int) ::getpid());

                // A signal takes a moment to end a process: it is given half a second.
                program.reset();
                EXPECT_FALSE (waitUntil ([pid] { return ! isAlive (pid); }, 500))
                    << "the process that took the program's id was ended with the dialog";

                // The timer messages held back meanwhile are delivered, so that no later test
                // meets them.
                test_support::deliverPendingMessages();
            }
        }
    }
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
                                   [&] (const juce::File& chosen, const juce::String&)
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
        [] (const juce::File&, const juce::String&) {});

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
