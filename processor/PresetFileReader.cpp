#include "processor/PresetFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PresetFileReader
{
    std::unique_ptr<juce::MemoryBlock> readWholeFile (const juce::File& file)
    {
        const auto path = file.getFullPathName();

        if (path.isEmpty())
            return nullptr;

        // Without O_NONBLOCK, opening a pipe that has no writer waits until one appears.
        const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

        if (fd < 0)
            return nullptr;

        const struct Closer { int fd; ~Closer() { ::close (fd); } } closer { fd };

        // The type is checked on what was opened, so that nothing can be swapped in after the check.
        struct stat info {};

        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode)
            || info.st_size < 0 || (unsigned long long) info.st_size > maximumFileSize)
            return nullptr;

        const auto expected = (size_t) info.st_size;
        auto block = std::make_unique<juce::MemoryBlock> (expected);
        size_t done = 0;

        // One byte more than the size is asked for, so that a file which grew since fstat is noticed.
        char probe = 0;

        while (true)
        {
            auto* target = done < expected ? static_cast<char*> (block->getData()) + done : &probe;
            const auto wanted = done < expected ? expected - done : (size_t) 1;
            const auto got = ::read (fd, target, wanted);

            if (got < 0)
            {
                if (errno == EINTR)
                    continue;

                return nullptr;
            }

            if (got == 0)
                break;

            done += (size_t) got;

            if (done > expected)
                return nullptr;
        }

        if (done != expected)
            return nullptr;

        return block;
    }
}
