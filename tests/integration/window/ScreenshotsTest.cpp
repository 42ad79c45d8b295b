// Screenshots of the plug-in's window, taken through the host stand-in's show command from the
// binary, as a person would look at the plug-in: under the build folder in "screenshots/", both
// layouts and the browser at 100 and 200 %. Each run gets a fresh X server of its own, large enough
// for the window at 200 %.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/ChildProcessEnd.h"

namespace pivrel::integration
{
namespace
{
    /** A preset file with units in several slots of every row, a few switched off. */
    juce::File writeShowcasePreset (hosting::PluginHost& host, const juce::File& folder)
    {
        constexpr int types[12] = { 3, 6, 0, 16,   2, 14, 0, 0,   9, 10, 0, 17 };
        juce::Random random (3);

        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 4; ++s)
            {
                for (int p = 0; p < 6; ++p)
                    host.setParameter (10 + 28 * r + 6 * s + p, 0.25f + 0.5f * random.nextFloat());

                host.setParameter (10 + 28 * r + 24 + s, types[4 * r + s] != 0 && ! (r == 0 && s == 3) ? 0.0f : 1.0f);
            }

        // The host form begins with the preset payload: 94 values, then the 12 slot types.
        auto state = host.getState();
        state.setSize (424);

        auto* slotTypes = static_cast<juce::uint8*> (state.getData()) + 376;

        for (int i = 0; i < 12; ++i)
            for (int b = 0; b < 4; ++b)
                slotTypes[4 * i + b] = (juce::uint8) ((juce::uint32) types[i] >> (8 * b));

        juce::MemoryOutputStream file;
        file.write ("sirBqhmJ", 8);
        file.writeInt (0x01000000);
        file.writeInt (440);
        file.write (state.getData(), state.getSize());

        const auto preset = folder.getChildFile ("showcase.pivrelpreset");
        preset.replaceWithData (file.getData(), file.getDataSize());
        return preset;
    }
}

class ScreenshotsTest : public PluginBinaryTest {};

TEST_F (ScreenshotsTest, theHostStandInPhotographsTheWindowInItsLayoutsAndZoomsAndWithTheBrowserOpen)
{
    const auto xvfbRun = juce::File ("/usr/bin/xvfb-run");

    if (! xvfbRun.existsAsFile())
        GTEST_SKIP() << "xvfb-run is not installed";

    const auto folder = juce::File (PIVREL_SCREENSHOT_FOLDER);
    folder.createDirectory();

    // the factory bank where the plug-in looks for it, as tools/install.sh installs it, so the
    // browser shows the bank and the header strip can step through it
    const auto factory = dataFolders.sharedDataBase().getChildFile ("Brisvalde/Pivrel/Factory Presets");
    ASSERT_TRUE (factory.createDirectory());
    ASSERT_TRUE (juce::File (PIVREL_SOURCE_DIR).getChildFile ("resources/factory-presets").copyDirectoryTo (factory));

    juce::File preset;
    {
        auto host = loadPlugin();
        ASSERT_NE (host, nullptr);
        preset = writeShowcasePreset (*host, dataFolders.userDataHome());
    }

    struct Shot { const char* name; juce::StringArray options; };
    const Shot shots[] = {
        { "window_large_100.png",   { "--play" } },
        { "window_compact_loop.png", { "--layout", "compact", "--row", "loop" } },
        { "window_browser_open.png", { "--browser" } },
        { "window_large_200.png",   { "--zoom", "200" } },   // the plug-in keeps the zoom from here on
        { "window_compact_loop_200.png", { "--layout", "compact", "--row", "loop" } },
        { "window_browser_open_200.png", { "--zoom", "200", "--browser" } },   // the zoom in force asked again
    };

    const auto serverNumber = 500 + (int) (juce::Time::getMillisecondCounter() % 300);

    for (const auto& shot : shots)
    {
        SCOPED_TRACE (shot.name);
        const auto file = folder.getChildFile (shot.name);
        file.deleteFile();

        juce::StringArray command { xvfbRun.getFullPathName(), "-a", "-n", juce::String (serverNumber),
                                    "-s", "-screen 0 2600x1600x24",
                                    PIVREL_HOST_TOOL, "show", pluginBinary().getFullPathName(),
                                    "--preset", preset.getFullPathName(), "--wait", "0.5",
                                    "--screenshot", file.getFullPathName() };
        command.addArray (shot.options);

        juce::ChildProcess tool;
        ASSERT_TRUE (tool.start (test_support::throughShell (command)));
        const auto output = tool.readAllProcessOutput();
        EXPECT_EQ (test_support::waitForChildEnd (tool, "the host tool", 120000, output), 0u) << output;

        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << output;

        const auto zoomed = juce::String (shot.name).contains ("200");
        const auto compact = juce::String (shot.name).contains ("compact");
        const auto scale = zoomed ? 2 : 1;
        EXPECT_EQ (image.getWidth(), (compact ? 1024 : 1224) * scale) << output;
        EXPECT_EQ (image.getHeight(), (compact ? 460 : 720) * scale) << output;

        // The browser shows, with nothing left open over it: an empty part of its preset column.
        if (juce::String (shot.name).contains ("browser"))
            EXPECT_EQ (image.getPixelAt (900 * scale, 330 * scale).getARGB(), 0xff2b2b2bu) << output;
    }
}

} // namespace pivrel::integration
