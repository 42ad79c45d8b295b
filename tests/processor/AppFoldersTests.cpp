/*
 * Tests for the per-user and shared data folders, whole-file loading, sorted directory listings
 * and the compressed global settings file. Each test first builds a ScopedTemporaryDataFolders,
 * and some also build a ScopedEnvironment, so the folders the code computes land in scratch
 * directories. The folder tests check how AppFolders turns XDG_DATA_HOME, XDG_DATA_DIRS and HOME
 * into paths. The listing tests check that the order ignores case, that names equal except for
 * case come out in a fixed order, and that links count as what they lead to. The settings tests
 * check the on-disk format and how several objects in one process share one record.
 */
#include "processor/AppFolders.h"
#include "processor/BVGlobalSettings.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>
#include <unistd.h>

TEST (AppFolders, PerUserFolderIsCreatedBelowXdgDataHome)
{
    // The user data home of this scratch set is where the per-user folder is expected to appear,
    // below a maker folder and then the product name.
    ScopedTemporaryDataFolders dirs;
    const auto expected = dirs.userDataHome().getChildFile ("Brisvalde/Pivrel");
    ASSERT_FALSE (expected.exists());

    // Building the object is enough to create the per-user folder. The assertion above shows it
    // did not exist before.
    AppFolders folders ("Pivrel");

    EXPECT_EQ (folders.userDataFolder, expected);
    EXPECT_TRUE (expected.isDirectory());
    EXPECT_EQ (folders.productName, "Pivrel");
    EXPECT_FALSE (dirs.sharedDataBase().getChildFile ("Brisvalde").exists()) << "the shared folder is never created";
}

TEST (AppFolders, SharedBaseIsTheFirstDataDirHoldingTheMakerFolder)
{
    ScopedTemporaryDataFolders dirs;
    ScopedEnvironment env;

    // These three are candidate XDG_DATA_DIRS entries. a has no maker folder, b has maker and
    // product folders, and c has only the maker folder.
    const auto a = dirs.sharedDataBase().getChildFile ("a");
    const auto b = dirs.sharedDataBase().getChildFile ("b");
    const auto c = dirs.sharedDataBase().getChildFile ("c");
    a.createDirectory();
    b.getChildFile ("Brisvalde/Pivrel").createDirectory();
    c.getChildFile ("Brisvalde").createDirectory();

    struct Case { juce::String dataDirs; juce::File expected; const char* why; };

    // The entries are separated by colons and scanned in order. For example, with a:b:c, a is
    // passed over because it has no maker folder, so b is chosen and the product name is appended.
    const Case cases[] {
        { a.getFullPathName() + ":" + b.getFullPathName() + ":" + c.getFullPathName(),
          b.getChildFile ("Brisvalde/Pivrel"), "first entry with a maker folder; product appended" },
        { a.getFullPathName() + ":" + c.getFullPathName(),
          c.getChildFile ("Brisvalde/Pivrel"), "product appended even when it does not exist" },
        { a.getFullPathName(),
          a.getChildFile ("Brisvalde"), "no maker folder anywhere: the first entry, nothing appended" },
        { "relative/dir:" + b.getFullPathName(),
          b.getChildFile ("Brisvalde/Pivrel"), "relative entries are skipped" },
    };

    for (const auto& testCase : cases)
    {
        env.set ("XDG_DATA_DIRS", testCase.dataDirs);
        AppFolders folders ("Pivrel");
        EXPECT_EQ (folders.sharedDataFolder, testCase.expected) << testCase.why;
    }

    // With XDG_DATA_DIRS unset, the shared base must fall back to one of the two standard system
    // data roots.
    env.unset ("XDG_DATA_DIRS");
    AppFolders defaults ("Pivrel");
    EXPECT_TRUE (defaults.sharedDataFolder.isAChildOf (juce::File ("/usr/local/share"))
                 || defaults.sharedDataFolder.isAChildOf (juce::File ("/usr/share")))
        << defaults.sharedDataFolder.getFullPathName();
}

