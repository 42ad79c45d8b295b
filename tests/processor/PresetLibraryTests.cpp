/*
 * Checks PresetLibrary from several sides: the display-name and name-hash rules, which files count
 * as presets, and the order of a folder scan. It also checks that rescans and rereads see every
 * change on disk, how the current preset record survives them, preset loading, and stepping to
 * neighbouring presets. Each test lays out its own temporary factory and user folders through
 * LibraryFolders, writes files from distinctPreset and presetForm, and scans a fresh library.
 * expectInvariants checks that every folder and entry carries indices matching its place in the
 * lists, and runs after each step that rebuilds a listing.
 */
#include "processor/PresetLibrary.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/ProcessorInternals.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace presettest;

namespace
{
    /** Temporary per-user and shared folders with a helper to lay out preset folders in them. */
    struct LibraryFolders
    {
        // Temporary factory and user roots for the test, reached through factoryRoot and userRoot.
        ScopedTemporaryDataFolders folders;

        // Writes a headered preset file whose content is chosen by seed through distinctPreset,
        // and returns the file.
        juce::File addPreset (const juce::File& folder, const juce::String& fileName, int seed = 1) const
        {
            const auto file = folder.getChildFile (fileName);
            writeFile (file, presetFile (presetForm (distinctPreset (seed))));
            return file;
        }
    };

    juce::StringArray folderNames (const PresetLibrary& library)
    {
        juce::StringArray names;
        for (const auto& f : library.getFolders())
            names.add (f.name);
        return names;
    }

    /** The display names of a folder's presets, in order, one space between them. */
    juce::String names (const PresetLibrary& library, int folder)
    {
        return presetNames (*library.getFolder (folder)).joinIntoString (" ");
    }

    // Each folder's index must equal its place in the list. Each preset must carry its folder's
    // index, its own place, its folder's user flag, and the library-entry flag.
    void expectInvariants (const PresetLibrary& library)
    {
        for (int f = 0; f < library.getNumFolders(); ++f)
        {
            const auto folder = *library.getFolder (f);
            EXPECT_EQ (folder.index, f);

            for (int p = 0; p < folder.presets.size(); ++p)
            {
                EXPECT_EQ (folder.presets.getReference (p).folderIndex, f);
                EXPECT_EQ (folder.presets.getReference (p).presetIndex, p);
                EXPECT_EQ (folder.presets.getReference (p).isUser, folder.isUser);
                EXPECT_TRUE (folder.presets.getReference (p).isLibraryEntry);
            }
        }
    }
}

