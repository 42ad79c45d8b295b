#include "presets/PresetFileHeader.h"
#include "tests/support/ProcessorInternals.h"
#include "presets/PresetFileWriter.h"
#include "processor/PivrelAudioProcessor.h"
#include "processor/PresetLibrary.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <functional>


using namespace presettest;

namespace
{
    juce::MemoryBlock stateBlock (int seed = 1)
    {
        const auto bytes = presetForm (distinctPreset (seed));
        return { bytes.ptr(), bytes.size() };
    }

    int rootFolderIndex (const PresetLibrary& library)   { return library.getNumFolders() - 1; }
}

TEST (PresetFileWriter, SavesAHeaderedFileAndMakesItCurrent)
{
    ScopedTemporaryDataFolders dirs;
    PresetLibrary library;
    library.rescan();
    ASSERT_FALSE (dirs.userRoot().exists());

    auto state = stateBlock();
    const auto payload = toVector (state);

    EXPECT_EQ (writePresetFile (library, state, "My Lead", rootFolderIndex (library)), PresetWriteResult::written);

    const auto file = dirs.userRoot().getChildFile ("My Lead.pivrelpreset");
    ASSERT_TRUE (file.existsAsFile());

    const auto bytes = fileBytes (file);
    ASSERT_EQ (bytes.size(), 440u);

    Bytes expectedHeader;
    expectedHeader.text ("sirBqhmJ").u8 (0).u8 (0).u8 (0).u8 (1).u8 (0xb8).u8 (0x01).u8 (0).u8 (0);
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin(), bytes.begin() + 16), expectedHeader.data);
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin() + 16, bytes.end()), payload);
    EXPECT_EQ (toVector (state), bytes) << "the header is added to the caller's block in place";

    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "My Lead");
    EXPECT_EQ (library.getCurrentPreset().folderIndex, rootFolderIndex (library));
    EXPECT_EQ (library.getCurrentPreset().filePath, file.getFullPathName());
    EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "My Lead.pivrelpreset" })) << "no temporary file left";
}

TEST (PresetFileWriter, SavesTheProcessorsPresetForm)
{
    ScopedTemporaryDataFolders dirs;
    PivrelAudioProcessor processor;
    auto& library = processor.getPresetLibrary();

    juce::MemoryBlock state;
    ProcessorInternals::writeState (processor, state, true);
    ASSERT_EQ (state.getSize(), 424u);

    EXPECT_EQ (writePresetFile (library, state, "From Processor", rootFolderIndex (library)), PresetWriteResult::written);
    EXPECT_EQ (dirs.userRoot().getChildFile ("From Processor.pivrelpreset").getSize(), 440);
    EXPECT_EQ (library.getCurrentPreset().name, "From Processor");
    EXPECT_EQ (library.getFolders().getLast().presets.size(), 1);
}

