// The plug-in's window opened from the real binary by the in-process host, in a real X window,
// worked with X mouse clicks as a user would work it.

#include "tests/integration/PluginBinaryTest.h"
#include "editor/BVWindowZoom.h"
#include "tools/host/EditorSession.h"

#include <mutex>

namespace pivrel::integration
{
namespace
{
    bool hasDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }

    /** The host's view of a hosted parameter's notifications, which arrive on whatever thread the
        plug-in calls the host from. */
    class HostSideLog : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit HostSideLog (juce::AudioProcessorParameter& p) : parameter (p)  { parameter.addListener (this); }
        ~HostSideLog() override                                                  { parameter.removeListener (this); }

        std::string joined()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return entries;
        }

    private:
        void parameterValueChanged (int, float value) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            entries += (entries.empty() ? "" : ", ") + ("value " + juce::String (value, 2)).toStdString();
        }

        void parameterGestureChanged (int, bool starting) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            entries += (entries.empty() ? "" : ", ") + std::string (starting ? "begin" : "end");
        }

        juce::AudioProcessorParameter& parameter;
        std::mutex mutex;
        std::string entries;
    };

    /** The mean brightness of an area of a capture. */
    float brightnessOf (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());
        double sum = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();

        return area.isEmpty() ? 0.0f : (float) (sum / (double) (area.getWidth() * area.getHeight()));
    }

    /** The zoom step the open zoom menu of a window drawn at a scale marks: the one row lit in the
        grey of a selected row, left of its text; -1 when no row or more than one is. */
    int markedZoomStep (const juce::Image& window, float scale)
    {
        int marked = -1;

        for (int i = 0; i < BVWindowZoom::numItems; ++i)
        {
            const auto row = juce::Rectangle<float> (13.0f, 37.0f + 20.0f * (float) i, 6.0f, 12.0f) * scale;

            if (brightnessOf (window, row.toNearestInt()) > 0.2f)
                marked = (marked == -1 ? BVWindowZoom::percentages[i] : -2);
        }

        return marked < 0 ? -1 : marked;
    }

    constexpr int settle = 400;
}

class EditorThroughBinaryTest : public PluginBinaryTest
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

TEST_F (EditorThroughBinaryTest, theHostSeesTheWindowFollowTheLayoutToggleAndTheZoom)
{
    hosting::EditorSession session (*host, false);
    ASSERT_TRUE (session.isOpen());

    juce::Rectangle<int> atOpen, compact, largeAgain, zoomed, zoomedBack;

    session.then (settle, [&] { atOpen = session.getWindowSize(); session.clickLayoutToggle(); });
    session.then (settle, [&] { compact = session.getWindowSize(); session.clickLayoutToggle(); });
    session.then (settle, [&] { largeAgain = session.getWindowSize(); session.clickZoomButton(); });
    session.then (settle, [&] { session.clickZoomStep (150); });
    session.then (settle, [&] { zoomed = session.getWindowSize(); session.clickZoomButton(); });
    session.then (settle, [&] { session.clickZoomStep (100); });
    session.then (settle, [&] { zoomedBack = session.getWindowSize(); });
    session.run();

    EXPECT_EQ (atOpen, juce::Rectangle<int> (1224, 720));
    EXPECT_EQ (compact, juce::Rectangle<int> (1024, 460));
    EXPECT_EQ (largeAgain, juce::Rectangle<int> (1224, 720));
    EXPECT_EQ (zoomed, juce::Rectangle<int> (1836, 1080));
    EXPECT_EQ (zoomedBack, juce::Rectangle<int> (1224, 720));
    EXPECT_GE (session.getFirstContentMilliseconds(), 0.0);
}

TEST_F (EditorThroughBinaryTest, aZoomPickedInOneOfTwoWindowsResizesBothHostWindows)
{
    // A second instance of the same binary in the same host process: the two share the plug-in's
    // one desktop, and so its one global scale factor.
    auto secondHost = loadPlugin();
    ASSERT_NE (secondHost, nullptr);

    hosting::EditorSession first (*host, false);
    hosting::EditorSession second (*secondHost, false);
    ASSERT_TRUE (first.isOpen());
    ASSERT_TRUE (second.isOpen());

    juce::Rectangle<int> firstZoomed, secondZoomed, firstBack, secondBack;

    first.then (settle, [&] { first.clickZoomButton(); });
    first.then (settle, [&] { first.clickZoomStep (150); });
    first.then (settle, [&] { firstZoomed = first.getWindowSize(); secondZoomed = second.getWindowSize(); });
    first.then (settle, [&] { second.clickZoomButton(); });
    first.then (settle, [&] { second.clickZoomStep (100); });
    first.then (settle, [&] { firstBack = first.getWindowSize(); secondBack = second.getWindowSize(); });
    first.run();

    EXPECT_EQ (firstZoomed, juce::Rectangle<int> (1836, 1080));
    EXPECT_EQ (secondZoomed, juce::Rectangle<int> (1836, 1080)) << "the other host window follows";
    EXPECT_EQ (firstBack, juce::Rectangle<int> (1224, 720)) << "and back, picked in the other window";
    EXPECT_EQ (secondBack, juce::Rectangle<int> (1224, 720));
}

