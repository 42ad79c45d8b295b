// What a preset folder may hold besides presets, under a preset's name: a named pipe, a directory,
// links that lead nowhere or round in a loop, a link to an endless device, files far larger than a
// preset. The scan must list only the real presets and must never wait or read without end, and the
// processor must still start (on its built-in state) when the default preset is such a thing.

#include "processor/PivrelAudioProcessor.h"
#include "processor/PresetFileReader.h"
#include "processor/PresetLibrary.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/FinishesInTime.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace presettest;
using test_support::finishesInTime;

namespace
{
    struct HostileFolder
    {
        ScopedTemporaryDataFolders folders;

        juce::File factoryFolder() const
        {
            return folders.factoryRoot().getChildFile ("01_Basic");
        }

        juce::File add (const juce::String& name, const Bytes& bytes) const
        {
            const auto file = factoryFolder().getChildFile (name);
            writeFile (file, bytes);
            return file;
        }

        juce::File makeFifo (const juce::String& name) const
        {
            factoryFolder().createDirectory();
            const auto file = factoryFolder().getChildFile (name);
            EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
            return file;
        }

        void link (const juce::String& name, const juce::String& target) const
        {
            factoryFolder().createDirectory();
            const auto path = factoryFolder().getChildFile (name).getFullPathName();
            EXPECT_EQ (::symlink (target.toRawUTF8(), path.toRawUTF8()), 0) << name;
        }
    };

    /** A headered preset file of exactly totalSize bytes (the payload fills the rest). */
    Bytes headeredFileOfSize (size_t totalSize)
    {
        Bytes payload;
        payload.data.assign (totalSize - 16, 0);
        return presetFile (payload);
    }
}

TEST (PresetLibraryHostileFiles, TheScanListsOnlyRegularPresetFilesAndNeverWaits)
{
    HostileFolder folder;
    const auto good = folder.add ("01_Good.pivrelpreset", presetFile (presetForm (distinctPreset (1))));
    const auto fifo = folder.makeFifo ("02_x.pivrelpreset");
    folder.factoryFolder().getChildFile ("03_Directory.pivrelpreset").createDirectory();
    folder.link ("04_Dangling.pivrelpreset", folder.factoryFolder().getChildFile ("nowhere").getFullPathName());
    folder.link ("05_LoopA.pivrelpreset", "05_LoopB.pivrelpreset");
    folder.link ("05_LoopB.pivrelpreset", "05_LoopA.pivrelpreset");
    folder.link ("06_Self.pivrelpreset", "06_Self.pivrelpreset");
    folder.link ("07_Zero.pivrelpreset", "/dev/zero");
    folder.link ("08_Linked.pivrelpreset", good.getFullPathName());
    folder.add ("09_Largest.pivrelpreset", headeredFileOfSize (PresetFileReader::maximumFileSize));
    folder.add ("10_TooLarge.pivrelpreset", headeredFileOfSize (PresetFileReader::maximumFileSize + 1));

    PresetLibrary library;
    ASSERT_TRUE (finishesInTime ([&] { library.rescan(); }, { fifo }));

    // a link to a real preset is followed; a headered file of exactly the limit is still a preset
    ASSERT_EQ (library.getNumFolders(), 2) << "Basic and the user folder";
    EXPECT_EQ (presetNames (*library.getFolder (0)), juce::StringArray ({ "Good", "Linked", "Largest" }));

    // the folder rescan and the single-file check take the same care
    ASSERT_TRUE (finishesInTime ([&] { library.rescanFolder (0, false); }, { fifo }));
    ASSERT_EQ (library.getNumFolders(), 2);
    EXPECT_EQ (presetNames (*library.getFolder (0)), juce::StringArray ({ "Good", "Linked", "Largest" }));

    for (const auto* name : { "02_x", "03_Directory", "04_Dangling", "05_LoopA", "06_Self", "07_Zero", "10_TooLarge" })
    {
        const auto path = folder.factoryFolder().getChildFile (juce::String (name) + ".pivrelpreset").getFullPathName();
        bool valid = true;
        ASSERT_TRUE (finishesInTime ([&] { valid = library.isValidPresetFile (path); }, { fifo })) << name;
        EXPECT_FALSE (valid) << name;
    }
}