TEST (AppFolders, PerUserFolderFallsBackToLocalShareInHome)
{
    ScopedTemporaryDataFolders dirs;
    ScopedEnvironment env;
    const auto home = dirs.userDataHome().getChildFile ("home");
    home.createDirectory();
    env.set ("HOME", home.getFullPathName());

    // An empty value and a relative value are both rejected. Each falls back to .local/share below
    // HOME, and the folder is still created.
    for (const juce::String value : { "", "relative/path" })
    {
        env.set ("XDG_DATA_HOME", value);
        AppFolders folders ("Pivrel");
        EXPECT_EQ (folders.userDataFolder, home.getChildFile (".local/share/Brisvalde/Pivrel")) << value;
        EXPECT_TRUE (folders.userDataFolder.isDirectory());
    }
}

TEST (AppFolders, LoadFileReadsWholeFilesRelativeToTheUserFolder)
{
    ScopedTemporaryDataFolders dirs;
    AppFolders folders ("Pivrel");

    presettest::Bytes bytes;
    // The cast wraps, so the 1000 bytes hold 0 to 255 over and over. The expected size below
    // therefore stays 1000.
    for (int i = 0; i < 1000; ++i)
        bytes.u8 ((uint8_t) i);

    presettest::writeFile (folders.userDataFolder.getChildFile ("sub/data.bin"), bytes);

    // A relative path is resolved against the per-user folder.
    const auto relative = folders.loadFile ("sub/data.bin");
    ASSERT_NE (relative, nullptr);
    EXPECT_EQ (presettest::toVector (*relative), bytes.data);

    // An absolute path is used as it stands, and here it reaches the same file.
    const auto absolute = folders.loadFile (folders.userDataFolder.getChildFile ("sub/data.bin").getFullPathName());
    ASSERT_NE (absolute, nullptr);
    EXPECT_EQ (absolute->getSize(), 1000u);

    // A missing file, a directory and an empty name all give a null pointer rather than an empty
    // block.
    EXPECT_EQ (folders.loadFile ("sub/missing.bin"), nullptr);
    EXPECT_EQ (folders.loadFile ("sub"), nullptr);
    EXPECT_EQ (folders.loadFile (""), nullptr);

    // An empty file that exists is not the same as a failure: it loads as a non-null block of size
    // zero.
    presettest::writeFile (folders.userDataFolder.getChildFile ("empty.bin"), {});
    const auto empty = folders.loadFile ("empty.bin");
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->getSize(), 0u);
}

TEST (AppFolders, SortedListingIgnoresCaseAndKeepsHiddenEntries)
{
    ScopedTemporaryDataFolders dirs;
    const auto dir = dirs.userDataHome().getChildFile ("listing");

    // These mix case, a hidden name, numeric prefixes and one name that does not match the
    // pattern.
    for (const auto* name : { "b.pivrelpreset", "A.PivrelPreset", ".hidden.pivrelpreset", "10_x.pivrelpreset",
                              "2_y.pivrelpreset", "other.txt" })
        presettest::writeFile (dir.getChildFile (name), presettest::Bytes().u8 (1));

    // A directory whose name matches the file pattern must still be left out of a files-only
    // listing.
    dir.getChildFile ("sub.pivrelpreset").createDirectory();
    dir.getChildFile ("Zdir").createDirectory();

    juce::StringArray names;
    for (const auto& f : AppFolders::findSortedChildFiles (dir, juce::File::findFiles, "*.pivrelpreset"))
        names.add (f.getFileName());

    // The order is plain text order that ignores case, not numeric order. "10_x" comes before
    // "2_y", hidden names are kept, and "other.txt" and the directories are filtered out.
    EXPECT_EQ (names, juce::StringArray ({ ".hidden.pivrelpreset", "10_x.pivrelpreset", "2_y.pivrelpreset",
                                           "A.PivrelPreset", "b.pivrelpreset" }));

    juce::StringArray dirsFound;
    for (const auto& f : AppFolders::findSortedChildFiles (dir, juce::File::findDirectories, "*"))
        dirsFound.add (f.getFileName());

    EXPECT_EQ (dirsFound, juce::StringArray ({ "sub.pivrelpreset", "Zdir" }));
    // Listing a folder that does not exist gives an empty result, not an error.
    EXPECT_TRUE (AppFolders::findSortedChildFiles (dir.getChildFile ("none"), juce::File::findFiles, "*").isEmpty());
}

