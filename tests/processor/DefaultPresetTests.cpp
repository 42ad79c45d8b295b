/*
 * Checks the state a newly constructed PivrelAudioProcessor takes from the default preset file,
 * with each test working inside temporary data folders. A readable file, with or without its
 * header, is applied as the library preset "4th" in a folder. A file with a bad size field, or no
 * folders at all, gives the built-in state. Some loaded fields are not taken as written: Freeze is
 * cleared and Mix comes back as 0.5.
 */
#include "processor/PivrelAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <memory>

using namespace presettest;

namespace
{
    /** The built-in state: delay section, the third Pre slot's parameters, everything else 0. */
    void expectBuiltInState (PivrelAudioProcessor& p)
    {
        // Ten delay-section values come first, and parameters 22 to 27 are the six values of the
        // third Pre slot. The check runs over all 95 parameters.
        const float delaySection[] { 0.65f, 1.0f, 0.25f, 0.0f, 0.0f, 0.16000065f, 0.04999999f, 0.31000066f, 0.5f, 0.5f };
        const float preSlot3[] { 0.5f, 0.4f, 0.5f, 0.0f, 0.5f, 0.5f };

        for (int i = 0; i < 95; ++i)
        {
            float expected = 0.0f;

            if (i < 10)
                expected = delaySection[i];
            else if (i >= 22 && i < 28)
                expected = preSlot3[i - 22];

            EXPECT_EQ (p.getParameterValue (i), expected) << "parameter " << i;
        }

        // All twelve slots, three racks of four, must request type 0.
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ (ProcessorInternals::slotRequest (p, r, s).type.load(), 0);
    }
}

TEST (DefaultPreset, TheFactoryPresetFourthIsAppliedInPresetForm)
{
    ScopedTemporaryDataFolders folders;

    auto content = distinctPreset (5);
    content.values[3] = 1.0f;    // Freeze: never loaded
    content.values[9] = 0.2f;    // Mix: 0.5 because the mix lock is off
    content.types[4] = 14;       // Loop slot 0 holds the pitch shifter
    writeFile (folders.defaultPresetFile(), presetFile (presetForm (content)));

    PivrelAudioProcessor p;

    // Every parameter below 94 comes from the preset, except the three handled apart: Freeze, Mix
    // and the pitch shifter's parameter at 40.
    for (int i = 0; i < 94; ++i)
    {
        if (i == 3)
        {
            EXPECT_EQ (p.getParameterValue (i), 0.0f);
        }
        else if (i == 9)
        {
            EXPECT_EQ (p.getParameterValue (i), 0.5f);
        }
        else if (i == 38 + 2)
        {
            EXPECT_EQ (p.getParameterValue (i), 1.0f) << "the pitch shifter's Range";
        }
        else
            EXPECT_EQ (p.getParameterValue (i), content.values[(size_t) i]) << "parameter " << i;
    }

    // Parameter 94 is checked on its own and is expected at 0 rather than at the preset's value.
    EXPECT_EQ (p.getParameterValue (94), 0.0f);

    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (ProcessorInternals::slotRequest (p, k / 4, k % 4).type.load(), content.types[(size_t) k]) << "slot " << k;

    const auto current = p.getPresetLibrary().getCurrentPreset();
    EXPECT_TRUE (current.isLibraryEntry);
    EXPECT_EQ (current.name, "4th");
    EXPECT_EQ (p.getPresetLibrary().getFolder (current.folderIndex)->name, "Basic");
}

TEST (DefaultPreset, AHeaderlessFourthIsAppliedToo)
{
    ScopedTemporaryDataFolders folders;
    const auto content = distinctPreset (6);
    writeFile (folders.defaultPresetFile(), presetForm (content));

    PivrelAudioProcessor p;
    EXPECT_EQ (p.getParameterValue (0), content.values[0]);
    EXPECT_EQ (p.getParameterValue (2), content.values[2]);
    EXPECT_TRUE (p.getPresetLibrary().getCurrentPreset().isLibraryEntry);
}

TEST (DefaultPreset, AFourthWithAWrongSizeFieldGivesTheBuiltInState)
{
    ScopedTemporaryDataFolders folders;
    auto file = presetFile (presetForm (distinctPreset (5)));
    file.data[12] = 0xb9;   // 441 instead of 440
    writeFile (folders.defaultPresetFile(), file);

    PivrelAudioProcessor p;
    expectBuiltInState (p);

    const auto current = p.getPresetLibrary().getCurrentPreset();
    // The name still reads "4th", though the state is the built-in one and not a library entry.
    EXPECT_FALSE (current.isLibraryEntry);
    EXPECT_EQ (current.name, "4th");
}

TEST (DefaultPreset, WithoutAnyFoldersTheBuiltInStateIsApplied)
{
    ScopedTemporaryDataFolders folders;
    PivrelAudioProcessor p;

    expectBuiltInState (p);
    EXPECT_EQ (p.getLayoutMode(), 0);
    EXPECT_EQ (p.getShownRackRow(), 1);
    EXPECT_EQ (p.getMixLock(), 0);

    // Without folders, exactly one empty user folder is set up. The user data directory is
    // created, while nothing is written under the shared data base.
    ASSERT_EQ (p.getPresetLibrary().getNumFolders(), 1);
    EXPECT_EQ (p.getPresetLibrary().getFolder (0)->name, "User Presets");
    EXPECT_TRUE (p.getPresetLibrary().getFolder (0)->presets.isEmpty());

    const auto current = p.getPresetLibrary().getCurrentPreset();
    EXPECT_FALSE (current.isLibraryEntry);
    EXPECT_EQ (current.name, "4th");

    EXPECT_TRUE (folders.userDataHome().getChildFile ("Brisvalde/Pivrel").isDirectory());
    EXPECT_FALSE (folders.sharedDataBase().getChildFile ("Brisvalde").exists());
}