TEST (PresetLibraryNames, DisplayNamesFollowTheFileNameRule)
{
    struct Case { const char* fileName; bool keepWholeName; const char* expected; };

    // Without keepWholeName, everything up to and including the first underscore is dropped along
    // with the extension, and a name with no underscore gives "Unknown name". The prefix need not
    // be digits: "a_b_c" gives "b_c". With keepWholeName, only the extension is removed.
    const Case cases[] {
        { "03_TapeEcho.pivrelpreset",   false, "TapeEcho" },
        { "01_Basic",                   false, "Basic" },
        { "Lead.pivrelpreset",          false, "Unknown name" },
        { "Basic",                      false, "Unknown name" },
        { "My.Lead.pivrelpreset",       true,  "My.Lead" },
        { "01_My.Lead.pivrelpreset",    false, "My.Lead" },
        { "a_b_c.pivrelpreset",         false, "b_c" },
        { "_x.pivrelpreset",            false, "x" },
        { "x_",                         false, "" },
        { "x.pivrelpreset",             true,  "x" },
        { "01_y.pivrelpreset",          true,  "01_y" },
        { "** Imported **",             true,  "** Imported **" },
        { "",                           true,  "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetLibrary::displayNameFromFileName (c.fileName, c.keepWholeName), juce::String (c.expected))
            << c.fileName << " keepWholeName=" << c.keepWholeName;
}

TEST (PresetLibraryNames, NameHashIsThirtyOneTimesPlusCodePoint)
{
    // Starting from 0, each code point sets h = h * 31 + c. For "4th" that is (52 * 31 + 116) * 31
    // + 104 = 53672, computed in unsigned arithmetic and cast to int32_t.
    EXPECT_EQ (PresetLibrary::nameHash (""), 0);
    EXPECT_EQ (PresetLibrary::nameHash ("A"), 65);
    EXPECT_EQ (PresetLibrary::nameHash ("4th"), (int32_t) ((52u * 31u + 116u) * 31u + 104u));

    // Longer and non-ASCII names are compared against the test side's own nameHash.
    for (const auto* name : { "Basic", "User Presets", "missing preset", "Ünïcødé ✓" })
        EXPECT_EQ (PresetLibrary::nameHash (juce::String::fromUTF8 (name)), nameHash (juce::String::fromUTF8 (name)))
            << name;
}

TEST (PresetLibraryAcceptance, FilesAreAcceptedByTheOneRule)
{
    LibraryFolders dirs;
    PresetLibrary library;
    const auto folder = dirs.folders.userRoot();
    folder.createDirectory();

    const auto payload = presetForm (distinctPreset());

    // Overwrites bytes 12 to 15, the header's size field, low byte first.
    const auto withSizeField = [] (Bytes b, uint32_t size) { b.data[12] = (uint8_t) size; b.data[13] = (uint8_t) (size >> 8);
                                                             b.data[14] = (uint8_t) (size >> 16); b.data[15] = (uint8_t) (size >> 24); return b; };
    const auto bareBytes = [] (size_t n) { Bytes b; b.data.assign (n, 0x11); return b; };

    // A bare 424-byte payload whose first four bytes match the header's first four. Whether it is
    // accepted then rests on the size field at bytes 12 to 15.
    Bytes sirbHeadless = payload;   // a bare payload that happens to start with "sirB"
    std::memcpy (sirbHeadless.data.data(), "sirB", 4);

    // A 16-byte header with a size field of 16: the 8-byte tag, a version word and the size, with
    // nothing after them.
    Bytes header16;
    header16.text ("sirBqhmJ").u32 (0x01000000u).u32 (16);

    // One byte after the header with a size field of 17 is accepted. So the field counts the whole
    // file, header included: a written preset is 16 + 424 = 440 bytes, and 441 and 439 are refused
    // below.
    Bytes header17 = header16;
    header17.u8 (0x42);
    header17 = withSizeField (header17, 17);

    struct Case { const char* name; Bytes bytes; bool valid; };

    // Taken together, these cases give the rule. Without the header tag, only the expected 424
    // bytes pass. With it, the size field must equal the file's length and something must follow
    // the header. The version field does not matter.
    const Case cases[] {
        { "empty file",                           {},                                       false },
        { "3 bytes",                              bareBytes (3),                            false },
        { "423 bytes without header",             bareBytes (423),                          false },
        { "424 bytes without header",             payload,                                  true  },
        { "425 bytes without header",             bareBytes (425),                          false },
        { "header alone, size field 16",          header16,                                 false },
        { "17 bytes, size field 17",              header17,                                 true  },
        { "written preset file",                  presetFile (payload),                     true  },
        { "version 0",                            presetFile (payload, 0u),                 true  },
        { "size field one too large",             withSizeField (presetFile (payload), 441), false },
        { "size field one too small",             withSizeField (presetFile (payload), 439), false },
        { "headered file with a byte appended",   Bytes (presetFile (payload)).u8 (0),      false },
        { "424 bytes starting sirB, size 0",      withSizeField (sirbHeadless, 0),          false },
        { "424 bytes starting sirB, size 424",    withSizeField (sirbHeadless, 424),        true  },
    };

    int n = 0;

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("case" + juce::String (n++) + ".pivrelpreset");
        writeFile (file, c.bytes);
        // Each case is checked twice, as a file on disk and as bytes in memory, and the two
        // answers must agree.
        EXPECT_EQ (library.isValidPresetFile (file.getFullPathName()), c.valid) << c.name;
        EXPECT_EQ (library.findPresetPayload (c.bytes.ptr(), c.bytes.size()).has_value(), c.valid) << c.name;
    }

    EXPECT_FALSE (library.isValidPresetFile (folder.getChildFile ("missing.pivrelpreset").getFullPathName()));
    EXPECT_FALSE (library.isValidPresetFile (folder.getFullPathName()));

    // Where the payload lies.
    const auto file = presetFile (payload);
    // A headered file's payload starts right after its 16-byte header, and a bare one's at 0; both
    // payloads are 424 bytes.
    const auto headered = library.findPresetPayload (file.ptr(), file.size());
    ASSERT_TRUE (headered.has_value());
    EXPECT_EQ (headered->offset, 16u);
    EXPECT_EQ (headered->size, 424u);

    const auto bare = library.findPresetPayload (payload.ptr(), payload.size());
    ASSERT_TRUE (bare.has_value());
    EXPECT_EQ (bare->offset, 0u);
    EXPECT_EQ (bare->size, 424u);

    // An expected size of -1 drops the size rule for files without a header: 5 bytes now pass,
    // though 3 bytes still fail.
    library.setExpectedStateSize (-1);
    EXPECT_TRUE (library.findPresetPayload (bareBytes (5).ptr(), 5).has_value());
    EXPECT_FALSE (library.findPresetPayload (bareBytes (3).ptr(), 3).has_value());
}

TEST (PresetLibraryScan, FoldersComeInScanOrderWithUserPresetsLast)
{
    LibraryFolders dirs;
    // Folders are written out of order. The scan lists factory folders in file-name order, then
    // user sub-folders, and the root user folder last.
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("02_Two"), "01_a.pivrelpreset");
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("01_One"), "01_b.pivrelpreset");
    dirs.folders.factoryRoot().getChildFile ("Basic").createDirectory();
    dirs.addPreset (dirs.folders.userRoot().getChildFile ("01_Mine"), "05_c.pivrelpreset");
    dirs.addPreset (dirs.folders.userRoot(), "x.pivrelpreset");
    dirs.addPreset (dirs.folders.userRoot(), "01_y.pivrelpreset");

    PresetLibrary library;
    library.rescan();

    // The empty "Basic" folder is still listed, and because its name has no underscore it shows as
    // "Unknown name".
    EXPECT_EQ (folderNames (library), juce::StringArray ({ "One", "Two", "Unknown name", "Mine", "User Presets" }));
    expectInvariants (library);

    const auto factory = *library.getFolder (0);
    EXPECT_FALSE (factory.isUser);
    // path is relative: a factory folder's own name, or a path under "User Presets" for user
    // folders.
    EXPECT_EQ (factory.path, "01_One");
    EXPECT_EQ (presetNames (factory), juce::StringArray ({ "b" }));

    const auto sub = *library.getFolder (3);
    EXPECT_TRUE (sub.isUser);
    EXPECT_EQ (sub.path, "User Presets/01_Mine");
    EXPECT_EQ (presetNames (sub), juce::StringArray ({ "c" }));

    const auto root = *library.getFolder (4);
    EXPECT_TRUE (root.isUser);
    EXPECT_EQ (root.path, "User Presets");
    // Root user presets keep their whole names, so "01_y" keeps its prefix; "01_y" sorts before
    // "x", which puts x at index 1.
    EXPECT_EQ (presetNames (root), juce::StringArray ({ "01_y", "x" }));
    EXPECT_EQ (root.presets.getReference (1).filePath, dirs.folders.userRoot().getChildFile ("x.pivrelpreset").getFullPathName());

    // The browser's rescan of a sub-folder keeps whole names.
    EXPECT_TRUE (library.rescanFolder (3, false));
    EXPECT_EQ (presetNames (*library.getFolder (3)), juce::StringArray ({ "05_c" }));
}