TEST (AppFolders, NamesDifferingOnlyInCaseComeInTheOrderOfTheirExactNamesWhateverTheDirectorysOrder)
{
    // Made in every order, then one of them replaced by a rename as a save does (which moves it in
    // the directory's own order on some file systems): the listings stay the same.
    std::vector<juce::String> made { "pad.pivrelpreset", "Pad.pivrelpreset", "PAD.pivrelpreset", "Pad.PIVRELPRESET" };
    // The expected order among names that are equal when case is ignored follows the exact byte
    // order of the names, where uppercase comes first. So "PAD" comes before "Pad", and
    // "Pad.PIVRELPRESET" comes before "Pad.pivrelpreset".
    const juce::String files = "PAD.pivrelpreset Pad.PIVRELPRESET Pad.pivrelpreset pad.pivrelpreset";
    const juce::String folders = "MINE Mine mine";
    // Sorting first lets std::next_permutation walk all 24 creation orders of the four names
    // before it returns false.
    std::sort (made.begin(), made.end());
    ScopedTemporaryDataFolders dirs;
    int round = 0;

    do
    {
        // Each round uses a new directory, so files left from earlier rounds never mix in.
        const auto dir = dirs.userDataHome().getChildFile ("listing" + juce::String (++round));

        for (const auto& name : made)
            presettest::writeFile (dir.getChildFile (name), presettest::Bytes().u8 (1));

        const char* folderNames[] { "mine", "MINE", "Mine" };

        // The creation order of the folders rotates with the round, so each folder is made first
        // in some rounds.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (dir.getChildFile (folderNames[(round + i) % 3]).createDirectory().wasOk());

        // Which file is replaced also changes with the round. Renaming a new file over it imitates
        // a save.
        const auto replaced = dir.getChildFile (made[(size_t) round % made.size()]);
        presettest::writeFile (dir.getChildFile ("new"), presettest::Bytes().u8 (2));
        ASSERT_EQ (std::rename (dir.getChildFile ("new").getFullPathName().toRawUTF8(), replaced.getFullPathName().toRawUTF8()), 0);

        juce::StringArray listed, stamped;

        for (const auto& f : AppFolders::findSortedChildFiles (dir, juce::File::findFiles, "*.pivrelpreset"))
            listed.add (f.getFileName());

        for (const auto& f : AppFolders::findSortedChildFilesWithStamps (dir, "*.pivrelpreset"))
            stamped.add (f.name);

        // The label records the creation order for this round, so a failure message shows which
        // order broke the listing.
        const auto label = juce::StringArray (made.data(), (int) made.size()).joinIntoString (" ");
        EXPECT_EQ (listed.joinIntoString (" "), files) << label;
        EXPECT_EQ (stamped.joinIntoString (" "), files) << label;
        EXPECT_EQ (AppFolders::findSortedChildNames (dir, juce::File::findDirectories, "*").joinIntoString (" "), folders) << label;
        // In a mixed listing, folders and files share one order that ignores case. The "mine"
        // folders sort ahead of the "pad" files because m comes before p.
        EXPECT_EQ (AppFolders::findSortedChildNames (dir, juce::File::findFilesAndDirectories, "*").joinIntoString (" "),
                   "MINE Mine mine " + files) << label;

        // The lookup of one name finds the first of them in that order.
        EXPECT_EQ (AppFolders::findFirstChildNamedIgnoringCase (dir, "pAd.PivrelPreset"), "PAD.pivrelpreset") << label;
        // Folders are matched in the same way as files: the first in exact-name order wins.
        EXPECT_EQ (AppFolders::findFirstChildNamedIgnoringCase (dir, "mINE"), "MINE") << label;
    }
    while (std::next_permutation (made.begin(), made.end()));
}