TEST (PresetFileWriter, OverwritesTheSameNameIgnoringCaseWithoutASecondFile)
{
    ScopedTemporaryDataFolders dirs;
    writeFile (dirs.userRoot().getChildFile ("Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
    writeFile (dirs.userRoot().getChildFile ("Other.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));

    PresetLibrary library;
    library.rescan();

    for (const auto* name : { "Lead", "LEAD", "lead" })
    {
        auto state = stateBlock (5);
        const auto expected = presetFile (presetForm (distinctPreset (5))).data;

        EXPECT_EQ (writePresetFile (library, state, name, rootFolderIndex (library)), PresetWriteResult::written) << name;
        EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "Lead.pivrelpreset", "Other.pivrelpreset" })) << name;
        EXPECT_EQ (fileBytes (dirs.userRoot().getChildFile ("Lead.pivrelpreset")), expected) << name;
        EXPECT_EQ (library.getCurrentPreset().name, "Lead") << name;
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
    ASSERT_TRUE (library.setCurrentPreset (rootFolderIndex (library), 0));

    const auto before = snapshot (dirs);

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
        EXPECT_EQ (state.getSize(), 424u) << "no header added";
        EXPECT_EQ (library.getCurrentPreset().name, "Keep");
    }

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
        EXPECT_EQ (presetNameProblem (c.name), juce::String (c.reason)) << c.name.quoted();

        auto state = stateBlock();
        juce::String reason;
        EXPECT_EQ (writePresetFile (library, state, c.name, rootFolderIndex (library), &reason), PresetWriteResult::unsafeName);
        EXPECT_EQ (reason, juce::String (c.reason)) << c.name.quoted();
    }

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
    const Case cases[] { { "pad", lower, upper }, { "Pad", upper, lower }, { "pad", lower, upper } };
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
    EXPECT_EQ (findFileToReplace (dirs.userRoot(), "pad.pivrelpreset"), lower);
    EXPECT_EQ (findFileToReplace (dirs.userRoot(), "Pad.pivrelpreset"), upper);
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
        ASSERT_TRUE (library.setCurrentPreset (0, 0));
        const int root = rootFolderIndex (library);

        c.breakFolders (dirs);
        const auto before = snapshot (dirs);

        auto state = stateBlock (3);
        juce::String reason;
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
        ScopedFileSizeLimit limit (100);
        ASSERT_TRUE (limit.isActive());
        result = writePresetFile (library, state, "Lead", rootFolderIndex (library), &reason);
    }

    EXPECT_EQ (result, PresetWriteResult::writeFailed);
    EXPECT_EQ (reason, "the disk refused a file that large");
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

    for (int index : { 0, 2, 99, -1 })
    {
        auto state = stateBlock();
        EXPECT_EQ (writePresetFile (library, state, "New", index), PresetWriteResult::notUserFolder) << index;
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

    writeFile (dirs.userRoot(), Bytes().text ("not a folder"));
    const auto before = snapshot (dirs);

    auto state = stateBlock();
    testing::internal::CaptureStdout();
    const auto result = writePresetFile (library, state, "Lead", rootFolderIndex (library));
    const auto output = testing::internal::GetCapturedStdout();

    EXPECT_EQ (result, PresetWriteResult::writeFailed);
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
    EXPECT_EQ (fileBytes (dirs.userRoot().getChildFile ("Lead.pivrelpreset")), old.data);
    EXPECT_EQ (fileNamesIn (dirs.userRoot(), NameOrder::caseSensitive), juce::StringArray ({ "Lead.pivrelpreset" }));
    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "Lead");

    // A directory standing where the file should go cannot be replaced either.
    dirs.userRoot().getChildFile ("Dir.pivrelpreset").createDirectory();
    auto another = stateBlock();
    EXPECT_EQ (writePresetFile (library, another, "Dir", rootFolderIndex (library)), PresetWriteResult::writeFailed);
    EXPECT_TRUE (dirs.userRoot().getChildFile ("Dir.pivrelpreset").isDirectory());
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
    ASSERT_EQ (library.getFolder (0)->name, "Mine");
    ASSERT_EQ (library.getFolder (0)->presets.getReference (0).name, "Pad");
    ASSERT_TRUE (library.setCurrentPreset (0, 0));
    const auto before = snapshot (dirs);

    auto state = stateBlock (7);
    EXPECT_EQ (writePresetFile (library, state, "Pad", 0), PresetWriteResult::notUserFolder);

    EXPECT_EQ (state.getSize(), 424u) << "no header added";
    EXPECT_EQ (snapshot (dirs), before);
    EXPECT_EQ (library.getCurrentPreset().folderIndex, 0);
    EXPECT_EQ (library.getCurrentPreset().filePath, sub.getChildFile ("03_Pad.pivrelpreset").getFullPathName());
}

TEST (PresetFileWriter, AnEmptyStateGivesAHeaderOnlyFileThatNoReaderAccepts)
{
    ScopedTemporaryDataFolders dirs;
    PresetLibrary library;
    library.rescan();

    juce::MemoryBlock empty;
    EXPECT_EQ (writePresetFile (library, empty, "Empty", rootFolderIndex (library)), PresetWriteResult::written);

    const auto file = dirs.userRoot().getChildFile ("Empty.pivrelpreset");
    EXPECT_EQ (file.getSize(), 16);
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

    const auto unwrapped = unwrapPresetData (library, file.ptr(), file.intSize());
    ASSERT_NE (unwrapped, nullptr);
    EXPECT_EQ (toVector (*unwrapped), payload.data);
    EXPECT_EQ (file.data, copyOfFile);

    const auto bare = unwrapPresetData (library, payload.ptr(), payload.intSize());
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (toVector (*bare), payload.data);

    EXPECT_EQ (unwrapPresetData (library, nullptr, 0), nullptr);
    EXPECT_EQ (unwrapPresetData (library, file.ptr(), 0), nullptr);
    EXPECT_EQ (unwrapPresetData (library, file.ptr(), -4), nullptr);
    EXPECT_EQ (unwrapPresetData (library, file.ptr(), file.intSize() - 1), nullptr);
}

TEST (PresetFileHeader, AddingTheHeaderMovesTheContentUp)
{
    juce::MemoryBlock block ("abc", 3);
    PresetFileHeader::addTo (block, 0x01000000u);

    Bytes expected;
    expected.text ("sirBqhmJ").u32 (0x01000000u).u32 (19).text ("abc");
    EXPECT_EQ (toVector (block), expected.data);
}
