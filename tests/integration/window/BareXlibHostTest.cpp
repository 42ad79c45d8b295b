// The plug-in's window on an X server without a window manager, opened by a host that keeps
// Xlib's default error handler: any X error the plug-in's window code causes would end that host.
// Each run gets a fresh server of its own, so no other process has interned atoms on it.

#include "tests/integration/PluginBinaryTest.h"

namespace pivrel::integration
{

class BareXlibHostTest : public PluginBinaryTest {};

TEST_F (BareXlibHostTest, opensFeedsAndClosesTheEditorOnAFreshServerWithoutAWindowManager)
{
    const auto xvfbRun = juce::File ("/usr/bin/xvfb-run");

    if (! xvfbRun.existsAsFile())
        GTEST_SKIP() << "xvfb-run is not installed";

    // A server number of our own, so parallel runs do not race for the first free one.
    const auto serverNumber = juce::String (200 + (int) (juce::Time::getMillisecondCounter() % 300));

    juce::ChildProcess host;
    ASSERT_TRUE (host.start (juce::StringArray { xvfbRun.getFullPathName(), "-a", "-n", serverNumber,
                                                 "-s", "-screen 0 1920x1080x24",
                                                 PIVREL_BARE_XLIB_HOST, pluginBinary().getFullPathName(), "1.5" }));

    const auto output = host.readAllProcessOutput();
    ASSERT_TRUE (host.waitForProcessToFinish (60000)) << output;

    EXPECT_EQ (host.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("editor open")) << output;
    EXPECT_TRUE (output.contains ("closed cleanly")) << output;
    EXPECT_FALSE (output.contains ("X Error")) << output;
}

} // namespace pivrel::integration