TEST (PresetLibraryScan, UserPresetsIsListedEvenWhenItsFolderIsMissing)
{
    LibraryFolders dirs;
    ASSERT_FALSE (dirs.folders.userRoot().exists());

    PresetLibrary library;
    library.rescan();

    // With no user folder on disk, the library still lists one empty "User Presets" entry.
    // Rescanning it fails, and so do indices 1 and -1, which lie outside the list.
    ASSERT_EQ (library.getNumFolders(), 1);
    EXPECT_EQ (library.getFolder (0)->name, "User Presets");
    EXPECT_TRUE (library.getFolder (0)->isUser);
    EXPECT_TRUE (library.getFolder (0)->presets.isEmpty());
    EXPECT_FALSE (library.rescanFolder (0, false));
    EXPECT_FALSE (library.rescanFolder (1, false));
    EXPECT_FALSE (library.rescanFolder (-1, false));
}

TEST (PresetLibraryScan, ListingIgnoresCaseAndSkipsDirectoriesAndInvalidFiles)
{
    LibraryFolders dirs;
    const auto folder = dirs.folders.factoryRoot().getChildFile ("01_Basic");
    // Names sort as plain text, so 10_A comes before 2_B. The extension is matched ignoring case,
    // so 3_c counts. The text file, the directory and the 4-byte file are skipped.
    dirs.addPreset (folder, "2_B.pivrelpreset");
    dirs.addPreset (folder, "10_A.pivrelpreset");
    dirs.addPreset (folder, "3_c.PIVRELPRESET");
    dirs.addPreset (folder, "note.txt");
    folder.getChildFile ("4_Dir.pivrelpreset").createDirectory();
    writeFile (folder.getChildFile ("5_Broken.pivrelpreset"), Bytes().text ("sirB"));

    PresetLibrary library;
    library.rescan();

    ASSERT_EQ (library.getNumFolders(), 2);
    EXPECT_EQ (presetNames (*library.getFolder (0)), juce::StringArray ({ "A", "B", "c" }));
    expectInvariants (library);
}

