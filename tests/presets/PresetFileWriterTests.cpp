/*
 * Tests the preset writer. writePresetFile checks a name and a folder index, adds a 16-byte header
 * to the caller's state block in place, and replaces the file in the root user folder. It then
 * makes that file the library's current preset, and overwritePresetFile does the same for a listed
 * preset's own file. Each test builds throwaway data folders, rescans a PresetLibrary, saves, and
 * then compares file bytes, folder snapshots and the current preset. fsync and rename are taken
 * over in this executable so one test can see the order in which a save reaches the disk, and
 * other tests cap file size, set the umask or plant links, pipes, sockets and devices to check
 * what a save touches.
 */
#include "presets/PresetFileHeader.h"
#include "tests/support/ProcessorInternals.h"
#include "presets/PresetFileWriter.h"
#include "processor/PivrelAudioProcessor.h"
#include "processor/PresetLibrary.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FinishesInTime.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

//==================================================================================================
// The file system calls that make a save last: fsync and rename are taken over for this test
// executable, pass straight on to the C library, and are noted while a FileCallLog is alive.
namespace
{
    // State shared by the two replaced calls and by FileCallLog. The mutex guards both fields
    // because saves may run on several threads at once, as in the racing test.
    struct FileCallRecorder
    {
        std::mutex mutex;
        // Off except while a FileCallLog is alive, so saves in every other test go unrecorded.
        bool recording = false;
        // Notes in the order the calls arrived, for example "fsync <temp>" and then "rename <temp>
        // -> <target>".
        std::vector<std::string> calls;

        void note (std::string call)
        {
            const std::lock_guard<std::mutex> lock (mutex);

            // The flag is read under the same lock that FileCallLog takes, so a note is either
            // wholly kept or wholly dropped when a log starts or ends.
            if (recording)
                calls.push_back (std::move (call));
        }
    };

    FileCallRecorder& fileCallRecorder()
    {
        // A function-local static is built on first use, which may be the first fsync of the
        // process, and the language makes that construction thread-safe.
        static FileCallRecorder recorder;
        return recorder;
    }

    std::string pathOfDescriptor (int fd)
    {
        // readlink does not end its text with a NUL and cuts it at the buffer's size, so one byte
        // is left spare and the returned length is used instead.
        char path[4096] {};
        // /proc/self/fd/N is a link whose text is the path the system holds for the open file,
        // with the links in its folders already resolved.
        const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), path, sizeof (path) - 1);
        // "?" stands in when readlink fails or returns nothing, so the call is still noted and
        // still passed on.
        return length > 0 ? std::string (path, (size_t) length) : std::string ("?");
    }

    /** path with its folder's path free of links, as the system names an open file. */
    std::string withoutLinksInItsFolder (const std::string& path)
    {
        // Only the folder part is resolved; the last name is kept even if it is itself a link, as
        // a rename acts on that name. For example, with "/t/link" leading to "/real", "/t/link/x"
        // becomes "/real/x".
        const auto slash = path.find_last_of ('/');
        char folder[4096] {};

        // A bare name, or a folder that realpath cannot resolve, is returned unchanged.
        if (slash == std::string::npos || ::realpath (path.substr (0, slash).c_str(), folder) == nullptr)
            return path;

        return std::string (folder) + path.substr (slash);
    }

    /** Notes every fsync ("fsync <path>") and rename ("rename <from> -> <to>", both as
        withoutLinksInItsFolder gives them) while alive. */
    struct FileCallLog
    {
        // The old notes are cleared before recording starts, so a log holds only the calls made
        // while it lives.
        FileCallLog()
        {
            const std::lock_guard<std::mutex> lock (fileCallRecorder().mutex);
            fileCallRecorder().calls.clear();
            fileCallRecorder().recording = true;
        }

        // Recording stops, but the notes are kept until the next log clears them.
        ~FileCallLog()
        {
            const std::lock_guard<std::mutex> lock (fileCallRecorder().mutex);
            fileCallRecorder().recording = false;
        }

        // Returns a copy taken under the lock, so the caller may read it while other threads keep
        // saving.
        std::vector<std::string> calls() const
        {
            const std::lock_guard<std::mutex> lock (fileCallRecorder().mutex);
            return fileCallRecorder().calls;
        }
    };
}

// This definition in the test executable takes the place of the C library's fsync for the calls a
// save makes, which is what lets the order test see them.
extern "C" int fsync (int fd)
{
    // RTLD_NEXT finds the next definition after this one, the C library's. It is looked up once,
    // the first time the function runs.
    static const auto next = reinterpret_cast<int (*) (int)> (::dlsym (RTLD_NEXT, "fsync"));
    // The note is made before the real call, so even a failing fsync is recorded.
    fileCallRecorder().note ("fsync " + pathOfDescriptor (fd));
    // The result and errno come straight from the library call.
    return next (fd);
}

extern "C" int rename (const char* from, const char* to) noexcept
{
    static const auto next = reinterpret_cast<int (*) (const char*, const char*)> (::dlsym (RTLD_NEXT, "rename"));
    // Both paths have their folder links resolved, so they can be compared with the fsync notes
    // taken from /proc and with the realpath folders the test builds.
    fileCallRecorder().note ("rename " + withoutLinksInItsFolder (from) + " -> " + withoutLinksInItsFolder (to));
    return next (from, to);
}


using namespace presettest;

namespace
{
    // The same seed always gives the same preset bytes, which tests compare against presetFile of
    // distinctPreset with that seed. The default seed's block is asserted elsewhere to be 424
    // bytes.
    juce::MemoryBlock stateBlock (int seed = 1)
    {
        const auto bytes = presetForm (distinctPreset (seed));
        return { bytes.ptr(), bytes.size() };
    }

    // The root user folder is listed last. With one factory folder there are two folders, and the
    // root is at index 1.
    int rootFolderIndex (const PresetLibrary& library)   { return library.getNumFolders() - 1; }

    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        // A failed stat gives 0, which matches no expected mode in these tests.
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    juce::String linkTextOf (const juce::File& link)
    {
        char text[4096] {};
        // Gives the text stored in the link, not the file it leads to, and an empty string when
        // the path is no link.
        const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
        return length > 0 ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
    }

    bool makeLink (const juce::String& text, const juce::File& link)
    {
        // symlink does not create folders, so the link's folder is made first.
        link.getParentDirectory().createDirectory();
        // The text is stored as given. Relative text is read against the link's own folder, and it
        // may lead nowhere.
        return ::symlink (text.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
    }

    /** Every name in a folder, hidden ones and links that lead nowhere included, sorted. */
    juce::StringArray everyNameIn (const juce::File& folder)
    {
        juce::StringArray names;

        // Not recursive: only the folder's own entries are listed.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        // false makes the sort case-sensitive, so "Pad" and "pad" stay apart and in a fixed order
        // for comparison.
        names.sort (false);
        return names;
    }

    /** A socket bound at file, as a program that listens there makes it; false when the path is
        too long for a socket. The socket is closed at once; its file stays. */
    bool makeSocket (const juce::File& file)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto path = file.getFullPathName();

        // sun_path must also hold the ending NUL, so a path of exactly sizeof (sun_path) bytes
        // does not fit either.
        if ((size_t) path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
            return false;

        std::strcpy (address.sun_path, path.toRawUTF8());
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);

        if (fd < 0)
            return false;

        // Binding creates the socket file on disk; closing the socket afterwards leaves that file
        // in place, which is all the tests need.
        const bool bound = ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
        ::close (fd);
        return bound;
    }

