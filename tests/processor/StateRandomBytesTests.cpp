// Arbitrary bytes fed to the state reader and to the preset acceptance rule: nothing crashes, no
// parameter turns non-finite or leaves 0..1, every field stays in its range. The runner is also
// built with AddressSanitizer and UBSan, which turn any stray read into a failure.

#include "processor/PivrelAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** Random bytes of a random length, biased towards the lengths the format knows and towards
        blocks that start like a preset file. */
    std::vector<uint8_t> randomBlock (juce::Random& random)
    {
        // Among these lengths, 424 is the preset form, 440 is 16 + 424 as in the stored preset
        // file, 449, 453 and 461 are host forms, and 376 is where the slot types begin. The rest
        // sit one or a few bytes on either side.
        static const int interesting[] { 0, 1, 3, 4, 16, 17, 376, 423, 424, 425, 430, 437, 449, 452, 453, 457, 460, 461, 462, 440 };

        // One draw in three takes any length from 0 to 599. The others pick from the list.
        const int size = random.nextInt (3) == 0 ? random.nextInt (600)
                                                 : interesting[random.nextInt ((int) std::size (interesting))];
        std::vector<uint8_t> bytes ((size_t) size);

        for (auto& b : bytes)
            b = (uint8_t) random.nextInt (256);

        // A quarter of the blocks of at least 4 bytes start with the preset file's four opening
        // bytes.
        if (size >= 4 && random.nextInt (4) == 0)
        {
            std::memcpy (bytes.data(), "sirB", 4);

            // For half of those that are 16 bytes or longer, the block's own length is stored in
            // bytes 12 to 15, low byte first. For example, 440 is 0xb8, 0x01, 0, 0.
            if (size >= 16 && random.nextBool())
                for (int i = 0; i < 4; ++i)
                    bytes[(size_t) (12 + i)] = (uint8_t) (((uint32_t) size >> (8 * i)) & 0xffu);
        }

        // Sprinkle special float patterns: NaN, infinities, denormals, huge values.
        static const uint32_t specials[] { 0x7fc00000u, 0xffffffffu, 0x7f800000u, 0xff800000u, 0x00000001u, 0x7f7fffffu, 0x80000000u };

        // Zero to seven patterns are written at 4-byte-aligned offsets. at + 4 never passes size,
        // since nextInt (size / 4) is at most size / 4 - 1.
        for (int n = random.nextInt (8); --n >= 0 && size >= 4;)
        {
            const auto at = (size_t) (random.nextInt (size / 4) * 4);
            const auto pattern = specials[random.nextInt ((int) std::size (specials))];
            std::memcpy (bytes.data() + at, &pattern, 4);
        }

        return bytes;
    }

    // An ASSERT here returns only from this helper, which is why the caller checks HasFatalFailure
    // afterwards.
    void expectSaneState (PivrelAudioProcessor& p, int iteration)
    {
        for (int i = 0; i < 95; ++i)
        {
            const auto v = p.getParameterValue (i);
            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "iteration " << iteration << ", parameter " << i;
        }

        for (int k = 0; k < 12; ++k)
        {
            const auto type = ProcessorInternals::slotRequest (p, k / 4, k % 4).type.load();
            ASSERT_TRUE (type >= 0 && type <= 18) << "iteration " << iteration;
        }

        // The layout must be 0 or 1 and the shown row 0 to 2, whatever the bytes held.
        ASSERT_TRUE (p.getLayoutMode() == 0 || p.getLayoutMode() == 1);
        ASSERT_TRUE (p.getShownRackRow() >= 0 && p.getShownRackRow() <= 2);
    }
}

TEST (StateRandomBytes, TheReaderAbsorbsArbitraryBlocks)
{
    ScopedTemporaryDataFolders folders;
    PivrelAudioProcessor p;
    p.prepareToPlay (44100.0, 256);

    juce::Random random (20261214);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        const auto bytes = randomBlock (random);
        const bool isPreset = random.nextBool();
        // One read in twenty passes a negative size from -1 to -1000 with the same bytes. An empty
        // block passes a null pointer.
        const int size = random.nextInt (20) == 0 ? -random.nextInt (1000) - 1 : (int) bytes.size();

        ProcessorInternals::readState (p, bytes.empty() ? nullptr : bytes.data(), size, isPreset);
        expectSaneState (p, iteration);

        if (HasFatalFailure())
            return;

        // Every hundredth iteration renders a block of noise, to check that the absorbed state
        // also plays without producing non-finite samples.
        if (iteration % 100 == 0)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

            p.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "iteration " << iteration;
        }
    }

    // Whatever was read, the writer gives a block the reader takes back unchanged.
    juce::MemoryBlock first, second;
    // Writing, reading back and writing again must give blocks of the same size with identical
    // first 376 bytes, the stored parameter values.
    ProcessorInternals::writeState (p, first, false);
    ProcessorInternals::readState (p, first.getData(), (int) first.getSize(), false);
    ProcessorInternals::writeState (p, second, false);
    EXPECT_EQ (presettest::toVector (first).size(), presettest::toVector (second).size());
    EXPECT_EQ (std::memcmp (first.getData(), second.getData(), 376), 0) << "parameter values stable";
}

TEST (StateRandomBytes, PresetAcceptanceHandlesArbitraryBytes)
{
    ScopedTemporaryDataFolders folders;
    PresetLibrary library;
    juce::Random random (424);

    const auto dir = folders.userDataHome().getChildFile ("random");
    dir.createDirectory();

    for (int iteration = 0; iteration < 2000; ++iteration)
    {
        const auto bytes = randomBlock (random);
        // The payload, when one is found, must lie inside the bytes and start at offset 0 or at
        // offset 16 past a header.
        const auto payload = library.findPresetPayload (bytes.data(), bytes.size());

        if (payload)
        {
            ASSERT_LE (payload->offset + payload->size, bytes.size());
            ASSERT_TRUE (payload->offset == 0 || payload->offset == 16);
        }

        // Every fiftieth block is also written as a file, and validating that file must agree with
        // the in-memory search for a payload.
        if (iteration % 50 == 0)
        {
            const auto file = dir.getChildFile ("r" + juce::String (iteration) + ".pivrelpreset");
            presettest::Bytes b;
            b.data = bytes;
            presettest::writeFile (file, b);
            ASSERT_EQ (library.isValidPresetFile (file.getFullPathName()), payload.has_value()) << iteration;
        }
    }
}