TEST (PresetLibraryScan, ReadingAgainSeesEveryChangeOnDisk)
{
    // The root user folder starts with the presets a, b, c and two files that are not presets: x,
    // headered with a wrong size field (440 bytes, as long as a preset), and h, 100 bytes without
    // a header. Every file's times lie an hour back, and the library is told to trust what it read,
    // so that nothing but the files' stamps can tell it what changed.
    const auto hourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    const auto twoHoursAgo = hourAgo - juce::RelativeTime::hours (1);

    // A valid headered preset built from the given seed.
    const auto preset = [] (int seed) { return presetFile (presetForm (distinctPreset (seed))); };
    // A broken preset of the same length as a good one, so neither its size nor its time marks it
    // as broken; only its content does.
    const auto brokenPreset = []
    {
        auto bytes = presetFile (presetForm (distinctPreset (9)));
        bytes.data[12] = 0xb9;   // the size field says 441
        return bytes;
    };

    // Writes over a file's bytes where they lie, as an editor or "cp" does: the same file, new content.
    const auto rewriteInPlace = [] (const juce::File& file, const Bytes& bytes)
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.truncate();
        out.write (bytes.ptr(), bytes.size());
    };

    struct Change
    {
        const char* what;
        std::function<void (const juce::File& root, PresetLibrary&)> apply;
        const char* expected;   ///< the root user folder's presets afterwards
    };

    // In the cases whose time is set back, the rewritten file keeps its length and gets an older
    // stamp, yet the expected listing still changes.
    const Change changes[] {
        { "nothing", [] (const juce::File&, PresetLibrary&) {}, "a b c" },
        { "a preset rewritten in place as a shorter file",
          [&] (const juce::File& root, PresetLibrary&) { rewriteInPlace (root.getChildFile ("b.pivrelpreset"), Bytes().text ("sirB")); },
          "a c" },
        { "a preset rewritten in place as a broken one of the same size, its time set back",
          [&] (const juce::File& root, PresetLibrary&)
          {
              const auto b = root.getChildFile ("b.pivrelpreset");
              rewriteInPlace (b, brokenPreset());
              b.setLastModificationTime (twoHoursAgo);
          },
          "a c" },
        { "a broken file mended in place, the same size, its time set back",
          [&] (const juce::File& root, PresetLibrary&)
          {
              const auto x = root.getChildFile ("x.pivrelpreset");
              rewriteInPlace (x, preset (5));
              x.setLastModificationTime (twoHoursAgo);
          },
          "a b c x" },
        { "a new preset", [&] (const juce::File& root, PresetLibrary&) { writeFile (root.getChildFile ("d.pivrelpreset"), preset (6)); },
          "a b c d" },
        { "a preset removed", [] (const juce::File& root, PresetLibrary&) { root.getChildFile ("b.pivrelpreset").deleteFile(); },
          "a c" },
        { "a broken file of the same size renamed over a preset",
          [&] (const juce::File& root, PresetLibrary&)
          {
              // The renamed temp file gives c new content of a preset's length, with the same
              // hour-old stamp the others carry.
              const auto temp = root.getChildFile ("incoming.tmp");
              writeFile (temp, brokenPreset());
              temp.setLastModificationTime (hourAgo);
              ASSERT_TRUE (temp.moveFileTo (root.getChildFile ("c.pivrelpreset")));
          },
          "a b" },
        { "a preset renamed", [] (const juce::File& root, PresetLibrary&) { ASSERT_TRUE (root.getChildFile ("c.pivrelpreset").moveFileTo (root.getChildFile ("e.pivrelpreset"))); },
          "a b e" },
        { "headerless files of any length accepted from now on", [] (const juce::File&, PresetLibrary& library) { library.setExpectedStateSize (-1); },
          "a b c h" },
    };

    enum class Read { rereadFromDisk, rescanFolder, rescan };

    // Every change is checked under all three ways of reading, each on fresh folders and a fresh
    // library.
    for (const auto read : { Read::rereadFromDisk, Read::rescanFolder, Read::rescan })
    {
        for (const auto& change : changes)
        {
            const auto label = juce::String (change.what) + (read == Read::rereadFromDisk ? ", read again keeping the current preset"
                                                             : read == Read::rescanFolder ? ", its folder scanned again"
                                                                                          : ", everything scanned again");
            LibraryFolders dirs;
            const auto root = dirs.folders.userRoot();

            // Seeds are the names' character codes, so a, b and c get different content.
            for (const auto* name : { "a", "b", "c" })
                dirs.addPreset (root, juce::String (name) + ".pivrelpreset", (int) name[0]);

            writeFile (root.getChildFile ("x.pivrelpreset"), brokenPreset());
            // 19 bytes of text plus 81 bytes of 7s make h 100 bytes: too short for a preset until
            // the size rule is dropped, after which h is listed. x stays out because its size
            // field still disagrees with its length.
            writeFile (root.getChildFile ("h.pivrelpreset"), Bytes().text ("not a preset header").append (Bytes { std::vector<uint8_t> (81, 7) }));

            // Every file starts with the same stamp an hour back, so a plain rewrite afterwards
            // carries a newer one unless it is set back on purpose.
            for (const auto& file : root.findChildFiles (juce::File::findFiles, false, "*"))
                file.setLastModificationTime (hourAgo);

            PresetLibrary library;
            library.rescan();
            ASSERT_EQ (names (library, 0), "a b c") << label;
            // Making a current lets the final checks see whether the record survives each read.
            ASSERT_TRUE (library.setCurrentPreset (0, 0));
            PresetLibrary::Internals::trustEverythingRead (library);

            change.apply (root, library);

            if (read == Read::rereadFromDisk)
                library.rereadFromDisk();
            else if (read == Read::rescanFolder)
                EXPECT_TRUE (library.rescanFolder (0, false)) << label;
            else
                library.rescan();

            EXPECT_EQ (names (library, 0), change.expected) << label;
            expectInvariants (library);

            // Only the reread and the folder rescan are required to keep a as the current preset;
            // the full rescan is not checked for it.
            if (read != Read::rescan)
            {
                EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry) << label;
                EXPECT_EQ (library.getCurrentPreset().filePath, root.getChildFile ("a.pivrelpreset").getFullPathName()) << label;
            }
        }
    }
}