TEST_F (EditorThroughBinaryTest, everyWindowOpensOnTheLastZoomPickedInAnyWindowOfTheProcess)
{
    // Three instances of the binary in one host process; the third is made before any pick.
    auto secondHost = loadPlugin();
    auto madeEarly = loadPlugin();
    ASSERT_NE (secondHost, nullptr);
    ASSERT_NE (madeEarly, nullptr);

    const juce::Rectangle<int> at125 (1530, 900), at150 (1836, 1080), at100 (1224, 720);
    const auto settingsFile = dataFolders.userDataHome().getChildFile ("Brisvalde/Pivrel/Pivrel.settings");

    const auto zoomOnDisk = [&settingsFile]
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        return juce::PropertiesFile (settingsFile, options).getValue ("Zoom", "none");
    };

    auto first = std::make_unique<hosting::EditorSession> (*host, false);
    auto second = std::make_unique<hosting::EditorSession> (*secondHost, false);
    ASSERT_TRUE (first->isOpen());
    ASSERT_TRUE (second->isOpen());

    juce::Rectangle<int> secondAtFirstPick;
    first->then (settle, [&] { first->clickZoomButton(); });
    first->then (settle, [&] { first->clickZoomStep (125); });
    first->then (settle, [&] { secondAtFirstPick = second->getWindowSize(); });
    first->run();
    EXPECT_EQ (secondAtFirstPick, at125);

    // The second window is closed while the first one picks again.
    second.reset();
    first->then (settle, [&] { first->clickZoomButton(); });
    first->then (settle, [&] { first->clickZoomStep (150); });
    first->then (settle, [] {});
    first->run();

    second = std::make_unique<hosting::EditorSession> (*secondHost, false);
    ASSERT_TRUE (second->isOpen());
    juce::Rectangle<int> firstAfter, secondReopened;
    second->then (settle, [&] { firstAfter = first->getWindowSize(); secondReopened = second->getWindowSize(); });
    second->run();

    EXPECT_EQ (secondReopened, at150) << "the reopened window takes the last pick";
    EXPECT_EQ (firstAfter, at150) << "and does not take the other one back";
    EXPECT_EQ (zoomOnDisk(), "150");

    // The instance made before the picks opens its first window, alone, on the last one and marks it.
    second.reset();
    first.reset();
    hosting::EditorSession third (*madeEarly, false);
    ASSERT_TRUE (third.isOpen());

    juce::Rectangle<int> thirdAtOpen, thirdAfterwards;
    juce::Image thirdMenu;
    float thirdScale = 0.0f;
    third.then (settle, [&] { thirdAtOpen = third.getWindowSize(); third.clickZoomButton(); });
    third.then (settle, [&] { thirdMenu = third.capture(); thirdScale = third.getPluginScale(); third.clickZoomStep (75); });

    // Back to 100 % through a step that is no marked one either way, as the next test expects it.
    third.then (settle, [&] { third.clickZoomButton(); });
    third.then (settle, [&] { third.clickZoomStep (100); });
    third.then (settle, [&] { thirdAfterwards = third.getWindowSize(); });
    third.run();

    EXPECT_EQ (thirdAtOpen, at150);
    ASSERT_TRUE (thirdMenu.isValid());
    EXPECT_EQ (markedZoomStep (thirdMenu, thirdScale), 150);
    EXPECT_EQ (thirdAfterwards, at100);
    EXPECT_EQ (zoomOnDisk(), "100");
}

