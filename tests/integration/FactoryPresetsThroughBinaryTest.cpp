// The factory preset bank that ships in resources/factory-presets, checked through the real plug-in
// binary: installed where the plug-in looks for it, the plug-in starts on "Basic"/"4th" with exactly
// its built-in state; and every preset loads, plays finite audio from loud noise and from an
// impulse, never louder than what went in, and its echoes die away unless it is meant to hold its
// sound. The committed files must be what tools/presets writes.

#include "tests/integration/PluginBinaryTest.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace pivrel::integration
{

namespace
{
    constexpr size_t headerSize = 16;
    constexpr size_t payloadSize = 424;

    /** The presets whose repeats are meant to circle for ever (Feedback at 100 % and a Loop rack that
        keeps the level). */
    const juce::StringArray presetsThatHold { "Lo-Fi Looper" };

    juce::File sourceTree()             { return juce::File (PIVREL_SOURCE_DIR); }
    juce::File committedBank()          { return sourceTree().getChildFile ("resources/factory-presets"); }

    /** Every preset file of the bank, by its path below the bank folder, in sorted order. */
    juce::StringArray bankFiles (const juce::File& bank)
    {
        juce::StringArray paths;

        for (const auto& entry : juce::RangedDirectoryIterator (bank, true, "*", juce::File::findFiles))
            paths.add (entry.getFile().getRelativePathFrom (bank));

        paths.sort (false);
        return paths;
    }

    std::vector<juce::String> bankFilesAsVector()
    {
        const auto paths = bankFiles (committedBank());
        return { paths.begin(), paths.end() };
    }

    juce::MemoryBlock payloadOf (const juce::File& presetFile)
    {
        juce::MemoryBlock bytes;
        presetFile.loadFileAsData (bytes);

        if (bytes.getSize() != headerSize + payloadSize)
            return {};

        return juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + headerSize, payloadSize);
    }

    juce::String displayNameOf (const juce::String& relativePath)
    {
        return juce::File::createFileWithoutCheckingPath ("/" + relativePath)
                   .getFileNameWithoutExtension().fromFirstOccurrenceOf ("_", false, false);
    }

    float rms (const juce::AudioBuffer<float>& b, int start, int length)
    {
        double sum = 0.0;

        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int n = start; n < start + length; ++n)
                sum += (double) b.getSample (ch, n) * b.getSample (ch, n);

        return (float) std::sqrt (sum / (double) (length * b.getNumChannels()));
    }

    float decibels (float level)        { return 20.0f * std::log10 (std::max (level, 1.0e-12f)); }

    /** What a preset is played with: a second of silence, so that a synced delay has settled from
        its start-up glide, then the signal, then a long silence for the echoes. */
    struct Excitation
    {
        const char* name;
        int signalLength;
        float peak;
    };

    constexpr double sampleRate = 44100.0;
    constexpr int settle = 44100;
    constexpr int tail = 20 * 44100;
    const Excitation loudNoise { "loud noise", 22050, 3.16f };   // +10 dBFS, half a second
    const Excitation impulse { "impulse", 1, 1.0f };

    juce::AudioBuffer<float> excitationSignal (const Excitation& e)
    {
        juce::AudioBuffer<float> b (2, settle + e.signalLength + tail);
        b.clear();
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-e.peak, e.peak);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < e.signalLength; ++n)
                b.setSample (ch, settle + n, e.signalLength == 1 ? e.peak : noise (random));

        return b;
    }

    class FactoryPresetsThroughBinaryTest : public PluginBinaryTest {};

    class FactoryPresetThroughBinaryTest : public PluginBinaryTest,
                                           public ::testing::WithParamInterface<juce::String> {};
}

TEST_F (FactoryPresetsThroughBinaryTest, theBankHoldsBasicFourthAndFourCategoriesOfPresets)
{
    const auto files = bankFiles (committedBank());
    EXPECT_GE (files.size(), 16);

    juce::StringArray folders;
    for (const auto& path : files)
        folders.addIfNotAlreadyThere (path.upToFirstOccurrenceOf ("/", false, false));

    EXPECT_EQ (folders, juce::StringArray ({ "01_Basic", "02_Tape & Modulation", "03_Rhythm & Space", "04_Textures" }));

    // "Basic"/"4th" is the built-in default state, so a first start sounds the same without the bank
    juce::MemoryBlock builtIn;
    ASSERT_TRUE (sourceTree().getChildFile ("resources/default_state.bin").loadFileAsData (builtIn));
    EXPECT_EQ (payloadOf (committedBank().getChildFile ("01_Basic/03_4th.pivrelpreset")), builtIn);
}