TEST (PresetLibraryHostileFiles, TheScanNeverOpensAPipeSoAProgramWaitingOnItWaitsOn)
{
    // A program that waits to write into a pipe in the user folder, directly or through a link.
    // Opening the pipe, even for a moment, would let it write into a pipe nobody reads.
    HostileFolder folder;
    const auto pipe = folder.folders.userDataHome().getChildFile ("Elsewhere/pipe");
    ASSERT_TRUE (pipe.getParentDirectory().createDirectory().wasOk());
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (folder.folders.userRoot().createDirectory().wasOk());
    ASSERT_EQ (::mkfifo (folder.folders.userRoot().getChildFile ("Pipe.pivrelpreset").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink (pipe.getFullPathName().toRawUTF8(),
                          folder.folders.userRoot().getChildFile ("PipeLink.pivrelpreset").getFullPathName().toRawUTF8()), 0);

    for (const auto& waitedOn : { folder.folders.userRoot().getChildFile ("Pipe.pivrelpreset"), pipe })
    {
        std::atomic<bool> opened { false };
        std::thread writer ([&]
        {
            if (const int fd = ::open (waitedOn.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC); fd >= 0)
            {
                opened = true;
                ::close (fd);
            }
        });

        std::this_thread::sleep_for (std::chrono::milliseconds (100));   // the writer is waiting by now

        PresetLibrary library;
        ASSERT_TRUE (finishesInTime ([&] { library.rescan(); library.rescanFolder (library.getNumFolders() - 1, false); },
                                     { waitedOn }));
        EXPECT_TRUE (library.getFolders().getLast().presets.isEmpty());

        std::this_thread::sleep_for (std::chrono::milliseconds (100));   // a writer let go has run by now
        EXPECT_FALSE (opened.load()) << waitedOn.getFullPathName() << " was opened by the scan";

        // Lets the writer go.
        const int reader = ::open (waitedOn.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        ::close (reader);
    }
}

TEST (PresetLibraryHostileFiles, AnEntryReplacedByAPipeAfterTheScanLoadsAsNothing)
{
    HostileFolder folder;
    const auto file = folder.add ("01_Good.pivrelpreset", presetFile (presetForm (distinctPreset (2))));

    PresetLibrary library;
    library.rescan();
    ASSERT_EQ (library.getNumFolders(), 2);
    ASSERT_EQ (presetNames (*library.getFolder (0)), juce::StringArray ({ "Good" }));

    file.deleteFile();
    folder.makeFifo ("01_Good.pivrelpreset");

    std::unique_ptr<juce::MemoryBlock> data;
    ASSERT_TRUE (finishesInTime ([&] { data = library.loadPresetData (0, 0); }, { file }));
    EXPECT_EQ (data, nullptr);
}

TEST (PresetLibraryHostileFiles, APipeNamedAsTheDefaultPresetLeavesTheProcessorOnItsBuiltInState)
{
    HostileFolder folder;
    const auto fifo = folder.makeFifo ("03_4th.pivrelpreset");

    std::unique_ptr<PivrelAudioProcessor> processor;
    ASSERT_TRUE (finishesInTime ([&] { processor = std::make_unique<PivrelAudioProcessor>(); }, { fifo }));

    const auto current = processor->getPresetLibrary().getCurrentPreset();
    EXPECT_FALSE (current.isLibraryEntry);
    EXPECT_EQ (current.name, "4th");

    // the built-in state: its Time value is 0.65
    EXPECT_EQ (processor->getParameterValue (0), 0.65f);
}
