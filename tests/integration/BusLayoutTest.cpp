// Channel layouts as a host asks for them over VST 2 (the speaker-arrangement call): mono or stereo
// on each side independently; a missing bus or a wider set is refused. Under AddressSanitizer these
// tests also prove that the speaker-arrangement calls, the host's and the plug-in's, stay inside
// their memory.

#include "tests/integration/PluginBinaryTest.h"

namespace pivrel::integration
{
namespace
{
    struct LayoutCase
    {
        int inputs, outputs;
        bool accepted;
    };

    std::ostream& operator<< (std::ostream& out, const LayoutCase& c)
    {
        return out << c.inputs << " in, " << c.outputs << " out";
    }

    float peakOf (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
    }
}

class BusLayoutTest : public PluginBinaryTest,
                      public ::testing::WithParamInterface<LayoutCase> {};

TEST_P (BusLayoutTest, isAcceptedOrRefusedAndAnAcceptedLayoutProcesses)
{
    const auto request = GetParam();
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    EXPECT_EQ (host->requestChannelLayout ({ request.inputs, request.outputs }), request.accepted);

    const auto expectedIn = request.accepted ? request.inputs : 2;
    const auto expectedOut = request.accepted ? request.outputs : 2;
    const auto reported = host->getChannelLayout();
    EXPECT_EQ (reported.inputChannels, expectedIn);
    EXPECT_EQ (reported.outputChannels, expectedOut);

    // The host's own prepare call repeats the arrangement for the layout in force.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    host->prepare (rate, blockSize);

    EXPECT_EQ (host->getInstance().getTotalNumInputChannels(), expectedIn);
    EXPECT_EQ (host->getInstance().getTotalNumOutputChannels(), expectedOut);

    const auto input = makeTestSignal (expectedIn, (int) rate / 2, rate);
    const auto output = hosting::renderOffline (*host, input);

    ASSERT_EQ (output.getNumChannels(), expectedOut);
    EXPECT_EQ (countNonFiniteSamples (output), 0);

    // The dry signal reaches every output channel, whichever input channels feed it.
    for (int ch = 0; ch < expectedOut; ++ch)
        EXPECT_GT (peakOf (output, ch), 0.05f) << "output channel " << ch;
}

INSTANTIATE_TEST_SUITE_P (Layouts, BusLayoutTest,
                          ::testing::Values (LayoutCase { 2, 2, true },
                                             LayoutCase { 1, 1, true },
                                             LayoutCase { 1, 2, true },
                                             LayoutCase { 2, 1, true },
                                             LayoutCase { 0, 2, false },
                                             LayoutCase { 2, 0, false },
                                             LayoutCase { 0, 0, false },
                                             LayoutCase { 3, 2, false },
                                             LayoutCase { 2, 3, false },
                                             LayoutCase { 8, 8, false }));

TEST_F (BusLayoutTest, switchesBackAndForthBetweenMonoAndStereo)
{
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    const hosting::ChannelLayout sequence[] = { { 1, 1 }, { 2, 2 }, { 1, 2 }, { 2, 1 }, { 2, 2 } };

    for (const auto& layout : sequence)
    {
        SCOPED_TRACE (std::to_string (layout.inputChannels) + " in, " + std::to_string (layout.outputChannels) + " out");
        host->release();
        ASSERT_TRUE (host->requestChannelLayout (layout));
        host->prepare (44100.0, 512);

        const auto output = hosting::renderOffline (*host, makeTestSignal (layout.inputChannels, 4096, 44100.0));
        EXPECT_EQ (output.getNumChannels(), layout.outputChannels);
        EXPECT_EQ (countNonFiniteSamples (output), 0);
    }
}

} // namespace pivrel::integration