TEST (PresetLibraryScan, AFolderJustScannedIsNotReadAgainWhileTheOthersAre)
{
    LibraryFolders dirs;
    const auto root = dirs.folders.userRoot();
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("01_A"), "01_a1.pivrelpreset");
    dirs.addPreset (root.getChildFile ("01_Mine"), "01_m1.pivrelpreset");
    dirs.addPreset (root, "r1.pivrelpreset");
    dirs.addPreset (root, "r2.pivrelpreset");

    PresetLibrary library;
    library.rescan();
    ASSERT_EQ (folderNames (library), juce::StringArray ({ "A", "Mine", "User Presets" }));
    ASSERT_TRUE (library.setCurrentPreset (2, 1));

    // A preset saved into the root user folder, which is then scanned again, while another
    // instance added a sub-folder (so the root moves one place down) and a preset to "Mine".
    dirs.addPreset (root, "r0.pivrelpreset");
    // The root folder is rescanned right after r0 is added, so its listing already holds r0 r1 r2
    // when the other changes land.
    ASSERT_TRUE (library.rescanFolder (2, false));
    dirs.addPreset (root.getChildFile ("00_New"), "01_n1.pivrelpreset");
    dirs.addPreset (root.getChildFile ("01_Mine"), "02_m2.pivrelpreset");

    const auto listingsBefore = AppFolders::getNumListingsMade();
    // rereadFromDisk(2) keeps folder 2's listing as it stands and reads the others. The new 00_New
    // sub-folder sorts before Mine, so the root moves to index 3. The current preset follows it to
    // (3, 2), which is still r2.
    library.rereadFromDisk (2);
    const auto listingsTakingTheRootAsItIs = AppFolders::getNumListingsMade() - listingsBefore;

    EXPECT_EQ (folderNames (library).joinIntoString (", "), "A, New, Mine, User Presets");
    EXPECT_EQ (names (library, 2), "m1 m2");
    EXPECT_EQ (names (library, 3), "r0 r1 r2");
    expectInvariants (library);

    const auto current = library.getCurrentPreset();
    EXPECT_TRUE (current.isLibraryEntry);
    EXPECT_EQ (current.folderIndex, 3);
    EXPECT_EQ (current.presetIndex, 2);
    EXPECT_EQ (current.filePath, root.getChildFile ("r2.pivrelpreset").getFullPathName());

    // Read all again, it lists the root user folder too: one listing more.
    const auto before = AppFolders::getNumListingsMade();
    library.rereadFromDisk();
    // A plain reread lists the root folder as well, which costs exactly one listing more than the
    // call above.
    EXPECT_EQ (AppFolders::getNumListingsMade() - before, listingsTakingTheRootAsItIs + 1);
    EXPECT_EQ (names (library, 3), "r0 r1 r2");
}