TEST (AppFolders, ListingsCountLinksAsWhatTheyLeadToAndStampEachFile)
{
    ScopedTemporaryDataFolders dirs;
    const auto dir = dirs.userDataHome().getChildFile ("links");
    presettest::writeFile (dir.getChildFile ("b_file"), presettest::Bytes().u8 (1).u8 (2));
    dir.getChildFile ("d_dir").createDirectory();
    // A name made only of dots is written to the folder, and the lookups below check that it is
    // never reported.
    presettest::writeFile (dir.getChildFile ("..."), presettest::Bytes().u8 (1));   // only dots: never a child

    // The link targets are relative, so they resolve inside dir. The target "missing" does not
    // exist, so A_to_nowhere is a dangling link.
    for (const auto& [link, target] : { std::pair { "C_to_file", "b_file" }, { "e_to_dir", "d_dir" }, { "A_to_nowhere", "missing" } })
        ASSERT_EQ (::symlink (target, dir.getChildFile (link).getFullPathName().toRawUTF8()), 0);

    struct Case { int kind; const char* names; };
    // The dangling link is counted among the files, and the link to a directory among the
    // directories. In both cases the order ignores case, so "A_to_nowhere" leads and "C_to_file"
    // follows "b_file".
    const Case cases[] {
        { juce::File::findFiles, "A_to_nowhere b_file C_to_file" },
        { juce::File::findDirectories, "d_dir e_to_dir" },
        { juce::File::findFilesAndDirectories, "A_to_nowhere b_file C_to_file d_dir e_to_dir" },
    };

    for (const auto& c : cases)
    {
        juce::StringArray fileNames;

        for (const auto& f : AppFolders::findSortedChildFiles (dir, c.kind, "*"))
        {
            // A link is reported at its own path in dir, not at the path of its target.
            EXPECT_EQ (f.getParentDirectory(), dir);
            fileNames.add (f.getFileName());
        }

        EXPECT_EQ (fileNames.joinIntoString (" "), c.names) << c.kind;
        EXPECT_EQ (AppFolders::findSortedChildNames (dir, c.kind, "*").joinIntoString (" "), c.names) << c.kind;
    }

    // One name looked up ignoring case, files and folders alike.
    struct Lookup { const char* name; const char* found; };
    // A name that is not found, including the name made only of dots, gives an empty string.
    const Lookup lookups[] { { "B_FILE", "b_file" }, { "c_TO_file", "C_to_file" }, { "D_DIR", "d_dir" },
                             { "a_to_nowhere", "A_to_nowhere" }, { "missing", "" }, { "...", "" } };

    for (const auto& l : lookups)
        EXPECT_EQ (AppFolders::findFirstChildNamedIgnoringCase (dir, l.name), juce::String (l.found)) << l.name;

    // The stamped listing finds the same files; a link that leads nowhere has no stamp, and a link
    // has the stamp of what it leads to.
    const auto stamped = [&]
    {
        std::map<juce::String, AppFolders::StampedFile> byName;
        juce::StringArray order;

        for (const auto& f : AppFolders::findSortedChildFilesWithStamps (dir, "*"))
        {
            order.add (f.name);
            byName[f.name] = f;
        }

        // The stamped listing holds files only, so the link to a directory and the directory
        // itself are absent.
        EXPECT_EQ (order.joinIntoString (" "), "A_to_nowhere b_file C_to_file");
        return byName;
    };

    auto before = stamped();
    EXPECT_FALSE (before["A_to_nowhere"].hasStamp);
    ASSERT_TRUE (before["b_file"].hasStamp && before["C_to_file"].hasStamp);
    // The link and its target report one stamp, so the stamp is taken from what the link leads to.
    EXPECT_EQ (before["b_file"].stamp, before["C_to_file"].stamp);
    // The stamp records the target's size in bytes: two here.
    EXPECT_EQ (before["b_file"].stamp.size, 2);
    EXPECT_EQ (stamped()["b_file"].stamp, before["b_file"].stamp) << "nothing changed";

    // A write in place of another size, or of the same size with another time set, gives another stamp.
    const auto file = dir.getChildFile ("b_file");
    const auto writeInPlace = [&] (const char* bytes, size_t size)
    {
        // Writing through a stream on the same file keeps its inode. This separates a write in
        // place from a rename.
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        out.write (bytes, size);
    };

    writeInPlace ("xyz", 3);
    const auto grown = stamped()["C_to_file"].stamp;
    EXPECT_NE (grown, before["b_file"].stamp);
    // The content was replaced but the inode is the same, so the stamp changed because of the
    // size, which went from 2 to 3 bytes.
    EXPECT_EQ (grown.inode, before["b_file"].stamp.inode);

    writeInPlace ("abc", 3);
    // The same size as before, but a modification time set an hour back, must still give a stamp
    // that differs from the one after the first write.
    file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));
    EXPECT_NE (stamped()["b_file"].stamp, grown);
}