    /** Sets the process's umask while alive. */
    struct ScopedUmask
    {
        // umask returns the old mask, which is kept so the destructor can restore it.
        explicit ScopedUmask (mode_t mask) : previous (::umask (mask)) {}
        ~ScopedUmask() { ::umask (previous); }

        mode_t previous;
    };
}

// A first save into a library whose user folder does not yet exist; the writer creates the folder.
TEST (PresetFileWriter, SavesAHeaderedFileAndMakesItCurrent)
{
    ScopedTemporaryDataFolders dirs;
    PresetLibrary library;
    library.rescan();
    ASSERT_FALSE (dirs.userRoot().exists());

    auto state = stateBlock();
    const auto payload = toVector (state);

    // The root folder index is taken from the library before the folder exists.
    EXPECT_EQ (writePresetFile (library, state, "My Lead", rootFolderIndex (library)), PresetWriteResult::written);

    const auto file = dirs.userRoot().getChildFile ("My Lead.pivrelpreset");
    ASSERT_TRUE (file.existsAsFile());

    const auto bytes = fileBytes (file);
    // 440 = the 16-byte header + the 424-byte state.
    ASSERT_EQ (bytes.size(), 440u);

    Bytes expectedHeader;
    // The eight tag bytes, then the 32-bit version 0x01000000 low byte first (00 00 00 01), then
    // the total size 440 = 0x1b8 low byte first (b8 01 00 00).
    expectedHeader.text ("sirBqhmJ").u8 (0).u8 (0).u8 (0).u8 (1).u8 (0xb8).u8 (0x01).u8 (0).u8 (0);
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin(), bytes.begin() + 16), expectedHeader.data);
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin() + 16, bytes.end()), payload);
    // After the save, the caller's block holds the whole file: header followed by payload.
    EXPECT_EQ (toVector (state), bytes) << "the header is added to the caller's block in place";

    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "My Lead");
    EXPECT_EQ (library.getCurrentPreset().folderIndex, rootFolderIndex (library));
    EXPECT_EQ (library.getCurrentPreset().filePath, file.getFullPathName());
    // fileNamesIn lists the folder's files, so a leftover temporary file would show here.
    EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "My Lead.pivrelpreset" })) << "no temporary file left";
}

TEST (PresetFileWriter, SavesTheProcessorsPresetForm)
{
    ScopedTemporaryDataFolders dirs;
    PivrelAudioProcessor processor;
    auto& library = processor.getPresetLibrary();

    juce::MemoryBlock state;
    // The processor's own state is written into the block, and the next assertion checks that it
    // has the same 424 bytes as stateBlock.
    ProcessorInternals::writeState (processor, state, true);
    ASSERT_EQ (state.getSize(), 424u);

    EXPECT_EQ (writePresetFile (library, state, "From Processor", rootFolderIndex (library)), PresetWriteResult::written);
    // 424 bytes of state + 16 bytes of header = 440.
    EXPECT_EQ (dirs.userRoot().getChildFile ("From Processor.pivrelpreset").getSize(), 440);
    EXPECT_EQ (library.getCurrentPreset().name, "From Processor");
    // The new file is listed without the test rescanning.
    EXPECT_EQ (library.getFolders().getLast().presets.size(), 1);
}