TEST (PresetLibrarySelection, ByNameIsExactAndSearchesEveryFolderOfThatName)
{
    LibraryFolders dirs;
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("01_Basic"), "01_1st.pivrelpreset");
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("02_Basic"), "03_4th.pivrelpreset");

    PresetLibrary library;
    library.rescan();

    // Folder and preset names must both match exactly. The first "Basic" folder has no "4th", so
    // the search goes on to the second, at index 1.
    EXPECT_TRUE (library.selectPresetByName ("Basic", "4th"));
    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().folderIndex, 1);
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 0);
    EXPECT_EQ (library.getCurrentPreset().name, "4th");

    // Case counts, so "basic" misses. On a miss the record drops the library-entry flag and takes
    // the asked-for preset name, while keeping its folder index.
    EXPECT_FALSE (library.selectPresetByName ("basic", "1st"));
    EXPECT_FALSE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "1st");
    EXPECT_EQ (library.getCurrentPreset().folderIndex, 1) << "the other fields stay";

    EXPECT_FALSE (library.selectPresetByName ("Basic", "4TH"));
}

TEST (PresetLibrarySelection, SetCurrentPresetRefusesEveryIndexOutsideTheLists)
{
    LibraryFolders dirs;
    dirs.addPreset (dirs.folders.userRoot(), "a.pivrelpreset");
    dirs.addPreset (dirs.folders.userRoot(), "b.pivrelpreset");

    PresetLibrary library;
    library.rescan();

    ASSERT_TRUE (library.setCurrentPreset (0, 1));
    EXPECT_EQ (library.getCurrentPreset().name, "b");

    // Each pair lies outside the lists: a negative index, one past the two presets, or a folder
    // that does not exist. Every refusal must leave the record on b.
    const std::pair<int, int> refused[] { { 0, -1 }, { 0, 2 }, { -1, 0 }, { 1, 0 }, { -1, -1 } };

    for (auto [f, p] : refused)
    {
        EXPECT_FALSE (library.setCurrentPreset (f, p)) << f << "," << p;
        EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
        EXPECT_EQ (library.getCurrentPreset().name, "b");
        EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);
    }
}

TEST (PresetLibrarySelection, RescanningAFolderKeepsTheCurrentPreset)
{
    LibraryFolders dirs;
    const auto folder = dirs.folders.factoryRoot().getChildFile ("01_Basic");
    const auto bFile = dirs.addPreset (folder, "5_B.pivrelpreset");

    PresetLibrary library;
    library.rescan();
    ASSERT_TRUE (library.setCurrentPreset (0, 0));

    dirs.addPreset (folder, "1_A.pivrelpreset");
    // 1_A sorts before 5_B, so after the rescan B's index moves from 0 to 1.
    EXPECT_TRUE (library.rescanFolder (0, false));
    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "B");
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1) << "index refreshed";

    bFile.deleteFile();
    // With B's file gone, the folder lists only A. The current record keeps B's old fields and its
    // library-entry flag until the full rescan below, which turns it into "missing preset".
    EXPECT_TRUE (library.rescanFolder (0, false));
    EXPECT_EQ (presetNames (*library.getFolder (0)), juce::StringArray ({ "A" }));
    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "B") << "a deleted current preset keeps its old fields";
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);

    library.rescan();
    EXPECT_FALSE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "missing preset");
}

TEST (PresetLibrarySelection, RescanningKeepsTheCurrentPresetsOwnFileAmongOthersOfItsName)
{
    // Three files listed as "Pad" in the root user folder, each current in turn.
    LibraryFolders dirs;
    const auto root = dirs.folders.userRoot();
    // Three files whose names differ only in the case of the extension, all shown as "Pad".
    const juce::StringArray fileNames { "Pad.PIVRELPRESET", "Pad.pivrelpreset", "Pad.PivrelPreset" };

    for (const auto& name : fileNames)
        dirs.addPreset (root, name);

    PresetLibrary library;
    library.rescan();
    const int folder = library.getNumFolders() - 1;
    ASSERT_EQ (names (library, folder), "Pad Pad Pad");

    for (const auto& name : fileNames)
    {
        const auto own = root.getChildFile (name).getFullPathName();
        const auto listed = library.getFolders()[folder].presets;
        int index = -1;

        for (const auto& entry : listed)
            if (entry.filePath == own)
                index = entry.presetIndex;

        ASSERT_TRUE (library.setCurrentPreset (folder, index)) << name;

        // Another of the name replaced, as a save of it does, and the folder read again.
        const auto other = root.getChildFile (fileNames[(fileNames.indexOf (name) + 1) % fileNames.size()]);
        dirs.addPreset (root, "replacement", 9);
        ASSERT_EQ (std::rename (root.getChildFile ("replacement").getFullPathName().toRawUTF8(), other.getFullPathName().toRawUTF8()), 0);
        ASSERT_TRUE (library.rescanFolder (folder, false));

        EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry) << name;
        EXPECT_EQ (library.getCurrentPreset().filePath, own) << name;
        const auto relisted = library.getFolders()[folder].presets;
        // Even among three entries of the same name, the refreshed index must point at the current
        // preset's own file.
        EXPECT_EQ (relisted[library.getCurrentPreset().presetIndex].filePath, own) << name;
        expectInvariants (library);
    }

    // With its file gone, the last of its name in the listing takes its place.
    ASSERT_EQ (library.getCurrentPreset().filePath, root.getChildFile ("Pad.PivrelPreset").getFullPathName());
    ASSERT_TRUE (root.getChildFile ("Pad.PivrelPreset").deleteFile());
    // Once its file is deleted, the rescan moves the record to the last remaining "Pad" in the
    // listing.
    ASSERT_TRUE (library.rescanFolder (folder, false));
    EXPECT_EQ (library.getCurrentPreset().filePath, root.getChildFile ("Pad.pivrelpreset").getFullPathName());
}