TEST (GlobalSettings, ZoomRoundTripsThroughTheCompressedSettingsFile)
{
    ScopedTemporaryDataFolders dirs;
    // The settings file sits in the per-user folder and is named after the product with a
    // .settings extension.
    const auto file = dirs.userDataHome().getChildFile ("Brisvalde/Pivrel/Pivrel.settings");

    {
        // The object is scoped in its own block, so its destructor runs before the file is
        // checked.
        BVGlobalSettings settings ("Pivrel");
        EXPECT_EQ (settings.getFile(), file);
        EXPECT_EQ (settings.getValue ("Zoom", "100"), "100");
        settings.setValue ("Zoom", "150");
        EXPECT_FALSE (file.exists()) << "saved later, not at once";
    }

    ASSERT_TRUE (file.existsAsFile()) << "pending changes are saved when the settings close";

    // The framework's compressed binary form: "CPRP", then a gzip stream of the count and the
    // key and value as zero-terminated UTF-8 texts.
    juce::FileInputStream in (file);
    ASSERT_TRUE (in.openedOk());
    // makeInt packs the four characters into one int in the stream's byte order, so this compares
    // the whole four-byte header at once.
    EXPECT_EQ (in.readInt(), (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));

    juce::GZIPDecompressorInputStream unzipped (in);
    // One key was set, so the count stored before the strings is 1.
    EXPECT_EQ (unzipped.readInt(), 1);
    EXPECT_EQ (unzipped.readString(), "Zoom");
    EXPECT_EQ (unzipped.readString(), "150");

    BVGlobalSettings reopened ("Pivrel");
    EXPECT_EQ (reopened.getValue ("Zoom", "100"), "150");
    // A key that differs only in case counts as unset and returns the default.
    EXPECT_EQ (reopened.getValue ("zoom", "none"), "none") << "key names keep their case";
}

TEST (GlobalSettings, ObjectsOfOneProcessShareOneRecordOfTheFileUntilTheLastCloses)
{
    ScopedTemporaryDataFolders dirs;
    const auto file = dirs.userDataHome().getChildFile ("Brisvalde/Pivrel/Pivrel.settings");

    // What the file holds on disk, as another process would read it.
    const auto onDisk = [&file]
    {
        // A separate PropertiesFile built with the same options reads what is currently saved on
        // disk, apart from the shared in-process record.
        return juce::PropertiesFile (file, BVGlobalSettings::fileOptions()).getValue ("Zoom", "none");
    };

    {
        auto first = std::make_unique<BVGlobalSettings> ("Pivrel");
        BVGlobalSettings second ("Pivrel");

        first->setValue ("Zoom", "125");
        // Both objects read one shared record, so a change made through one is seen through the
        // other before anything is saved.
        EXPECT_EQ (second.getValue ("Zoom", "100"), "125") << "seen at once, before any save";

        second.setValue ("Zoom", "150");
        ASSERT_TRUE (second.save());
        EXPECT_EQ (first->getValue ("Zoom", "100"), "150");

        // Destroying the first object while the second is still open must not write its older
        // value of 125 over the saved 150.
        first.reset();
        EXPECT_EQ (onDisk(), "150") << "the first one closing writes back nothing older";
        EXPECT_EQ (second.getValue ("Zoom", "100"), "150");
    }

    // Once the last one has closed, the next one reads the file anew.
    {
        // Once every object has closed, another writer changes the file. The next object must read
        // 175 rather than a value kept in memory.
        juce::PropertiesFile elsewhere (file, BVGlobalSettings::fileOptions());
        elsewhere.setValue ("Zoom", "175");
        ASSERT_TRUE (elsewhere.save());
    }

    BVGlobalSettings reopened ("Pivrel");
    EXPECT_EQ (reopened.getValue ("Zoom", "100"), "175");
}