TEST (PresetFileWriter, OverwritesTheSameNameIgnoringCaseWithoutASecondFile)
{
    ScopedTemporaryDataFolders dirs;
    writeFile (dirs.userRoot().getChildFile ("Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
    writeFile (dirs.userRoot().getChildFile ("Other.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));

    PresetLibrary library;
    library.rescan();

    // Each casing of "Lead" finds the existing "Lead.pivrelpreset". The file keeps its name, and
    // the current preset takes the file's name, not the typed one.
    for (const auto* name : { "Lead", "LEAD", "lead" })
    {
        auto state = stateBlock (5);
        const auto expected = presetFile (presetForm (distinctPreset (5))).data;

        EXPECT_EQ (writePresetFile (library, state, name, rootFolderIndex (library)), PresetWriteResult::written) << name;
        EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "Lead.pivrelpreset", "Other.pivrelpreset" })) << name;
        EXPECT_EQ (fileBytes (dirs.userRoot().getChildFile ("Lead.pivrelpreset")), expected) << name;
        EXPECT_EQ (library.getCurrentPreset().name, "Lead") << name;
        // Lead stays at index 0, ahead of Other, so no entry was added or moved.
        EXPECT_EQ (library.getCurrentPreset().presetIndex, 0) << name;
    }
}

TEST (PresetFileWriter, WithTwoFilesDifferingInCaseTheWrittenOneBecomesCurrent)
{
    ScopedTemporaryDataFolders dirs;
    writeFile (dirs.userRoot().getChildFile ("Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
    writeFile (dirs.userRoot().getChildFile ("lead.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));

    PresetLibrary library;
    library.rescan();

    auto state = stateBlock (6);
    const auto expected = presetFile (presetForm (distinctPreset (6))).data;
    // "LEAD" matches neither file exactly. The test does not fix which of the two is written, only
    // that the current preset is the one that now holds the new bytes.
    EXPECT_EQ (writePresetFile (library, state, "LEAD", rootFolderIndex (library)), PresetWriteResult::written);
    EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "Lead.pivrelpreset", "lead.pivrelpreset" }));

    ASSERT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (fileBytes (juce::File (library.getCurrentPreset().filePath)), expected) << "current is the file just written";
}

TEST (PresetFileWriter, UnsafeNamesLeaveEveryFolderUnchanged)
{
    ScopedTemporaryDataFolders dirs;
    writeFile (dirs.userRoot().getChildFile ("Keep.pivrelpreset"), presetFile (presetForm (distinctPreset())));
    dirs.factoryRoot().getChildFile ("01_Basic").createDirectory();

    PresetLibrary library;
    library.rescan();
    // Keep is made current so the test can show that a refused name moves nothing.
    ASSERT_TRUE (library.setCurrentPreset (rootFolderIndex (library), 0));

    const auto before = snapshot (dirs);

    // Empty and dot names, path separators, names starting with a tilde, control characters (0x7f
    // and 0x01), names that are only spaces, leading dots, and names too long in bytes: 243 bytes
    // + 13 for ".pivrelpreset" make 256.
    const juce::String unsafe[] {
        "", ".", "..", "a/b", "../escape", "../../Factory Presets/01_Basic/x", "/tmp/abs", "a\\b", "~", "~user",
        "line\nbreak", "tab\tin", juce::String::charToString (0x7f), juce::String::charToString (0x01),
        " ", "  ", "     ", ".hidden", "..dots", ".pivrelpreset",
        juce::String::repeatedString ("x", 243),
        juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 122),   // 244 bytes in UTF-8
    };

    for (const auto& name : unsafe)
    {
        auto state = stateBlock();
        EXPECT_EQ (writePresetFile (library, state, name, rootFolderIndex (library)), PresetWriteResult::unsafeName)
            << name.quoted();
        // The block is still 424 bytes, so the name is checked before any header is added.
        EXPECT_EQ (state.getSize(), 424u) << "no header added";
        EXPECT_EQ (library.getCurrentPreset().name, "Keep");
    }

    // Compared after all the refused names, so no refused name may create a file or a folder
    // anywhere.
    EXPECT_EQ (snapshot (dirs), before);

    // Names that are odd but stay plain file names in the folder are written.
    const juce::String fine[] { "a.b", " spaced ", "x~", "dots..", juce::String::fromUTF8 ("\xc3\x9cmlaut"),
                                juce::String::repeatedString ("y", 242) };

    for (const auto& name : fine)
    {
        auto state = stateBlock();
        EXPECT_EQ (writePresetFile (library, state, name, rootFolderIndex (library)), PresetWriteResult::written)
            << name.quoted();
        EXPECT_TRUE (dirs.userRoot().getChildFile (name + ".pivrelpreset").existsAsFile()) << name.quoted();
        EXPECT_EQ (library.getCurrentPreset().name, name);
    }
}

TEST (PresetFileWriter, ARefusedNameComesWithItsReason)
{
    ScopedTemporaryDataFolders dirs;
    PresetLibrary library;
    library.rescan();

    struct Case { juce::String name; const char* reason; };
    // The order of the checks shows: "." and ".." get the leading-dot reason, "" gets "Type a
    // name", and "   " gets the spaces reason.
    const Case cases[] {
        { "   ", "A name needs more than spaces" },
        { ".hidden", "A name cannot start with \".\"" },
        { ".", "A name cannot start with \".\"" },
        { "..", "A name cannot start with \".\"" },
        { "a/b", "A name cannot contain \"/\" or \"\\\"" },
        { "a\\b", "A name cannot contain \"/\" or \"\\\"" },
        { "~x", "A name cannot start with \"~\"" },
        { "tab\tin", "A name cannot contain control characters" },
        { juce::String::repeatedString ("x", 243), "The name is too long" },
        { "", "Type a name" },
    };

    for (const auto& c : cases)
    {
        // presetNameProblem gives the same reasons the writer hands back through its optional
        // out-parameter.
        EXPECT_EQ (presetNameProblem (c.name), juce::String (c.reason)) << c.name.quoted();

        auto state = stateBlock();
        juce::String reason;
        EXPECT_EQ (writePresetFile (library, state, c.name, rootFolderIndex (library), &reason), PresetWriteResult::unsafeName);
        EXPECT_EQ (reason, juce::String (c.reason)) << c.name.quoted();
    }

    // An acceptable name gives an empty string.
    EXPECT_EQ (presetNameProblem ("Lead 2"), juce::String());
}

TEST (PresetFileWriter, SavesIntoTheFileWhoseNameMatchesExactlyBeforeOneDifferingInCase)
{
    // On a file system that tells case apart, "Pad" and "pad" are two presets.
    ScopedTemporaryDataFolders dirs;
    const auto upper = dirs.userRoot().getChildFile ("Pad.pivrelpreset");
    const auto lower = dirs.userRoot().getChildFile ("pad.pivrelpreset");
    writeFile (upper, presetFile (presetForm (distinctPreset (1))));
    writeFile (lower, presetFile (presetForm (distinctPreset (2))));

    PresetLibrary library;
    library.rescan();
    ASSERT_EQ (library.getFolders().getLast().presets.size(), 2);

    struct Case { const char* name; juce::File written, untouched; };
    // "pad" comes twice, so a second save to the same exact name is seen to reach the same file
    // and not the other.
    const Case cases[] { { "pad", lower, upper }, { "Pad", upper, lower }, { "pad", lower, upper } };
    // Incremented before each use, so the saves use seeds 11, 12 and 13.
    int seed = 10;

    for (const auto& c : cases)
    {
        const auto untouchedBefore = fileBytes (c.untouched);
        auto state = stateBlock (++seed);

        EXPECT_EQ (writePresetFile (library, state, c.name, rootFolderIndex (library)), PresetWriteResult::written) << c.name;
        EXPECT_EQ (fileBytes (c.written), presetFile (presetForm (distinctPreset (seed))).data) << c.name;
        EXPECT_EQ (fileBytes (c.untouched), untouchedBefore) << c.name;
        EXPECT_EQ (library.getCurrentPreset().name, c.name);
        EXPECT_EQ (library.getCurrentPreset().filePath, c.written.getFullPathName()) << c.name;
    }

    EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "Pad.pivrelpreset", "pad.pivrelpreset" }));

    // Only without an exact match does a name differing in case lead to the existing file.
    EXPECT_EQ (findFileToReplace (dirs.userRoot(), "PAD.pivrelpreset").getParentDirectory(), dirs.userRoot());
    // An exact match is preferred over a name that differs only in case.
    EXPECT_EQ (findFileToReplace (dirs.userRoot(), "pad.pivrelpreset"), lower);
    EXPECT_EQ (findFileToReplace (dirs.userRoot(), "Pad.pivrelpreset"), upper);
    // With no match at all, a default juce::File is returned, and the save then creates a new
    // file.
    EXPECT_EQ (findFileToReplace (dirs.userRoot(), "Lead.pivrelpreset"), juce::File());
}

