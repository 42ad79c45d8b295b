// The host state through the real plug-in binary: a block stored by one instance restores a second
// instance completely (Freeze excepted), and the current library preset travels by its name hashes.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/processor/PresetTestFiles.h"

namespace pivrel::integration
{

using namespace presettest;

class HostStateRoundTripTest : public PluginBinaryTest
{
protected:
    void SetUp() override
    {
        PluginBinaryTest::SetUp();

        // Two factory presets, so that the restored current preset is told apart from the default.
        const auto basic = dataFolders.sharedDataBase().getChildFile ("Brisvalde/Pivrel/Factory Presets/01_Basic");
        writeFile (basic.getChildFile ("03_4th.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
        writeFile (basic.getChildFile ("04_5th.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));
    }

    static std::vector<uint8_t> stateOf (hosting::PluginHost& host)   { return toVector (host.getState()); }

    static int32_t int32At (const std::vector<uint8_t>& bytes, size_t offset)
    {
        return (int32_t) ((uint32_t) bytes[offset] | ((uint32_t) bytes[offset + 1] << 8)
                          | ((uint32_t) bytes[offset + 2] << 16) | ((uint32_t) bytes[offset + 3] << 24));
    }
};

TEST_F (HostStateRoundTripTest, aStoredStateRestoresEverythingButFreezeInASecondInstance)
{
    auto source = loadPlugin();
    auto target = loadPlugin();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    // Every parameter, every slot type and every trailer field away from its default, and the
    // preset "5th" current. The block reaches the source through the host's state call.
    PresetContent content;
    for (int i = 0; i < numStoredValues; ++i)
        content.values[(size_t) i] = (float) ((i * 37 + 11) % 101) / 100.0f;
    for (int k = 0; k < numSlots; ++k)
        content.types[(size_t) k] = (k * 7 + 3) % 19;
    content.values[3] = 1.0f;   // Freeze on in the stored block

    const auto block = Bytes (presetForm (content))
                           .append (hostTrailer (1, 2, 1, 1.0f))
                           .i32 (nameHash ("Basic"))
                           .i32 (nameHash ("5th"));

    source->setState (block.ptr(), block.size());
    const auto stored = stateOf (*source);
    ASSERT_EQ (stored.size(), 461u);

    // The source's Freeze stays what it was (off); everything else is what the block held.
    auto expected = block.data;
    std::fill (expected.begin() + 12, expected.begin() + 16, (uint8_t) 0);
    EXPECT_EQ (stored, expected);

    target->setParameter (3, 1.0f);
    target->setState (stored.data(), stored.size());

    for (int i = 0; i < 95; ++i)
    {
        if (i == 3)
        {
            EXPECT_EQ (target->getParameter (i), 1.0f) << "Freeze never loads";
        }
        else if (i == 94)
        {
            EXPECT_EQ (target->getParameter (i), 1.0f) << "Feedback Mode";
        }
        else
            EXPECT_EQ (target->getParameter (i), content.values[(size_t) i]) << "parameter " << i;
    }

    // Slot types, layout mode, shown rack row, mix lock and the current preset are visible to a
    // host only through the state the plug-in stores.
    const auto restored = stateOf (*target);
    ASSERT_EQ (restored.size(), 461u);

    for (int k = 0; k < numSlots; ++k)
        EXPECT_EQ (int32At (restored, 376 + 4 * (size_t) k), content.types[(size_t) k]) << "slot " << k;

    EXPECT_EQ (int32At (restored, 437), 1) << "layout mode";
    EXPECT_EQ (int32At (restored, 441), 2) << "shown rack row";
    EXPECT_EQ (int32At (restored, 445), 1) << "mix lock";
    EXPECT_EQ (int32At (restored, 453), nameHash ("Basic"));
    EXPECT_EQ (int32At (restored, 457), nameHash ("5th"));

    target->prepare (44100.0, 512);
    EXPECT_EQ (countNonFiniteSamples (hosting::renderOffline (*target, makeTestSignal (2, 44100, 44100.0))), 0);
}

TEST_F (HostStateRoundTripTest, oddBlocksThroughTheBinaryLeaveAPlayablePlugin)
{
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    Bytes nan;
    nan.data.assign (461, 0xff);
    const Bytes blocks[] { {}, Bytes().u8 (1).u8 (2).u8 (3), presetForm (distinctPreset (3)), nan };

    for (const auto& b : blocks)
    {
        host->setState (b.ptr(), b.size());

        for (int i = 0; i < 95; ++i)
        {
            const auto v = host->getParameter (i);
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "parameter " << i;
        }

        host->prepare (44100.0, 512);
        EXPECT_EQ (countNonFiniteSamples (hosting::renderOffline (*host, makeTestSignal (2, 8192, 44100.0))), 0);
        host->release();
    }
}

} // namespace pivrel::integration