TEST (PresetLibrarySelection, NameHashesFindTheFirstMatchingPairAndClearTheFlagOtherwise)
{
    LibraryFolders dirs;
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("01_Basic"), "01_1st.pivrelpreset");
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("02_Basic"), "03_4th.pivrelpreset");

    PresetLibrary library;
    library.rescan();

    // Hashes are matched the same way as names, first folder first. The first "Basic" has no
    // "4th", so the match lies in the second.
    library.selectPresetByNameHashes (nameHash ("Basic"), nameHash ("4th"));
    EXPECT_TRUE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().folderIndex, 1) << "the second folder of the name holds the match";

    int folderHash = 0, presetHash = 0;
    // A library entry gives true and the hashes of its folder's name and its own name.
    ASSERT_TRUE (library.getCurrentNameHashes (folderHash, presetHash));
    EXPECT_EQ (folderHash, nameHash ("Basic"));
    EXPECT_EQ (presetHash, nameHash ("4th"));

    PresetLibrary::Internals::current (library).folderIndex = 7;
    ASSERT_TRUE (library.getCurrentNameHashes (folderHash, presetHash));
    EXPECT_EQ (folderHash, 0) << "a folder index outside the list stores the empty name's hash";

    // A miss clears the flag but keeps the name. With the flag clear, getCurrentNameHashes returns
    // false and leaves its outputs untouched.
    library.selectPresetByNameHashes (nameHash ("Basic"), nameHash ("5th"));
    EXPECT_FALSE (library.getCurrentPreset().isLibraryEntry);
    EXPECT_EQ (library.getCurrentPreset().name, "4th") << "the rest of the record stays";

    folderHash = presetHash = 123;
    EXPECT_FALSE (library.getCurrentNameHashes (folderHash, presetHash));
    EXPECT_EQ (folderHash, 123);
}

TEST (PresetLibraryLoading, LoadsWholeFilesAndNothingElse)
{
    LibraryFolders dirs;
    const auto file = dirs.addPreset (dirs.folders.userRoot(), "a.pivrelpreset", 3);
    dirs.addPreset (dirs.folders.userRoot(), "b.pivrelpreset");

    PresetLibrary library;
    library.rescan();

    const auto data = library.loadPresetData (0, 0);
    ASSERT_NE (data, nullptr);
    // The loaded block holds the whole file, header included, byte for byte.
    EXPECT_EQ (toVector (*data), fileBytes (file));

    // Indices outside the lists give null.
    EXPECT_EQ (library.loadPresetData (0, 2), nullptr);
    EXPECT_EQ (library.loadPresetData (0, -1), nullptr);
    EXPECT_EQ (library.loadPresetData (1, 0), nullptr);

    dirs.folders.userRoot().getChildFile ("b.pivrelpreset").deleteFile();
    // An entry whose file was deleted after the scan, or later replaced by a directory, also gives
    // null.
    EXPECT_EQ (library.loadPresetData (0, 1), nullptr);

    dirs.folders.userRoot().getChildFile ("b.pivrelpreset").createDirectory();
    EXPECT_EQ (library.loadPresetData (0, 1), nullptr);
}