TEST (PresetFileWriter, AFailedWriteSaysWhyAndMovesNoCurrentPreset)
{
    // The factory preset "A", current in each case, and the user preset "Lead" that is saved over.
    const auto writeFactoryAAndUserLead = [] (ScopedTemporaryDataFolders& d)
    {
        writeFile (d.factoryRoot().getChildFile ("01_Basic/01_A.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
        writeFile (d.userRoot().getChildFile ("Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));
    };

    // Each way of failing holds for a privileged user too: a plain file where a folder of the path
    // should be, or a folder where the preset file should be.
    struct Case
    {
        const char* what;
        // Run after the rescan, so the library still lists the folders as they were before they
        // were broken.
        std::function<void (ScopedTemporaryDataFolders&)> breakFolders;
        const char* reason;
    };

    const Case cases[] {
        { "\"User Presets\" a plain file", [] (ScopedTemporaryDataFolders& d) { ASSERT_TRUE (replaceWithPlainFile (d.userRoot())); },
          "\"User Presets\" is a file, not a folder" },
        { "the per-user data folder a plain file", [] (ScopedTemporaryDataFolders& d) { ASSERT_TRUE (replaceWithPlainFile (d.userRoot().getParentDirectory())); },
          "\"Pivrel\" is a file, not a folder" },
        { "a folder under the preset's name",
          [] (ScopedTemporaryDataFolders& d)
          {
              // Deleting the preset file and then creating a child under its name leaves a folder
              // where the file was.
              const auto target = d.userRoot().getChildFile ("Lead.pivrelpreset");
              target.deleteFile();
              target.getChildFile ("inside").create();
          },
          "a folder of that name is in the way" },
    };

    for (const auto& c : cases)
    {
        ScopedTemporaryDataFolders dirs;
        writeFactoryAAndUserLead (dirs);

        PresetLibrary library;
        library.rescan();
        // Factory A is made current, so a failed save can be seen not to move the current preset.
        ASSERT_TRUE (library.setCurrentPreset (0, 0));
        const int root = rootFolderIndex (library);

        c.breakFolders (dirs);
        // The snapshot is taken after the folders are broken, so the comparison shows that the
        // failed save itself added nothing.
        const auto before = snapshot (dirs);

        auto state = stateBlock (3);
        juce::String reason;
        // Messages the save prints are captured and thrown away, keeping the test output clean.
        testing::internal::CaptureStdout();
        const auto result = writePresetFile (library, state, "Lead", root, &reason);
        testing::internal::GetCapturedStdout();

        EXPECT_EQ (result, PresetWriteResult::writeFailed) << c.what;
        EXPECT_EQ (reason, juce::String (c.reason)) << c.what;
        EXPECT_EQ (snapshot (dirs), before) << c.what << ": nothing written, nothing left behind";
        EXPECT_EQ (library.getCurrentPreset().name, "A") << c.what;
        EXPECT_EQ (library.getCurrentPreset().folderIndex, 0) << c.what;
    }

    // A write cut short: the old "Lead" stays, and so does the current preset, though "Lead" is listed.
    ScopedTemporaryDataFolders dirs;
    writeFactoryAAndUserLead (dirs);
    PresetLibrary library;
    library.rescan();
    ASSERT_TRUE (library.setCurrentPreset (0, 0));

    auto state = stateBlock (3);
    juce::String reason;
    auto result = PresetWriteResult::written;

    {
        // A 100-byte cap is below the 440 bytes of the file, so the write is refused partway
        // through.
        ScopedFileSizeLimit limit (100);
        ASSERT_TRUE (limit.isActive());
        result = writePresetFile (library, state, "Lead", rootFolderIndex (library), &reason);
    }

    EXPECT_EQ (result, PresetWriteResult::writeFailed);
    EXPECT_EQ (reason, "the disk refused a file that large");
    // The old Lead bytes (seed 2) are still on disk.
    EXPECT_EQ (fileBytes (dirs.userRoot().getChildFile ("Lead.pivrelpreset")), presetFile (presetForm (distinctPreset (2))).data);
    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "A") << "a failed save makes no preset current";
}

TEST (PresetFileWriter, FactoryFoldersAndBadIndicesChangeNothing)
{
    ScopedTemporaryDataFolders dirs;
    writeFile (dirs.factoryRoot().getChildFile ("01_Basic/01_A.pivrelpreset"), presetFile (presetForm (distinctPreset())));

    PresetLibrary library;
    library.rescan();
    ASSERT_TRUE (library.setCurrentPreset (0, 0));
    const auto before = snapshot (dirs);

    // Here the folders are 0 (factory) and 1 (root). 0 is a factory folder, 2 and 99 are past the
    // end, and -1 is below the start.
    for (int index : { 0, 2, 99, -1 })
    {
        auto state = stateBlock();
        EXPECT_EQ (writePresetFile (library, state, "New", index), PresetWriteResult::notUserFolder) << index;
        // The header is not added when the folder is refused.
        EXPECT_EQ (state.getSize(), 424u);
    }

    EXPECT_EQ (snapshot (dirs), before);
    EXPECT_EQ (library.getCurrentPreset().name, "A");
}

TEST (PresetFileWriter, APlainFileInPlaceOfTheFolderStopsTheWrite)
{
    ScopedTemporaryDataFolders dirs;
    PresetLibrary library;
    library.rescan();

    // The folder is turned into a plain file after the rescan, so the library still holds its path
    // as the root.
    writeFile (dirs.userRoot(), Bytes().text ("not a folder"));
    const auto before = snapshot (dirs);

    auto state = stateBlock();
    testing::internal::CaptureStdout();
    const auto result = writePresetFile (library, state, "Lead", rootFolderIndex (library));
    const auto output = testing::internal::GetCapturedStdout();

    EXPECT_EQ (result, PresetWriteResult::writeFailed);
    // The exact text the save prints for this case is fixed here.
    EXPECT_EQ (output, "Invalid path (pathname is file)\n");
    EXPECT_EQ (snapshot (dirs), before);
}

TEST (PresetFileWriter, AFailedWriteKeepsTheOldPresetAndLeavesNoTemporaryFile)
{
    ScopedTemporaryDataFolders dirs;
    const auto old = presetFile (presetForm (distinctPreset (1)));
    writeFile (dirs.userRoot().getChildFile ("Lead.pivrelpreset"), old);

    PresetLibrary library;
    library.rescan();
    ASSERT_TRUE (library.setCurrentPreset (rootFolderIndex (library), 0));

    // The file system refuses to let any file grow beyond 100 bytes while the preset is written.
    auto state = stateBlock (9);
    auto result = PresetWriteResult::written;

    {
        ScopedFileSizeLimit limit (100);
        ASSERT_TRUE (limit.isActive());
        result = writePresetFile (library, state, "Lead", rootFolderIndex (library));
    }

    EXPECT_EQ (result, PresetWriteResult::writeFailed);
    // The 100-byte cap makes the write fail, yet the old file is still whole.
    EXPECT_EQ (fileBytes (dirs.userRoot().getChildFile ("Lead.pivrelpreset")), old.data);
    // No temporary file is left beside Lead.
    EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "Lead.pivrelpreset" }));
    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "Lead");

    // A directory standing where the file should go cannot be replaced either.
    dirs.userRoot().getChildFile ("Dir.pivrelpreset").createDirectory();
    auto another = stateBlock();
    EXPECT_EQ (writePresetFile (library, another, "Dir", rootFolderIndex (library)), PresetWriteResult::writeFailed);
    EXPECT_TRUE (dirs.userRoot().getChildFile ("Dir.pivrelpreset").isDirectory());
    // fileNamesIn leaves the folder out, so this shows that no temporary file is left from the
    // failed save.
    EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "Lead.pivrelpreset" }));
}

