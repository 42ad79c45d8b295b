// Stored blocks from tests/fixtures read the same way, and write back to the same bytes, forever.

#include "processor/PivrelAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"

#include "tests/fixtures/StateFixtures.h"
#include "tests/processor/PresetTestFiles.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <map>

using namespace presettest;

namespace
{
    // Slots are numbered 0 to 11 in racks of four, so k / 4 picks the rack and k % 4 the slot
    // within it; slot 5, for example, is rack 1, slot 1.
    int typeOf (PivrelAudioProcessor& p, int k)    { return ProcessorInternals::slotRequest (p, k / 4, k % 4).type.load(); }

    // Every one of the 95 parameters is checked. An index missing from the map must read exactly
    // 0, so each fixture's map lists all of its nonzero values and any stray value fails.
    void expectValues (PivrelAudioProcessor& p, const std::map<int, float>& expected)
    {
        for (int i = 0; i < 95; ++i)
        {
            const auto it = expected.find (i);
            EXPECT_EQ (p.getParameterValue (i), it != expected.end() ? it->second : 0.0f) << "parameter " << i;
        }
    }
}

TEST (StateFixtures, TheStoredHostSessionRestoresAndWritesBackUnchanged)
{
    ScopedTemporaryDataFolders folders;
    // The default preset file holds an all-default preset, which gives the library an entry for
    // the session's stored name hashes to find.
    writeFile (folders.defaultPresetFile(), presetFile (presetForm ({})));

    PivrelAudioProcessor p;
    p.getPresetLibrary().selectPresetByName ("None", "None");
    // The session is read in host form: the stored values and slot types, then the trailer and the
    // two name hashes.
    ProcessorInternals::readState (p, hostSession461, (int) sizeof (hostSession461), false);

    expectValues (p, {
        { 0, 0.3125f }, { 2, 0.55f }, { 4, 1.0f }, { 5, 0.25f }, { 6, 0.0625f }, { 7, 0.75f }, { 8, 0.625f }, { 9, 0.375f },
        { 10, 0.5f }, { 11, 0.25f }, { 12, 0.75f }, { 13, 0.125f },
        { 35, 1.0f },
        { 44, 0.875f }, { 45, 0.5f }, { 46, 0.25f },
        { 84, 0.4375f }, { 85, 0.5625f }, { 86, 0.3125f }, { 87, 0.6875f },
        { 94, 1.0f },
    });   // Freeze (3) stays off; a host-form read leaves the pitch shifter's Range (46) as stored

    // These are the slot types in slot order. Only slots 0, 5 and 11 hold a unit.
    const int types[12] { 3, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 6 };
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (typeOf (p, k), types[k]) << "slot " << k;

    EXPECT_EQ (p.getLayoutMode(), 1);
    EXPECT_EQ (p.getShownRackRow(), 0);
    EXPECT_EQ (p.getMixLock(), 1);

    const auto current = p.getPresetLibrary().getCurrentPreset();
    EXPECT_TRUE (current.isLibraryEntry);
    EXPECT_EQ (current.name, "4th");

    // A read never loads Freeze, so it is switched on by hand here. Only then can the written
    // block match the stored one.
    ProcessorInternals::setParameter (p, 3, 1.0f);   // the session was stored with Freeze on
    juce::MemoryBlock written;
    ProcessorInternals::writeState (p, written, false);
    // The written block must equal the stored fixture byte for byte, all of its length included.
    EXPECT_EQ (toVector (written), std::vector<uint8_t> (std::begin (hostSession461), std::end (hostSession461)));
}

TEST (StateFixtures, TheStoredPresetFileLoadsInPresetForm)
{
    ScopedTemporaryDataFolders folders;
    PivrelAudioProcessor p;
    p.getPresetLibrary().rescan();

    // The payload is the state inside the preset file. It starts 16 bytes in and spans the 424
    // bytes of the preset form, which accounts for all 440 bytes of the file.
    const auto payload = p.getPresetLibrary().findPresetPayload (tapeEchoPreset440, sizeof (tapeEchoPreset440));
    ASSERT_TRUE (payload.has_value());
    ASSERT_EQ (payload->offset, 16u);
    ASSERT_EQ (payload->size, 424u);

    p.setLayoutMode (1);
    // Only the payload bytes are read, and they are read in preset form.
    ProcessorInternals::readState (p, tapeEchoPreset440 + payload->offset, (int) payload->size, true);

    expectValues (p, {
        { 0, 0.5f }, { 1, 1.0f }, { 2, 0.4f }, { 5, 0.2f }, { 6, 0.125f }, { 7, 0.5f }, { 8, 0.5f },
        { 9, 0.5f },                                             // Mix: the lock is off
        { 38, 0.25f }, { 39, 0.5f }, { 40, 0.3f }, { 41, 0.9f }, { 42, 0.1f },
        { 72, 0.6f }, { 73, 0.2f }, { 74, 1.0f },                // the pitch shifter's Range
    });

    const int types[12] { 0, 0, 0, 0, 15, 0, 0, 0, 0, 14, 0, 0 };
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (typeOf (p, k), types[k]) << "slot " << k;

    EXPECT_EQ (p.getLayoutMode(), 1) << "a preset leaves the layout alone";
}
