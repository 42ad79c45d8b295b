// What a host sees of the plug-in right after loading it with no preset folders: its name, its
// channels and its 95 parameters with the names and values of the built-in default state.

#include "tests/integration/PluginBinaryTest.h"

namespace pivrel::integration
{
namespace
{
    struct ExpectedParameter
    {
        juce::String name;
        float value;
    };

    /** The parameter table after construction, written out from the naming rule and the built-in
        state rather than from the plug-in's own tables. */
    std::vector<ExpectedParameter> expectedParametersAfterConstruction()
    {
        std::vector<ExpectedParameter> table {
            { "Time", 0.65f },           { "Sync", 1.0f },
            { "Feedback", 0.25f },       { "Freeze", 0.0f },
            { "Freeze Mode", 0.0f },     { "Modulation Mix", 0.16000065f },
            { "Modulation Freq", 0.04999999f }, { "Modulation Depth", 0.31000066f },
            { "Limiter Threshold", 0.5f }, { "Mix", 0.5f },
        };

        for (const auto* row : { "Pre", "Loop", "Post" })
        {
            for (int k = 0; k < 24; ++k)
                table.push_back ({ juce::String (row) + " Slot " + juce::String (k / 6 + 1) + " param "
                                       + juce::String (k % 6 + 1),
                                   0.0f });

            for (int slot = 1; slot <= 4; ++slot)
                table.push_back ({ juce::String (row) + " Slot " + juce::String (slot) + " bypass", 0.0f });
        }

        table.push_back ({ "Feedback Mode", 0.0f });

        // The built-in state sets the six unit parameters of the Pre row's third slot.
        const float preSlot3[] = { 0.5f, 0.4f, 0.5f, 0.0f, 0.5f, 0.5f };

        for (int p = 0; p < 6; ++p)
            table[(size_t) (22 + p)].value = preSlot3[p];

        return table;
    }
}

class PluginIdentityTest : public PluginBinaryTest {};

TEST_F (PluginIdentityTest, reportsItsNameAndTwoByTwoChannels)
{
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    EXPECT_EQ (host->getName(), "Pivrel");
    EXPECT_EQ (host->getInstance().getName(), "Pivrel");
    EXPECT_EQ (host->getMaximumInputChannels(), 2);
    EXPECT_EQ (host->getMaximumOutputChannels(), 2);

    const auto layout = host->getChannelLayout();
    EXPECT_EQ (layout.inputChannels, 2);
    EXPECT_EQ (layout.outputChannels, 2);

    auto& instance = host->getInstance();
    EXPECT_EQ (instance.getBusCount (true), 1);
    EXPECT_EQ (instance.getBusCount (false), 1);
    EXPECT_EQ (instance.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
}

TEST_F (PluginIdentityTest, exposesNinetyFiveParametersNamedAndValuedAsTheBuiltInState)
{
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    const auto expected = expectedParametersAfterConstruction();
    ASSERT_EQ (expected.size(), 95u);
    ASSERT_EQ (host->getNumParameters(), 95);

    for (int i = 0; i < 95; ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i));
        EXPECT_EQ (host->getParameterName (i), expected[(size_t) i].name);
        EXPECT_EQ (host->getParameter (i), expected[(size_t) i].value);
    }
}

TEST_F (PluginIdentityTest, parameterValuesSetByTheHostReadBackExactlyAndStayWithinRange)
{
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    const struct { int index; float written; float readBack; } cases[] = {
        { 0, 0.3f, 0.3f },     // Time
        { 9, 0.0f, 0.0f },     // Mix
        { 37, 1.0f, 1.0f },    // Pre Slot 4 bypass
        { 66, 0.123456f, 0.123456f },
        { 94, 1.0f, 1.0f },    // Feedback Mode
        { 2, 1.5f, 1.0f },     // beyond the range: limited
        { 5, -0.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("parameter " + std::to_string (c.index));
        host->setParameter (c.index, c.written);
        EXPECT_EQ (host->getParameter (c.index), c.readBack);
    }
}

} // namespace pivrel::integration