TEST (PresetLibrarySelection, HasNextPresetStopsAtTheEndOfTheWalk)
{
    LibraryFolders dirs;
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("01_One"), "1_a.pivrelpreset");
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("01_One"), "2_b.pivrelpreset");
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("02_Two"), "1_c.pivrelpreset");

    PresetLibrary library;
    library.rescan();   // folders: One (a, b), Two (c), User Presets (empty)

    // A fresh library's current preset is not a library entry, so there is no next preset.
    EXPECT_FALSE (library.hasNextPreset()) << "not a library entry";

    struct Case { int folder, preset; bool expected; const char* why; };
    const Case emptyRoot[] {
        { 0, 0, true,  "inside a folder" },
        { 0, 1, true,  "the next folder follows" },
        { 1, 0, false, "an empty root user folder ends the walk" },
    };

    for (const auto& c : emptyRoot)
    {
        ASSERT_TRUE (library.setCurrentPreset (c.folder, c.preset));
        EXPECT_EQ (library.hasNextPreset(), c.expected) << c.why;
    }

    dirs.addPreset (dirs.folders.userRoot(), "u1.pivrelpreset");
    dirs.addPreset (dirs.folders.userRoot(), "u2.pivrelpreset");
    library.rescan();

    const Case filledRoot[] {
        { 1, 0, true,  "the root user folder has presets" },
        { 2, 0, true,  "inside the last folder" },
        { 2, 1, false, "the last preset of all" },
    };

    for (const auto& c : filledRoot)
    {
        ASSERT_TRUE (library.setCurrentPreset (c.folder, c.preset));
        EXPECT_EQ (library.hasNextPreset(), c.expected) << c.why;
    }
}

TEST (PresetLibrarySelection, NeighboursPassOverEmptyFoldersInBothDirections)
{
    LibraryFolders dirs;
    dirs.folders.factoryRoot().getChildFile ("01_Empty").createDirectory();
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("02_One"), "1_a.pivrelpreset");
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("02_One"), "2_b.pivrelpreset");
    dirs.folders.factoryRoot().getChildFile ("03_Hollow").createDirectory();
    dirs.addPreset (dirs.folders.factoryRoot().getChildFile ("04_Two"), "1_c.pivrelpreset");
    dirs.addPreset (dirs.folders.userRoot(), "u.pivrelpreset");

    PresetLibrary library;
    library.rescan();   // folders: Empty, One (a, b), Hollow, Two (c), User Presets (u)
    ASSERT_EQ (folderNames (library), juce::StringArray ({ "Empty", "One", "Hollow", "Two", "User Presets" }));

    struct Case { int folder, preset, direction; bool found; int toFolder, toPreset; const char* why; };
    // Neighbours skip empty folders in both directions. When nothing is found, the outputs are
    // left as they were.
    const Case cases[] {
        { 1, 0,  1, true,  1, 1, "inside a folder" },
        { 1, 1,  1, true,  3, 0, "over the empty folder between" },
        { 3, 0, -1, true,  1, 1, "back over it to the last preset" },
        { 3, 0,  1, true,  4, 0, "into the root user folder" },
        { 4, 0,  1, false, 0, 0, "the last preset of all" },
        { 1, 0, -1, false, 0, 0, "only an empty folder before the first preset" },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (library.setCurrentPreset (c.folder, c.preset)) << c.why;
        int folder = -7, preset = -7;
        EXPECT_EQ (library.findNeighbourPreset (c.direction, folder, preset), c.found) << c.why;

        if (c.found)
        {
            EXPECT_EQ (folder, c.toFolder) << c.why;
            EXPECT_EQ (preset, c.toPreset) << c.why;
        }
        else
        {
            EXPECT_EQ (folder, -7) << "left alone: " << c.why;
        }

        if (c.direction > 0)
        {
            // Going forward, hasNextPreset must agree with findNeighbourPreset.
            EXPECT_EQ (library.hasNextPreset(), c.found) << c.why;
        }
    }

    // Once detached from the library, the current preset has no neighbour in either direction.
    library.detachCurrentPreset ("Elsewhere");
    int folder = 0, preset = 0;
    EXPECT_FALSE (library.findNeighbourPreset (1, folder, preset));
    EXPECT_FALSE (library.findNeighbourPreset (-1, folder, preset));
}

TEST (PresetLibraryFolders, OnlyFilesDirectlyInTheUserRootLieInIt)
{
    LibraryFolders dirs;
    PresetLibrary library;

    // isInUserRootFolder is true only for an absolute path whose parent is the user root itself.
    // Sub-folders, factory folders, relative paths and the empty path all give false.
    EXPECT_EQ (library.userRootFolder(), dirs.folders.userRoot());
    EXPECT_TRUE (library.isInUserRootFolder (dirs.folders.userRoot().getChildFile ("a.pivrelpreset").getFullPathName()));
    EXPECT_FALSE (library.isInUserRootFolder (dirs.folders.userRoot().getChildFile ("01_Sub/a.pivrelpreset").getFullPathName()));
    EXPECT_FALSE (library.isInUserRootFolder (dirs.folders.factoryRoot().getChildFile ("01_A/a.pivrelpreset").getFullPathName()));
    EXPECT_FALSE (library.isInUserRootFolder ("a.pivrelpreset")) << "a relative path";
    EXPECT_FALSE (library.isInUserRootFolder ({}));
}
