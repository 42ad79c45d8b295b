// The delay engine as a host hears it: impulses through the real plug-in binary, with parameters
// and tempo set over the VST 2 interface.

#include "tests/integration/PluginBinaryTest.h"

#include <cmath>

namespace pivrel::integration
{

namespace
{
    /** Free delay, no feedback, no modulation, limiter at 0 dB, full wet, NORM, freeze off. */
    void setPlainDelay (hosting::PluginHost& host, float time)
    {
        const float values[] = { time, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f };

        for (int i = 0; i < 10; ++i)
            host.setParameter (i, values[i]);

        host.setParameter (94, 0.0f);
    }

    juce::AudioBuffer<float> impulse (int numSamples, float amplitude)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        b.clear();
        b.setSample (0, 0, amplitude);
        b.setSample (1, 0, amplitude);
        return b;
    }

    int peakIndex (const juce::AudioBuffer<float>& b, int channel)
    {
        int best = 0;
        for (int i = 1; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
                best = i;
        return best;
    }
}

class DelayEngineThroughBinaryTest : public PluginBinaryTest {};

TEST_F (DelayEngineThroughBinaryTest, anImpulseReturnsAfterExactlyTheSetTime)
{
    auto host = loadPlugin (48000.0, 512);
    ASSERT_NE (host, nullptr);
    setPlainDelay (*host, 0.125f);   // 500 ms
    host->prepare (48000.0, 512);

    const auto out = hosting::renderOffline (*host, impulse (25000, 0.5f));

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (peakIndex (out, ch), 24000);
        EXPECT_NEAR (out.getSample (ch, 24000), std::tanh (0.5f), 1.0e-6f);
        EXPECT_EQ (out.getMagnitude (ch, 0, 24000), 0.0f) << "nothing before the echo";
    }
}

TEST_F (DelayEngineThroughBinaryTest, mixZeroPassesTheInputBitExact)
{
    auto host = loadPlugin (44100.0, 512);
    ASSERT_NE (host, nullptr);
    host->setParameter (2, 1.0f);   // Feedback 200 %: the wet path is busy, the mix hides it
    host->setParameter (9, 0.0f);
    host->prepare (44100.0, 512);

    const auto signal = makeTestSignal (2, 44100, 44100.0);
    const auto out = hosting::renderOffline (*host, signal);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (ch, i), signal.getSample (ch, i)) << ch << ", " << i;
}

TEST_F (DelayEngineThroughBinaryTest, aSyncedDelayFollowsTheHostTempo)
{
    auto host = loadPlugin (44100.0, 512);
    ASSERT_NE (host, nullptr);
    setPlainDelay (*host, 0.65f);
    host->setParameter (1, 1.0f);    // Sync: a quarter note
    host->setTransport ({ 120.0, true, 0.0 });
    host->prepare (44100.0, 512);

    // Let the half-second glide from the free time finish, then listen for a quarter note at 120 bpm.
    juce::AudioBuffer<float> silence (2, 44100);
    silence.clear();
    hosting::renderOffline (*host, silence);

    const auto out = hosting::renderOffline (*host, impulse (23000, 0.5f));
    EXPECT_EQ (peakIndex (out, 0), 22050);
    EXPECT_EQ (peakIndex (out, 1), 22050);
}

} // namespace pivrel::integration
