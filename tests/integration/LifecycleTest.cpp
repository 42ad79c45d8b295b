// Loading, preparing, running and unloading the binary the way hosts do, again and again. Under
// AddressSanitizer any use of freed memory, overflow or leak in these paths fails the run.

#include "tests/integration/PluginBinaryTest.h"

namespace pivrel::integration
{

class LifecycleTest : public PluginBinaryTest {};

TEST_F (LifecycleTest, creatingRunningAndDestroyingRepeatedlyStaysClean)
{
    const double rates[] = { 44100.0, 48000.0, 22050.0, 96000.0 };

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto rate = rates[round];
        auto host = loadPlugin (rate, 512);
        ASSERT_NE (host, nullptr);

        host->prepare (rate, 512);
        const auto output = hosting::renderOffline (*host, makeTestSignal (2, 2048, rate));
        EXPECT_EQ (countNonFiniteSamples (output), 0);

        // Every other round is torn down without an explicit release, as some hosts do.
        if (round % 2 == 0)
            host->release();
    }
}

TEST_F (LifecycleTest, anInstanceLoadedAndDestroyedWithoutEverPlayingStaysClean)
{
    for (int round = 0; round < 2; ++round)
    {
        auto host = loadPlugin();
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (host->getNumParameters(), 95);
    }
}

TEST_F (LifecycleTest, twoInstancesKeepTheirOwnParametersAndState)
{
    auto first = loadPlugin();
    auto second = loadPlugin();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    first->setParameter (2, 0.9f);
    second->setParameter (0, 0.1f);

    EXPECT_EQ (first->getParameter (2), 0.9f);
    EXPECT_EQ (second->getParameter (2), 0.25f);
    EXPECT_EQ (first->getParameter (0), 0.65f);
    EXPECT_EQ (second->getParameter (0), 0.1f);

    first->prepare (44100.0, 256);
    second->prepare (44100.0, 256);
    const auto signal = makeTestSignal (2, 8192, 44100.0);
    EXPECT_EQ (countNonFiniteSamples (hosting::renderOffline (*first, signal)), 0);
    EXPECT_EQ (countNonFiniteSamples (hosting::renderOffline (*second, signal)), 0);

    // Destroying one leaves the other running.
    first.reset();
    EXPECT_EQ (countNonFiniteSamples (hosting::renderOffline (*second, signal)), 0);
    EXPECT_EQ (second->getParameter (0), 0.1f);
}

TEST_F (LifecycleTest, blocksOfAnyLengthUpToThePreparedSizeProcess)
{
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);
    host->prepare (44100.0, 4096);

    const auto signal = makeTestSignal (2, 4096, 44100.0);

    for (const int length : { 1, 7, 64, 511, 4096, 0, 3 })
    {
        SCOPED_TRACE ("block of " + std::to_string (length));
        juce::AudioBuffer<float> block (2, length);

        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, signal, ch, 0, length);

        host->process (block);
        EXPECT_EQ (countNonFiniteSamples (block), 0);
    }
}

} // namespace pivrel::integration