TEST (PresetFileWriter, RefusesAUserSubFolderSoNoOtherPresetIsReplaced)
{
    // "01_Mine/03_Pad.pivrelpreset" is listed as "Pad" in the sub-folder "Mine". Writing "Pad" into
    // that folder would build "01_Mine/Pad.pivrelpreset", a different preset, and leave 03_Pad as it
    // was; writing into the root would replace an unrelated root preset.
    ScopedTemporaryDataFolders dirs;
    const auto sub = dirs.userRoot().getChildFile ("01_Mine");
    writeFile (sub.getChildFile ("03_Pad.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
    writeFile (sub.getChildFile ("Pad.pivrelpreset"), presetFile (presetForm (distinctPreset (3))));
    writeFile (dirs.userRoot().getChildFile ("Pad.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));

    PresetLibrary library;
    library.rescan();
    // "01_Mine" is listed as folder 0 named "Mine", and "03_Pad" as its first preset, "Pad".
    ASSERT_EQ (library.getFolder (0)->name, "Mine");
    ASSERT_EQ (library.getFolder (0)->presets.getReference (0).name, "Pad");
    ASSERT_TRUE (library.setCurrentPreset (0, 0));
    const auto before = snapshot (dirs);

    auto state = stateBlock (7);
    // Index 0 is a user sub-folder, which the writer refuses outright.
    EXPECT_EQ (writePresetFile (library, state, "Pad", 0), PresetWriteResult::notUserFolder);

    EXPECT_EQ (state.getSize(), 424u) << "no header added";
    EXPECT_EQ (snapshot (dirs), before);
    EXPECT_EQ (library.getCurrentPreset().folderIndex, 0);
    // 03_Pad is still current, by its own path.
    EXPECT_EQ (library.getCurrentPreset().filePath, sub.getChildFile ("03_Pad.pivrelpreset").getFullPathName());
}

TEST (PresetFileWriter, AnEmptyStateGivesAHeaderOnlyFileThatNoReaderAccepts)
{
    ScopedTemporaryDataFolders dirs;
    PresetLibrary library;
    library.rescan();

    juce::MemoryBlock empty;
    // Even an empty block is written, as a header with nothing after it.
    EXPECT_EQ (writePresetFile (library, empty, "Empty", rootFolderIndex (library)), PresetWriteResult::written);

    const auto file = dirs.userRoot().getChildFile ("Empty.pivrelpreset");
    // Only the 16 header bytes are in the file.
    EXPECT_EQ (file.getSize(), 16);
    // A header with no payload is not accepted as a preset, so the new file is neither listed nor
    // made current.
    EXPECT_FALSE (library.isValidPresetFile (file.getFullPathName()));
    EXPECT_TRUE (library.getFolders().getLast().presets.isEmpty());
    EXPECT_FALSE (library.getCurrentPreset().isLibraryEntry);
}

TEST (PresetFileWriter, UnwrapReturnsOnlyThePayloadOfAcceptedBytes)
{
    ScopedTemporaryDataFolders dirs;
    PresetLibrary library;

    const auto payload = presetForm (distinctPreset());
    const auto file = presetFile (payload);
    const auto copyOfFile = file.data;

    // A headered file gives back only its payload.
    const auto unwrapped = unwrapPresetData (library, file.ptr(), file.intSize());
    ASSERT_NE (unwrapped, nullptr);
    EXPECT_EQ (toVector (*unwrapped), payload.data);
    // The input bytes are read, not changed.
    EXPECT_EQ (file.data, copyOfFile);

    // A bare payload with no header is accepted too, and returned as it is.
    const auto bare = unwrapPresetData (library, payload.ptr(), payload.intSize());
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (toVector (*bare), payload.data);

    // A null pointer, a zero or negative size, and a file one byte short are all refused with
    // nullptr.
    EXPECT_EQ (unwrapPresetData (library, nullptr, 0), nullptr);
    EXPECT_EQ (unwrapPresetData (library, file.ptr(), 0), nullptr);
    EXPECT_EQ (unwrapPresetData (library, file.ptr(), -4), nullptr);
    EXPECT_EQ (unwrapPresetData (library, file.ptr(), file.intSize() - 1), nullptr);
}

TEST (PresetFileHeader, AddingTheHeaderMovesTheContentUp)
{
    juce::MemoryBlock block ("abc", 3);
    // The 16 header bytes are put in front of the existing content, which moves up by 16.
    PresetFileHeader::addTo (block, 0x01000000u);

    Bytes expected;
    // The size field is 19 = 16 bytes of header + 3 bytes of content; both 32-bit values are
    // written low byte first.
    expected.text ("sirBqhmJ").u32 (0x01000000u).u32 (19).text ("abc");
    EXPECT_EQ (toVector (block), expected.data);
}

//==================================================================================================
TEST (PresetFileWriter, BringsTheNewFileAndThenItsRenameToTheDisk)
{
    // Where each save lands: a new preset, a replaced one, and one whose name is a link to a file
    // in another folder, which is replaced there.
    struct Case
    {
        const char* what;
        std::function<void (ScopedTemporaryDataFolders&)> prepare;
        // The folder where the final file lands; for the linked case this is the folder of the
        // link's end.
        juce::String (*landsIn) (ScopedTemporaryDataFolders&);
    };

    const Case cases[] {
        { "a new preset", [] (ScopedTemporaryDataFolders& d) { d.userRoot().createDirectory(); },
          [] (ScopedTemporaryDataFolders& d) { return d.userRoot().getFullPathName(); } },
        { "a replaced preset", [] (ScopedTemporaryDataFolders& d) { writeFile (d.userRoot().getChildFile ("Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (1)))); },
          [] (ScopedTemporaryDataFolders& d) { return d.userRoot().getFullPathName(); } },
        { "a linked preset", [] (ScopedTemporaryDataFolders& d)
          {
              writeFile (d.userDataHome().getChildFile ("Kept/Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
              // From the root user folder, "../../../" climbs to userDataHome, where the linked-to
              // file was written.
              ASSERT_TRUE (makeLink ("../../../Kept/Lead.pivrelpreset", d.userRoot().getChildFile ("Lead.pivrelpreset")));
          },
          [] (ScopedTemporaryDataFolders& d) { return d.userDataHome().getChildFile ("Kept").getFullPathName(); } },
    };

    for (const auto& c : cases)
    {
        ScopedTemporaryDataFolders dirs;
        c.prepare (dirs);
        PresetLibrary library;
        library.rescan();

        auto state = stateBlock (4);
        std::vector<std::string> calls;

        {
            // The log spans only the save, so the rescan's file calls are not recorded.
            FileCallLog log;
            ASSERT_EQ (writePresetFile (library, state, "Lead", rootFolderIndex (library)), PresetWriteResult::written) << c.what;
            calls = log.calls();
        }

        char folderPath[4096] {};
        // realpath resolves the folder's own links, as the notes do.
        ASSERT_NE (::realpath (c.landsIn (dirs).toRawUTF8(), folderPath), nullptr);
        const std::string folder (folderPath);
        const auto target = folder + "/Lead.pivrelpreset";
        // Exactly three calls: any extra fsync or rename, or a missing one, fails here.
        ASSERT_EQ (calls.size(), 3u) << c.what;

        // The temporary file, the rename of that same file over the preset, then the folder.
        const auto temp = calls[0].substr (6);
        EXPECT_EQ (calls[0].substr (0, 6), "fsync ") << c.what;
        // The temporary file is made in the target's own folder, so the rename stays within one
        // folder.
        EXPECT_EQ (temp.substr (0, folder.size() + 1), folder + "/") << c.what;
        // The rename of that same temporary file comes after its fsync, so the bytes are on disk
        // before the name points to them.
        EXPECT_EQ (calls[1], "rename " + temp + " -> " + target) << c.what;
        // The folder is synced after the rename, so the new entry in it reaches the disk too.
        EXPECT_EQ (calls[2], "fsync " + folder) << c.what;
        EXPECT_EQ (fileBytes (juce::File (target)), presetFile (presetForm (distinctPreset (4))).data) << c.what;
    }
}

TEST (PresetFileWriter, NothingUnderAnyTemporaryNameStopsASave)
{
    // What a crashed save, another program or a prank may have left under the names a save once
    // used for its temporary file. Each stays as it is.
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> put;
    };

    const Case cases[] {
        { "a link that leads nowhere", [] (const juce::File& f) { ASSERT_TRUE (makeLink ("nowhere", f)); } },
        { "a link to a preset", [] (const juce::File& f) { ASSERT_TRUE (makeLink ("Other.pivrelpreset", f)); } },
        { "a file", [] (const juce::File& f) { writeFile (f, Bytes().text ("left over")); } },
        { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory().wasOk()); } },
    };

    for (const auto& c : cases)
    {
        ScopedTemporaryDataFolders dirs;
        const auto other = dirs.userRoot().getChildFile ("Other.pivrelpreset");
        writeFile (other, presetFile (presetForm (distinctPreset (1))));

        // Both names are filled with the same kind of leftover before the library is scanned.
        for (const auto* name : { ".pivrel-save.tmp", ".pivrel-save2.tmp" })
            c.put (dirs.userRoot().getChildFile (name));

        PresetLibrary library;
        library.rescan();
        const auto namesBefore = everyNameIn (dirs.userRoot());

        // Three saves in a row, so a temporary name left over by an earlier save would also show.
        for (int save = 0; save < 3; ++save)
        {
            auto state = stateBlock (20 + save);
            EXPECT_EQ (writePresetFile (library, state, "Lead", rootFolderIndex (library)), PresetWriteResult::written) << c.what;
            EXPECT_EQ (fileBytes (dirs.userRoot().getChildFile ("Lead.pivrelpreset")), presetFile (presetForm (distinctPreset (20 + save))).data) << c.what;
        }

        auto expectedNames = namesBefore;
        expectedNames.add ("Lead.pivrelpreset");
        expectedNames.sort (false);
        // The names before, plus Lead: nothing left over was removed or added to.
        EXPECT_EQ (everyNameIn (dirs.userRoot()), expectedNames) << c.what << ": no temporary file left, nothing removed";
        // The link to Other was neither written through nor changed.
        EXPECT_EQ (fileBytes (other), presetFile (presetForm (distinctPreset (1))).data) << c.what;
    }
}

TEST (PresetFileWriter, SavesRacingForOneFileEachLandWhole)
{
    // Two processes saving at the same moment meet in the folder exactly as threads do.
    ScopedTemporaryDataFolders dirs;
    dirs.userRoot().createDirectory();
    const auto target = dirs.userRoot().getChildFile ("Lead.pivrelpreset");

    // 4 writers × 25 saves = 100 replacements of one file.
    constexpr int numWriters = 4, savesEach = 25;
    std::vector<juce::MemoryBlock> contents;

    for (int w = 0; w < numWriters; ++w)
    {
        const auto bytes = presetFile (presetForm (distinctPreset (30 + w)));
        contents.emplace_back (bytes.ptr(), bytes.size());
    }

    std::atomic<int> failures { 0 }, ready { 0 };
    std::vector<juce::String> reasons (numWriters);
    std::vector<std::thread> writers;

    for (int w = 0; w < numWriters; ++w)
    {
        // w is captured by value, so each thread keeps its own writer number while the rest is
        // shared by reference.
        writers.emplace_back ([&, w]
        {
            // A spin barrier: no thread saves until all four have started, so their saves overlap.
            ++ready;

            while (ready.load() < numWriters)
                std::this_thread::yield();

            for (int i = 0; i < savesEach; ++i)
                if (! replaceFileAtomically (target, contents[(size_t) w], &reasons[(size_t) w]))
                    ++failures;
        });
    }

    for (auto& t : writers)
        t.join();

    // On failure, all four reasons are printed.
    EXPECT_EQ (failures.load(), 0) << reasons[0] << reasons[1] << reasons[2] << reasons[3];

    const auto final = fileBytes (target);
    bool whole = false;

    // The final bytes must equal one writer's whole content, with no mix of two.
    for (const auto& c : contents)
        whole = whole || final == toVector (c);

    EXPECT_TRUE (whole) << "the file is one save's bytes, whole";
    EXPECT_EQ (everyNameIn (dirs.userRoot()), juce::StringArray ({ "Lead.pivrelpreset" }));
}

TEST (PresetFileWriter, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    ScopedTemporaryDataFolders dirs;
    const auto file = dirs.userRoot().getChildFile ("Lead.pivrelpreset");
    dirs.userRoot().createDirectory();

    PresetLibrary library;
    library.rescan();

    // Old bits, new bits: kept, less anything that would make a preset executable or special.
    const std::pair<mode_t, mode_t> replaced[] {
        { 0664, 0664 }, { 0600, 0600 }, { 0640, 0640 }, { 0444, 0444 }, { 0666, 0666 },
        { 0755, 0644 }, { 0775, 0664 }, { 04666, 0666 }, { 01644, 0644 },
    };

    for (const auto& [before, after] : replaced)
    {
        // Each round sets the umask and then rewrites and chmods the file, so every round starts
        // from a known mode.
        ScopedUmask mask (022);
        writeFile (file, presetFile (presetForm (distinctPreset (1))));
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), before), 0);

        auto state = stateBlock (2);
        EXPECT_EQ (writePresetFile (library, state, "Lead", rootFolderIndex (library)), PresetWriteResult::written);
        EXPECT_EQ (modeOf (file), after) << std::oct << "was 0" << before;
        EXPECT_EQ (fileBytes (file), presetFile (presetForm (distinctPreset (2))).data);
    }

    // A new file: read and write for its owner, reading for the rest, less the umask.
    const std::pair<mode_t, mode_t> created[] { { 022, 0644 }, { 002, 0644 }, { 077, 0600 }, { 0, 0644 }, { 0266, 0400 } };

    for (const auto& [umaskBits, mode] : created)
    {
        // The file is deleted so each save creates it anew.
        ASSERT_TRUE (file.deleteFile());
        ScopedUmask mask (umaskBits);
        auto state = stateBlock (3);
        EXPECT_EQ (writePresetFile (library, state, "Lead", rootFolderIndex (library)), PresetWriteResult::written);
        EXPECT_EQ (modeOf (file), mode) << std::oct << "umask 0" << umaskBits;
    }
}

TEST (PresetFileWriter, APresetThatIsALinkStaysALinkAndTheFileItLeadsToTakesTheSave)
{
    // Links as users make them: relative to the link's own folder, absolute, and a chain whose
    // second link lies in another folder and is read against that folder.
    struct Case
    {
        const char* what;
        std::function<void (ScopedTemporaryDataFolders&)> link;
    };

    const Case cases[] {
        { "a relative link", [] (ScopedTemporaryDataFolders& d)
          { ASSERT_TRUE (makeLink ("../../../Kept/Lead.pivrelpreset", d.userRoot().getChildFile ("Lead.pivrelpreset"))); } },
        { "an absolute link", [] (ScopedTemporaryDataFolders& d)
          { ASSERT_TRUE (makeLink (d.userDataHome().getChildFile ("Kept/Lead.pivrelpreset").getFullPathName(), d.userRoot().getChildFile ("Lead.pivrelpreset"))); } },
        { "a chain of links", [] (ScopedTemporaryDataFolders& d)
          {
              // The chain's second link lives in Hop, and its "../Kept" is read against Hop.
              ASSERT_TRUE (makeLink ("../../../Hop/hop.pivrelpreset", d.userRoot().getChildFile ("Lead.pivrelpreset")));
              ASSERT_TRUE (makeLink ("../Kept/Lead.pivrelpreset", d.userDataHome().getChildFile ("Hop/hop.pivrelpreset")));
          } },
    };

    for (const auto& c : cases)
    {
        ScopedTemporaryDataFolders dirs;
        const auto kept = dirs.userDataHome().getChildFile ("Kept/Lead.pivrelpreset");
        const auto link = dirs.userRoot().getChildFile ("Lead.pivrelpreset");
        writeFile (kept, presetFile (presetForm (distinctPreset (1))));
        // A mode different from a new file's 0644, so the check shows the save kept the end's own
        // mode.
        ASSERT_EQ (::chmod (kept.getFullPathName().toRawUTF8(), 0664), 0);
        c.link (dirs);
        // The link's text is kept to show it was not rewritten.
        const auto linkText = linkTextOf (link);

        PresetLibrary library;
        library.rescan();
        // The link is listed as a single preset.
        ASSERT_EQ (library.getFolders().getLast().presets.size(), 1) << c.what;

        auto state = stateBlock (8);
        EXPECT_EQ (writePresetFile (library, state, "Lead", rootFolderIndex (library)), PresetWriteResult::written) << c.what;

        EXPECT_TRUE (link.isSymbolicLink()) << c.what;
        EXPECT_EQ (linkTextOf (link), linkText) << c.what;
        EXPECT_EQ (fileBytes (kept), presetFile (presetForm (distinctPreset (8))).data) << c.what;
        EXPECT_EQ (modeOf (kept), (mode_t) 0664) << c.what;
        // The temporary file went in the end's folder and is gone.
        EXPECT_EQ (everyNameIn (kept.getParentDirectory()), juce::StringArray ({ "Lead.pivrelpreset" })) << c.what;
        EXPECT_EQ (everyNameIn (dirs.userRoot()), juce::StringArray ({ "Lead.pivrelpreset" })) << c.what;
        // The current preset keeps the link's path, not the path of its end.
        EXPECT_EQ (library.getCurrentPreset().filePath, link.getFullPathName()) << c.what;

        // A save cut short leaves the file the link leads to as it was, and nothing beside it.
        auto another = stateBlock (9);
        {
            ScopedFileSizeLimit limit (100);
            ASSERT_TRUE (limit.isActive());
            EXPECT_EQ (writePresetFile (library, another, "Lead", rootFolderIndex (library)), PresetWriteResult::writeFailed) << c.what;
        }

        EXPECT_TRUE (link.isSymbolicLink()) << c.what;
        EXPECT_EQ (fileBytes (kept), presetFile (presetForm (distinctPreset (8))).data) << c.what;
        EXPECT_EQ (everyNameIn (kept.getParentDirectory()), juce::StringArray ({ "Lead.pivrelpreset" })) << c.what;
    }
}

TEST (PresetFileWriter, ALinkIsFollowedOnlyToARegularFileAndIsItselfReplacedOtherwise)
{
    // "Lead.pivrelpreset" in the root user folder is a link to something in the folder "Ends"
    // beside it. Only a regular file at the end of the link takes the save; anything else stays
    // exactly as it is, is never opened, and the link itself gives way to the new preset.
    struct Case
    {
        const char* what;
        // Returns false when the system refuses to make the thing here, for example a device
        // without privilege; that case is then skipped with a note.
        std::function<bool (const juce::File& end)> make;   // false: cannot be made here
        const char* linkText;                                // relative to the root user folder
        bool followed;
    };

    const Case cases[] {
        { "a regular file", [] (const juce::File& end) { writeFile (end, presetFile (presetForm (distinctPreset (1)))); return true; },
          "../../../Ends/end", true },
        { "a pipe", [] (const juce::File& end) { return ::mkfifo (end.getFullPathName().toRawUTF8(), 0600) == 0; },
          "../../../Ends/end", false },
        { "a pipe at the end of a chain", [] (const juce::File& end)
          {
              return ::mkfifo (end.getFullPathName().toRawUTF8(), 0600) == 0
                     && makeLink ("end", end.getSiblingFile ("hop"));
          },
          "../../../Ends/hop", false },
        { "a socket", [] (const juce::File& end) { return makeSocket (end); }, "../../../Ends/end", false },
        { "a device", [] (const juce::File& end)
          { return ::mknod (end.getFullPathName().toRawUTF8(), S_IFCHR | 0600, ::makedev (1, 3)) == 0; },   // a null device of its own
          "../../../Ends/end", false },
        { "a folder", [] (const juce::File& end) { return end.createDirectory().wasOk(); }, "../../../Ends/end", false },
        { "nothing", [] (const juce::File&) { return true; }, "../../../Ends/end", false },
        { "itself", [] (const juce::File&) { return true; }, "Lead.pivrelpreset", false },
    };

    for (const auto& c : cases)
    {
        ScopedTemporaryDataFolders dirs;
        const auto ends = dirs.userDataHome().getChildFile ("Ends");
        const auto end = ends.getChildFile ("end");
        const auto link = dirs.userRoot().getChildFile ("Lead.pivrelpreset");
        ASSERT_TRUE (ends.createDirectory().wasOk());

        if (! c.make (end))
        {
            std::cout << "[ note     ] " << c.what << ": cannot be made here, not tested" << std::endl;
            continue;
        }

        // The link is made after the end, so its text always meets the thing the case expects.
        ASSERT_TRUE (makeLink (c.linkText, link)) << c.what;

        struct stat endBefore {};
        // lstat, so the end is inspected itself and never opened; opening a pipe would wait.
        const bool endExists = ::lstat (end.getFullPathName().toRawUTF8(), &endBefore) == 0;
        const auto namesBesideEnd = everyNameIn (ends);

        PresetLibrary library;
        library.rescan();

        auto state = stateBlock (5);
        auto result = PresetWriteResult::writeFailed;
        // A save that opened a pipe or a device would block, so the save must finish in time
        // instead of hanging the test.
        ASSERT_TRUE (test_support::finishesInTime ([&] { result = writePresetFile (library, state, "Lead", rootFolderIndex (library)); },
                                                   { end }))
            << c.what;

        const auto saved = presetFile (presetForm (distinctPreset (5))).data;
        EXPECT_EQ (result, PresetWriteResult::written) << c.what;
        EXPECT_EQ (library.getCurrentPreset().filePath, link.getFullPathName()) << c.what;
        EXPECT_EQ (everyNameIn (ends), namesBesideEnd) << c.what << ": nothing left beside the end";
        EXPECT_EQ (everyNameIn (dirs.userRoot()), juce::StringArray ({ "Lead.pivrelpreset" })) << c.what;

        // Only a regular file at the end is written through, and the link then keeps its text.
        if (c.followed)
        {
            EXPECT_EQ (linkTextOf (link), juce::String (c.linkText)) << c.what << ": still the link";
            EXPECT_EQ (fileBytes (end), saved) << c.what;
            continue;
        }

        struct stat endAfter {};
        const bool endExistsAfter = ::lstat (end.getFullPathName().toRawUTF8(), &endAfter) == 0;
        // An end that did not exist is not created, and one that existed is not removed.
        EXPECT_EQ (endExistsAfter, endExists) << c.what;

        if (endExists && endExistsAfter)
        {
            // Same kind, same inode and same size: the end was neither replaced nor written.
            EXPECT_EQ (endAfter.st_mode, endBefore.st_mode) << c.what << ": the end keeps its kind";
            EXPECT_EQ (endAfter.st_ino, endBefore.st_ino) << c.what << ": the end is the same";
            EXPECT_EQ (endAfter.st_size, endBefore.st_size) << c.what;
        }

        // Checked before anything is read through it: a link left to a pipe would wait.
        struct stat linkAfter {};
        // lstat and S_ISREG come first, so fileBytes never reads through a link that still leads
        // to a pipe.
        const bool linkReplaced = ::lstat (link.getFullPathName().toRawUTF8(), &linkAfter) == 0 && S_ISREG (linkAfter.st_mode);
        EXPECT_TRUE (linkReplaced) << c.what << ": the link itself replaced by the preset";

        if (linkReplaced)
        {
            EXPECT_EQ (fileBytes (link), saved) << c.what;
        }
    }
}

TEST (PresetFileWriter, OverwriteWritesThePresetsOwnFileWhateverElseIsListedUnderItsName)
{
    // Three files listed as "Pad" on a file system that tells case apart.
    ScopedTemporaryDataFolders dirs;
    // All three are listed as "Pad": the names differ in case, and so does the extension of the
    // first.
    const juce::StringArray names { "Pad.PIVRELPRESET", "Pad.pivrelpreset", "pad.pivrelpreset" };
    int seed = 40;

    for (const auto& name : names)
        writeFile (dirs.userRoot().getChildFile (name), presetFile (presetForm (distinctPreset (++seed))));

    PresetLibrary library;
    library.rescan();
    // A copy of the root folder, so its entries stay fixed while the library changes.
    const auto root = library.getFolders().getLast();
    ASSERT_EQ (root.presets.size(), 3);

    for (const auto& entry : root.presets)
    {
        const auto before = snapshot (dirs);
        ASSERT_TRUE (library.setCurrentPreset (root.index, entry.presetIndex));

        auto state = stateBlock (++seed);
        // overwritePresetFile works from the entry it is given, with no name to match.
        EXPECT_EQ (overwritePresetFile (library, state, library.getCurrentPreset()), PresetWriteResult::written) << entry.filePath;

        auto expected = before;
        // The snapshot maps each path to its bytes, so only this entry's file may differ.
        expected[entry.filePath] = presetFile (presetForm (distinctPreset (seed))).data;
        EXPECT_EQ (snapshot (dirs), expected) << entry.filePath << ": only its own file changed";
        EXPECT_EQ (library.getCurrentPreset().filePath, entry.filePath);
        EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    }

    // A save cut short leaves the preset current as the file it was, not another of its name.
    for (const auto& entry : root.presets)
    {
        ASSERT_TRUE (library.setCurrentPreset (root.index, entry.presetIndex));
        auto state = stateBlock (++seed);
        juce::String why;

        {
            ScopedFileSizeLimit limit (100);
            ASSERT_TRUE (limit.isActive());
            // The 100-byte cap makes each overwrite fail partway through.
            EXPECT_EQ (overwritePresetFile (library, state, library.getCurrentPreset(), &why), PresetWriteResult::writeFailed);
        }

        EXPECT_EQ (why, "the disk refused a file that large");
        // The current preset is still the same file, not another file with the same name.
        EXPECT_EQ (library.getCurrentPreset().filePath, entry.filePath);
    }

    EXPECT_EQ (everyNameIn (dirs.userRoot()), juce::StringArray ({ "Pad.PIVRELPRESET", "Pad.pivrelpreset", "pad.pivrelpreset" }));
}

TEST (PresetFileWriter, OverwriteRefusesAnythingButAPresetOfTheRootUserFolder)
{
    ScopedTemporaryDataFolders dirs;
    writeFile (dirs.factoryRoot().getChildFile ("01_Basic/01_A.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
    writeFile (dirs.userRoot().getChildFile ("01_Mine/02_Pad.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));
    writeFile (dirs.userRoot().getChildFile ("Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (3))));
    writeFile (dirs.userDataHome().getChildFile ("Elsewhere/Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (4))));
    writeFile (dirs.userRoot().getChildFile ("notes.txt"), Bytes().text ("not a preset"));

    PresetLibrary library;
    library.rescan();
    // Folder 0 is the factory folder "Basic", 1 the user sub-folder "Mine", and 2 the root user
    // folder.
    ASSERT_EQ (library.getNumFolders(), 3);
    const auto lead = library.getFolder (2)->presets.getFirst();

    // Copies Lead's entry and applies one change, so each case differs from a valid entry in one
    // field only.
    const auto changed = [&lead] (auto change) { auto e = lead; change (e); return e; };

    struct Case { const char* what; PresetEntry entry; };
    // The cases cover the wrong kind of folder, an entry that is no library preset, paths outside
    // the root or climbing out of it, a file that is no preset, and the wrong folder index.
    const Case cases[] {
        { "a factory preset", library.getFolder (0)->presets.getFirst() },
        { "a preset of a user sub-folder", library.getFolder (1)->presets.getFirst() },
        { "a state that is no library preset", changed ([] (PresetEntry& e) { e.isLibraryEntry = false; }) },
        { "a file outside the folder", changed ([&] (PresetEntry& e) { e.filePath = dirs.userDataHome().getChildFile ("Elsewhere/Lead.pivrelpreset").getFullPathName(); }) },
        { "a path that climbs out", changed ([&] (PresetEntry& e) { e.filePath = dirs.userRoot().getFullPathName() + "/../Lead.pivrelpreset"; }) },
        { "a file that is no preset", changed ([&] (PresetEntry& e) { e.filePath = dirs.userRoot().getChildFile ("notes.txt").getFullPathName(); }) },
        { "another folder's index", changed ([] (PresetEntry& e) { e.folderIndex = 1; }) },
    };

    // Factory A is current, so a refused overwrite can be seen not to move it.
    ASSERT_TRUE (library.setCurrentPreset (0, 0));
    const auto before = snapshot (dirs);

    for (const auto& c : cases)
    {
        auto state = stateBlock (9);
        EXPECT_EQ (overwritePresetFile (library, state, c.entry), PresetWriteResult::notUserFolder) << c.what;
        // The block is still 424 bytes, so the entry is refused before any header is added.
        EXPECT_EQ (state.getSize(), 424u) << c.what << ": no header added";
        EXPECT_EQ (library.getCurrentPreset().name, "A") << c.what;
    }

    // No refused case wrote, created or removed anything.
    EXPECT_EQ (snapshot (dirs), before);
}