#ifdef PIVREL_PRESET_GENERATOR
TEST_F (FactoryPresetsThroughBinaryTest, theCommittedBankIsWhatTheGeneratorWrites)
{
    const auto written = dataFolders.sharedDataBase().getChildFile ("generated");
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray { PIVREL_PRESET_GENERATOR, written.getFullPathName() }));
    generator.readAllProcessOutput();
    ASSERT_EQ (generator.getExitCode(), 0u);

    const auto files = bankFiles (committedBank());
    ASSERT_EQ (bankFiles (written), files) << "run the generator into resources/factory-presets and commit the result";

    for (const auto& path : files)
    {
        juce::MemoryBlock a, b;
        committedBank().getChildFile (path).loadFileAsData (a);
        written.getChildFile (path).loadFileAsData (b);
        EXPECT_EQ (a, b) << path;
    }
}
#endif

TEST_F (FactoryPresetsThroughBinaryTest, installedWhereThePluginLooksItStartsOnBasicFourthWithTheBuiltInState)
{
    // what tools/install.sh does, into the test's own shared data folder
    const auto factory = dataFolders.sharedDataBase().getChildFile ("Brisvalde/Pivrel/Factory Presets");
    ASSERT_TRUE (factory.createDirectory());
    ASSERT_TRUE (committedBank().copyDirectoryTo (factory));

    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    const auto state = host->getState();
    ASSERT_EQ (state.getSize(), 461u) << "the current preset is a library preset, so its name hashes follow";

    const auto fourth = payloadOf (factory.getChildFile ("01_Basic/03_4th.pivrelpreset"));
    EXPECT_EQ (std::memcmp (state.getData(), fourth.getData(), payloadSize), 0);

    int32_t hashes[2] {};
    std::memcpy (hashes, static_cast<const char*> (state.getData()) + 453, 8);
    EXPECT_EQ (hashes[0], juce::String ("Basic").hashCode());
    EXPECT_EQ (hashes[1], juce::String ("4th").hashCode());
}

TEST_P (FactoryPresetThroughBinaryTest, loadsAndPlaysFiniteEchoesThatDieAwayUnlessMeantToHold)
{
    const auto& path = GetParam();
    const auto payload = payloadOf (committedBank().getChildFile (path));
    ASSERT_EQ (payload.getSize(), payloadSize) << path << ": a header and the 424-byte state";

    const bool holds = presetsThatHold.contains (displayNameOf (path));

    for (const auto* excitation : { &loudNoise, &impulse })
    {
        SCOPED_TRACE (path + ", " + excitation->name);

        auto host = loadPlugin (sampleRate, 512);
        ASSERT_NE (host, nullptr);

        host->setProgramState (payload.getData(), payload.getSize());
        const auto applied = host->getState();
        ASSERT_GE (applied.getSize(), payloadSize);
        EXPECT_EQ (std::memcmp (applied.getData(), payload.getData(), payloadSize), 0) << "the plug-in took every value";

        host->prepare (sampleRate, 512);
        const auto out = hosting::renderOffline (*host, excitationSignal (*excitation));
        ASSERT_EQ (countNonFiniteSamples (out), 0);

        // never louder than what went in
        EXPECT_LE (out.getMagnitude (0, out.getNumSamples()), excitation->peak);

        // echoes follow the signal: the seconds after it carry sound of their own (the longest
        // delay of the bank is a bar, two seconds at 120 bpm)
        const int end = settle + excitation->signalLength;
        const int window = 3 * 44100;
        EXPECT_GT (out.getMagnitude (end, window), 0.01f);

        const auto early = decibels (rms (out, end, window));
        const auto late = decibels (rms (out, out.getNumSamples() - window, window));

        if (holds)
            EXPECT_GT (late, early - 12.0f) << "meant to hold its sound";
        else
            EXPECT_LT (late, early - 30.0f) << "echoes must die away: " << early << " dB, then " << late << " dB";
    }
}

INSTANTIATE_TEST_SUITE_P (Bank, FactoryPresetThroughBinaryTest, ::testing::ValuesIn (bankFilesAsVector()),
                          [] (const ::testing::TestParamInfo<juce::String>& row)
                          {
                              juce::String name;
                              for (auto c : row.param.upToLastOccurrenceOf (".", false, false))
                                  name += juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : "_";
                              return name.toStdString();
                          });

} // namespace pivrel::integration
