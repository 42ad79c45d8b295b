#pragma once

#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

/** For tests about permissions, which a privileged user does not meet: a test that finds itself
    running as root runs itself again in a child process of this executable as the user "nobody"
    (uid and gid 65534, no supplementary groups), with only that test selected, and reports the
    child's result. The child starts a copy of the executable through a descriptor opened before
    it gave up its rights, so that it starts wherever the executable lies (a checkout in root's
    home folder, which nobody may not enter) and no program runs from the temporary folder. */
namespace unprivileged
{
    enum class Outcome { passed, failed, unavailable };

    constexpr uid_t nobodyId = 65534;

    inline bool isPrivileged()
    {
        return ::geteuid() == 0;
    }

    /** A copy of this executable that every user may run, held open (closed on exec) for a start
        through the descriptor (fexecve), which asks nothing of the folders it lies in; in a
        program folder of the test's own. Removed with the object; descriptor is -1 when it could
        not be made. */
    struct ExecutableCopy
    {
        ExecutableCopy()
        {
            const auto copy = folder.getFolder().getChildFile ("test-executable");

            if (folder.getFolder() == juce::File() || ! juce::File ("/proc/self/exe").copyFileTo (copy)
                || ::chmod (copy.getFullPathName().toRawUTF8(), 0755) != 0)
                return;

            path = copy.getFullPathName().toStdString();
            descriptor = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
        }

        ~ExecutableCopy()
        {
            if (descriptor >= 0)
                ::close (descriptor);
        }

        ExecutableCopy (const ExecutableCopy&) = delete;
        ExecutableCopy& operator= (const ExecutableCopy&) = delete;

        test_support::ScopedProgramFolder folder;
        std::string path;
        int descriptor = -1;
    };

    /** Runs the current test in a child as nobody and waits for it; output receives what the child
        printed. unavailable only when the system refuses to let this process become nobody; a
        child that could not start the test counts as failed. */
    inline Outcome rerunCurrentTestAsNobody (std::string& output)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string ("--gtest_filter=") + info->test_suite_name() + "." + info->name();

        const ExecutableCopy exe;

        if (exe.descriptor < 0)
        {
            output = "could not copy the test executable for nobody";
            return Outcome::failed;
        }

        // Everything the child needs is made before fork: between fork and exec only system calls run.
        std::vector<std::string> environmentText;

        for (char** e = environ; *e != nullptr; ++e)
            if (std::string (*e).rfind ("TMPDIR=", 0) != 0 && std::string (*e).rfind ("HOME=", 0) != 0)
                environmentText.emplace_back (*e);

        environmentText.emplace_back ("TMPDIR=/tmp");
        environmentText.emplace_back ("HOME=/tmp");

        std::vector<char*> environment;

        for (auto& text : environmentText)
            environment.push_back (text.data());

        environment.push_back (nullptr);

        std::string program (exe.path);
        std::string filterArgument (filter);
        char* arguments[] { program.data(), filterArgument.data(), nullptr };

        int pipeEnds[2];

        if (::pipe (pipeEnds) != 0)
            return Outcome::unavailable;

        const pid_t child = ::fork();

        if (child < 0)
            return Outcome::unavailable;

        if (child == 0)
        {
            ::dup2 (pipeEnds[1], 1);
            ::dup2 (pipeEnds[1], 2);
            ::close (pipeEnds[0]);

            if (::chdir ("/") != 0 || ::setgroups (0, nullptr) != 0 || ::setgid (nobodyId) != 0 || ::setuid (nobodyId) != 0)
                ::_exit (126);

            ::fexecve (exe.descriptor, arguments, environment.data());
            ::_exit (127);
        }

        ::close (pipeEnds[1]);
        char buffer[4096];

        for (;;)
        {
            const auto got = ::read (pipeEnds[0], buffer, sizeof (buffer));

            if (got < 0 && errno == EINTR)
                continue;

            if (got <= 0)
                break;

            output.append (buffer, (size_t) got);
        }

        ::close (pipeEnds[0]);

        int status = 0;

        while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
        {
        }

        if (WIFEXITED (status) && WEXITSTATUS (status) == 126)
            return Outcome::unavailable;

        if (WIFEXITED (status) && WEXITSTATUS (status) == 127)
        {
            output += "nobody could not start " + program;
            return Outcome::failed;
        }

        // A filter that selected nothing would pass as well: the child must have run the test.
        if (output.find ("[       OK ] " + std::string (info->test_suite_name()) + "." + info->name()) == std::string::npos
            && ! (WIFEXITED (status) && WEXITSTATUS (status) != 0))
            return Outcome::failed;

        return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? Outcome::passed : Outcome::failed;
    }
}
