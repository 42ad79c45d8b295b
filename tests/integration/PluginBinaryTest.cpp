/*
 * Shared fixture and helpers for the integration tests: each test silences JUCE's logger from
 * SetUp to TearDown, loads fresh instances of the built binary through the in-process host, drives
 * them with a reproducible signal and counts NaN or infinite output samples.
 */
#include "tests/integration/PluginBinaryTest.h"

#include <cmath>

namespace pivrel::integration
{

juce::File pluginBinary()
{
    return juce::File (PIVREL_PLUGIN_BINARY);
}

void PluginBinaryTest::SetUp()
{
    juce::Logger::setCurrentLogger (&silentLogger);
}

void PluginBinaryTest::TearDown()
{
    // Cleared before the fixture, and its silentLogger member with it, is destroyed.
    juce::Logger::setCurrentLogger (nullptr);
}

std::unique_ptr<hosting::PluginHost> PluginBinaryTest::loadPlugin (double sampleRate, int blockSize)
{
    juce::String error;
    auto host = hosting::PluginHost::load (pluginBinary(), error, sampleRate, blockSize);
    // EXPECT rather than ASSERT, so the null still reaches the caller's own check; the host's
    // error text explains the failure.
    EXPECT_NE (host, nullptr) << error;
    return host;
}

juce::AudioBuffer<float> makeTestSignal (int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    // Fixed seed: every call yields identical noise.
    juce::Random random (42);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int n = 0; n < numSamples; ++n)
        {
            // Channel ch gets 440 + 110·ch Hz, so 440 Hz left and 550 Hz right; peak stays within
            // 0.35 + 0.15 = 0.5.
            const auto phase = juce::MathConstants<double>::twoPi * (440.0 + 110.0 * ch) * n / sampleRate;
            signal.setSample (ch, n, (float) (0.35 * std::sin (phase)) + 0.15f * (random.nextFloat() * 2.0f - 1.0f));
        }

    return signal;
}

int countNonFiniteSamples (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (! std::isfinite (buffer.getSample (ch, n)))
                ++count;

    return count;
}

} // namespace pivrel::integration
