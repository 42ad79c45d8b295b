#pragma once

#include "tests/support/TemporaryFolders.h"
#include "tools/host/PluginHost.h"

#include <gtest/gtest.h>

namespace pivrel::integration
{

/** The plug-in binary under test, as the build made it. */
juce::File pluginBinary();

/** Base of the tests that drive the real plug-in binary through the in-process host. Every test
    gets fresh temporary per-user and shared data folders before the plug-in is loaded, so the
    plug-in starts without preset folders and never sees the real ones. */
class PluginBinaryTest : public ::testing::Test
{
protected:
    /** Loads a new instance of the binary; fails the test when that is impossible. */
    std::unique_ptr<hosting::PluginHost> loadPlugin (double sampleRate = 44100.0, int blockSize = 512);

    void SetUp() override;
    void TearDown() override;

    ScopedTemporaryDataFolders dataFolders;

private:
    /** Keeps JUCE's hosting code from logging every load into the test output. */
    struct SilentLogger final : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    SilentLogger silentLogger;
};

/** A deterministic test signal: a sine on every channel plus white noise, peaking near 0.5. */
juce::AudioBuffer<float> makeTestSignal (int numChannels, int numSamples, double sampleRate);

/** Number of samples in the buffer that are NaN or infinite. */
int countNonFiniteSamples (const juce::AudioBuffer<float>& buffer);

} // namespace pivrel::integration
