// A slot's unit menu is a window of its own over the plug-in's window. When it closes, whether by
// Escape or by a pick, everything of the plug-in's window it lay over must be drawn again at
// once: with menus that open downward from the top rack row and upward from the bottom one, as
// where the host's window lies low on the screen. Watched from outside, through the X server.

#include "tests/integration/PluginBinaryTest.h"
#include "tools/host/EditorSession.h"

#include <X11/keysym.h>

namespace pivrel::integration
{
namespace
{
    bool hasDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }

    /** The smallest rectangle holding every pixel that differs between two captures of the
        window, and how many differ. */
    struct Difference
    {
        juce::Rectangle<int> area;
        int pixels = 0;
    };

    Difference differenceBetween (const juce::Image& a, const juce::Image& b)
    {
        Difference d;

        if (! a.isValid() || ! b.isValid())
            return d;

        const auto common = a.getBounds().getIntersection (b.getBounds());
        int left = common.getRight(), top = common.getBottom(), right = common.getX(), bottom = common.getY();

        for (int y = common.getY(); y < common.getBottom(); ++y)
            for (int x = common.getX(); x < common.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    ++d.pixels;
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x + 1);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y + 1);
                }

        if (d.pixels > 0)
            d.area = { left, top, right - left, bottom - top };

        return d;
    }

    enum class Closing { escape, pick };

    /** Whose selector opens the menu (a point of it, in the large layout at 100 %), which way
        the menu opens, and how it is closed. */
    struct Case
    {
        const char* name;
        juce::Point<float> selector;
        bool opensUpward;
        Closing closing;
    };

    // The selectors of the first slot of the Pre row and of the second slot of the Post row.
    constexpr juce::Point<float> preSlot1 { 174.0f, 29.0f }, postSlot2 { 405.0f, 509.0f };

    const Case cases[] {
        { "downward_escape", preSlot1, false, Closing::escape },
        { "downward_pick", preSlot1, false, Closing::pick },
        { "upward_escape", postSlot2, true, Closing::escape },
        { "upward_pick", postSlot2, true, Closing::pick },
    };

    std::string nameOf (const ::testing::TestParamInfo<Case>& info)  { return info.param.name; }
    void PrintTo (const Case& c, std::ostream* out)                   { *out << c.name; }

    // The plain runner repeats more; the instrumented one looks for bad accesses, not pictures.
   #if PIVREL_SANITIZED_BUILD
    constexpr int rounds = 2;
   #else
    constexpr int rounds = 3;
   #endif
    constexpr int patience = 5000;
    constexpr int lookEvery = 20;

    /** How long after the menu closed the window is looked at: a frame or two of the window's
        own redrawing, far less than a pointer that happens to pass would take. */
    constexpr int redrawTime = 250;
}

class ClosedUnitMenuTest : public PluginBinaryTest,
                           public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        PluginBinaryTest::SetUp();

        if (! hasDisplay())
            GTEST_SKIP() << "no display (run under xvfb-run)";

        host = loadPlugin();
        ASSERT_NE (host, nullptr);
        host->prepare (44100.0, 512);
    }

    std::unique_ptr<hosting::PluginHost> host;
};

TEST_P (ClosedUnitMenuTest, everythingTheMenuCoveredIsDrawnAgainAtOnce)
{
    const auto& param = GetParam();
    hosting::EditorSession session (*host, false);
    ASSERT_TRUE (session.isOpen());
    ASSERT_TRUE (session.runUntil ([&] { return session.getWindowSize().getWidth() == 1224; }, patience, lookEvery));

    // Low on the screen, a menu of the bottom row has no room below and opens upward.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    session.moveWindowTo ({ 0, param.opensUpward ? screen.getBottom() - 720 : 0 });

    // The band of the window the menu can cover, from top to bottom, and the window untouched in
    // it, as it is drawn once it has settled.
    const auto band = juce::Rectangle<int> (260, 720).withCentre ({ (int) param.selector.x, 360 });
    const auto selectorInBand = param.selector.roundToInt() - band.getPosition();
    juce::Image reference;
    ASSERT_TRUE (session.runUntil ([&]
    {
        auto shot = session.capture (band);
        const auto slotPanel = selectorInBand + juce::Point<int> (-24, 100);
        const auto settled = shot.isValid() && reference.isValid() && differenceBetween (reference, shot).pixels == 0
                             && shot.getPixelAt (slotPanel.x, slotPanel.y).getPerceivedBrightness() > 0.5f;
        reference = shot;
        return settled;
    }, patience, lookEvery));

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        session.click (param.selector.x, param.selector.y);

        Difference menu;
        ASSERT_TRUE (session.runUntil ([&] { menu = differenceBetween (reference, session.capture (band));
                                              return menu.pixels > 20000; }, patience, lookEvery))
            << "the menu opens";

        if (param.opensUpward)
            EXPECT_LT (menu.area.getY(), selectorInBand.y - 100) << "it opens upward";
        else
            EXPECT_GT (menu.area.getBottom(), selectorInBand.y + 200) << "it opens downward";

        // A pick of the first unit, the empty one the slot already holds, changes nothing drawn.
        if (param.closing == Closing::escape)
        {
            session.then (100, [&] { session.pressKey (XK_Escape); });
        }
        else
        {
            session.then (100, [&] { session.pressKey (XK_Down); });
            session.then (100, [&] { session.pressKey (XK_Return); });
        }

        juce::Image afterwards;
        session.then (redrawTime, [&] { afterwards = session.capture (band); });
        session.run();

        const auto left = differenceBetween (reference, afterwards);
        ASSERT_EQ (left.pixels, 0) << "still drawn where the menu lay " << (menu.area + band.getPosition()).toString()
                                   << ": " << (left.area + band.getPosition()).toString();
    }
}

INSTANTIATE_TEST_SUITE_P (OpeningAndClosing, ClosedUnitMenuTest, ::testing::ValuesIn (cases), nameOf);

} // namespace pivrel::integration