TEST_F (EditorThroughBinaryTest, aParameterSetByTheHostAppearsInTheWindow)
{
    hosting::EditorSession session (*host, true);
    ASSERT_TRUE (session.isOpen());

    // The MIX knob of the master section, drawn turned by its value.
    const juce::Rectangle<int> knob (1124, 600, 42, 42);
    juce::Image before, after;

    session.then (settle, [&] { host->setParameter (9, 0.0f); });
    session.then (settle, [&] { before = session.capture(); host->setParameter (9, 1.0f); });
    session.then (settle, [&] { after = session.capture(); });
    session.run();

    ASSERT_TRUE (before.isValid());
    ASSERT_TRUE (after.isValid());

    int differing = 0;

    for (int y = knob.getY(); y < knob.getBottom(); ++y)
        for (int x = knob.getX(); x < knob.getRight(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                ++differing;

    EXPECT_GT (differing, 40);
}

TEST_F (EditorThroughBinaryTest, aClickInTheWindowReachesTheHostInsideAGesture)
{
    auto& freeze = *host->getInstance().getParameters()[3];
    HostSideLog log (freeze);
    hosting::EditorSession session (*host, true);
    ASSERT_TRUE (session.isOpen());

    float shownBefore = 0.0f, shownAfter = 0.0f;
    const juce::Rectangle<int> freezeBox (1005, 388, 72, 25);

    session.then (settle, [&] { shownBefore = brightnessOf (session.capture(), freezeBox); session.click (1041, 400); });
    session.then (settle, [&] { shownAfter = brightnessOf (session.capture(), freezeBox); });
    session.run();

    EXPECT_EQ (host->getParameter (3), 1.0f);
    EXPECT_EQ (log.joined(), "begin, value 1.00, end");
    EXPECT_NE (shownBefore, shownAfter);
}

/** A point beside the large layout's window, in its units, where a button held on the window
    comes up over another window. */
constexpr juce::Point<float> outside { 1300.0f, 760.0f };

// The host closes the window while the user drags the feedback slider; the button comes up
// outside any window of the plug-in's. In the window the host opens next, the first drag works
// like any other: it reaches the host inside a gesture of its own.
TEST_F (EditorThroughBinaryTest, theFirstDragInAWindowReopenedAfterAClosedDragWorks)
{
    auto& feedback = *host->getInstance().getParameters()[2];
    constexpr float trackY = 338.0f;    // the feedback slider's track in the large layout

    HostSideLog closedDuringTheDrag (feedback);

    {
        hosting::EditorSession session (*host, false);
        ASSERT_TRUE (session.isOpen());

        session.then (settle, [&] { session.press (1060.0f, trackY); });
        session.then (60, [&] { session.dragTo (1080.0f, trackY); });
        session.then (60, [&] { session.dragTo (1100.0f, trackY); });
        session.then (settle, [] {});
        session.run();

        const auto entries = juce::String (closedDuringTheDrag.joined());
        EXPECT_TRUE (entries.startsWith ("begin, value")) << entries;
        EXPECT_FALSE (entries.contains ("end")) << "the drag is still under way: " << entries;

        // The session's end is the host's close; the button comes up after it, beside the next
        // window.
    }

    EXPECT_TRUE (juce::String (closedDuringTheDrag.joined()).endsWith (", end")) << "the close ends the drag's gesture";

    HostSideLog reopened (feedback);
    hosting::EditorSession session (*host, false);
    ASSERT_TRUE (session.isOpen());

    const auto before = host->getParameter (2);
    session.then (settle, [&] { session.release (outside.x, outside.y); });
    session.then (settle, [&] { session.press (1120.0f, trackY); });
    session.then (60, [&] { session.dragTo (1140.0f, trackY); });
    session.then (60, [&] { session.release (1140.0f, trackY); });
    session.then (settle, [] {});
    session.run();

    const auto entries = juce::String (reopened.joined());
    EXPECT_GT (host->getParameter (2), before) << entries;
    EXPECT_TRUE (entries.startsWith ("begin, value")) << entries;
    EXPECT_TRUE (entries.endsWith (", end")) << entries;
    EXPECT_EQ (entries.indexOf ("begin"), entries.lastIndexOf ("begin")) << entries;
}

// The host hides its window while the user drags DELAY TIME (as Ardour does when the user closes
// a plug-in's window) and shows the same editor again later; the button came up over another
// window meanwhile, unseen. The drag's gesture ends once, when the button is up, and no value
// moves after the hide; the next drag, on FEEDBACK, is a gesture of its own on FEEDBACK.
TEST_F (EditorThroughBinaryTest, aDragCutOffByTheHostHidingItsWindowEndsThereAndTheNextDragIsItsOwn)
{
    auto& time = *host->getInstance().getParameters()[0];
    auto& feedback = *host->getInstance().getParameters()[2];
    constexpr float timeTrackY = 241.0f, feedbackTrackY = 338.0f;    // the sliders' tracks, large layout

    HostSideLog timeLog (time), feedbackLog (feedback);
    hosting::EditorSession session (*host, false);
    ASSERT_TRUE (session.isOpen());

    std::string timeAtTheHide;
    float timeValueAtTheHide = 0.0f, feedbackBefore = 0.0f;

    session.then (settle, [&] { session.press (1020.0f, timeTrackY); });
    session.then (60, [&] { session.dragTo (1080.0f, timeTrackY); });
    session.then (60, [&] { session.dragTo (1140.0f, timeTrackY); });
    session.then (60, [&]
    {
        timeAtTheHide = timeLog.joined();
        timeValueAtTheHide = host->getParameter (0);
        session.hideWindow();
    });
    session.then (100, [&] { session.release (outside.x, outside.y); });
    session.then (300, [&] { session.showWindow(); });
    session.then (settle, [&] { feedbackBefore = host->getParameter (2); session.press (1060.0f, feedbackTrackY); });
    session.then (60, [&] { session.dragTo (1090.0f, feedbackTrackY); });
    session.then (60, [&] { session.dragTo (1120.0f, feedbackTrackY); });
    session.then (60, [&] { session.release (1120.0f, feedbackTrackY); });
    session.then (settle, [] {});
    session.run();

    EXPECT_TRUE (juce::String (timeAtTheHide).startsWith ("begin, value")) << timeAtTheHide;
    EXPECT_FALSE (juce::String (timeAtTheHide).contains ("end")) << "the drag is under way at the hide: " << timeAtTheHide;
    EXPECT_EQ (timeLog.joined(), timeAtTheHide + ", end") << "ended once; nothing moved after the hide";
    EXPECT_EQ (host->getParameter (0), timeValueAtTheHide);

    const auto entries = juce::String (feedbackLog.joined());
    EXPECT_TRUE (entries.startsWith ("begin, value")) << entries;
    EXPECT_TRUE (entries.endsWith (", end")) << entries;
    EXPECT_EQ (entries.indexOf ("begin"), entries.lastIndexOf ("begin")) << entries;
    EXPECT_GT (host->getParameter (2), feedbackBefore);
}

// The user holds the layout toggle (which acts on any release) while the host closes the window:
// a host that deletes the editor and opens a new one, and one that hides the window and shows the
// same editor again. The toggle does not act, so the window comes back in the large layout, and
// the first click afterwards, on FREEZE, is a gesture of its own.
TEST_F (EditorThroughBinaryTest, aButtonHeldWhileTheHostClosesTheWindowDoesNotAct)
{
    auto& freeze = *host->getInstance().getParameters()[3];
    const juce::Point<float> layoutToggle (1224.0f - 27.0f, 720.0f - 27.0f), freezeBox (1041.0f, 400.0f);

    for (const bool editorDeleted : { true, false })
    {
        SCOPED_TRACE (editorDeleted ? "editor deleted" : "window hidden");
        HostSideLog freezeLog (freeze);
        const auto freezeBefore = host->getParameter (3);
        juce::Rectangle<int> reopened;

        auto session = std::make_unique<hosting::EditorSession> (*host, false);
        ASSERT_TRUE (session->isOpen());
        session->then (settle, [&] { session->press (layoutToggle.x, layoutToggle.y); });

        if (editorDeleted)
        {
            session->then (100, [] {});
            session->run();
            session.reset();       // the host's close; the button comes up after it
            session = std::make_unique<hosting::EditorSession> (*host, false);
            ASSERT_TRUE (session->isOpen());
            session->then (settle, [&] { session->release (outside.x, outside.y); });
        }
        else
        {
            session->then (100, [&] { session->hideWindow(); });
            session->then (100, [&] { session->release (outside.x, outside.y); });
            session->then (300, [&] { session->showWindow(); });
        }

        session->then (settle, [&] { reopened = session->getWindowSize(); session->click (freezeBox.x, freezeBox.y); });
        session->then (settle, [] {});
        session->run();

        EXPECT_EQ (reopened, juce::Rectangle<int> (1224, 720)) << "still the large layout";
        EXPECT_EQ (freezeLog.joined(), std::string ("begin, value ") + (freezeBefore < 0.5f ? "1.00" : "0.00") + ", end");
    }
}

TEST_F (EditorThroughBinaryTest, openingAndClosingFiftyTimesWhileAudioPlaysStaysClean)
{
    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE (round);
        hosting::EditorSession session (*host, true);
        ASSERT_TRUE (session.isOpen());
        session.then (round % 5 == 0 ? 120 : 15, [] {});
        session.run();
    }

    // The plug-in still plays.
    const auto output = hosting::renderOffline (*host, makeTestSignal (2, 4096, 44100.0));
    EXPECT_EQ (countNonFiniteSamples (output), 0);
}

} // namespace pivrel::integration
