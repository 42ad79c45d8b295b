// Widgets in a real desktop window, driven through the window's own event dispatch rather than
// by calling the handlers directly. These need an X display: run the runner under xvfb-run.
// Without a display they are skipped (and everything else in the runner works headless).

#include "editor/BVImageKnob.h"
#include "editor/DisplayScale.h"
#include "editor/HorizontalSwitch.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/editor/window/RealWindow.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
    struct DesktopWindow : public ::testing::Test
    {
        void SetUp() override
        {
            if (! window_test::hasDisplay())
                GTEST_SKIP() << "no display (run under xvfb-run)";

            window.content.addAndMakeVisible (knob);
            window.content.addAndMakeVisible (toggle);
            knob.setBounds (20, 40, 42, 42);
            knob.size = 42;
            knob.image = &picture;
            knob.setParameterIndex (5);
            knob.setCallback (&owner);
            toggle.setBounds (120, 50, 38, 20);
            toggle.setParameterIndex (25);
            toggle.setCallback (&owner);

            ASSERT_TRUE (window.open (200, 120));
        }

        BVImageKnob knob;
        HorizontalSwitch toggle;
        juce::Image picture { solidImage (42, 42) };
        RecordingCallback owner;
        window_test::RealWindow window;
    };
}

TEST_F (DesktopWindow, KnobDragAndWheelArriveAsBracketedGestures)
{
    EXPECT_GE (primaryDisplayScale(), 1.0f);

    const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    knob.setValue (0.2f);

    window.mouse ({ 41.0f, 70.0f }, {});
    window.mouse ({ 41.0f, 70.0f }, button);
    for (int i = 1; i <= 10; ++i)
        window.mouse ({ 41.0f, 70.0f - 4.0f * (float) i }, button);
    window.mouse ({ 41.0f, 30.0f }, {});

    EXPECT_NEAR (knob.getValue(), 0.2f + 40.0f * 0.45f / 60.0f, 1.0e-4f);
    ASSERT_GE (owner.calls.size(), 4u);
    EXPECT_EQ (owner.calls.front().kind, "entered");
    const auto kinds = owner.kinds();
    EXPECT_NE (kinds.find ("begin show value"), std::string::npos) << kinds;
    EXPECT_NE (kinds.find ("value released end"), std::string::npos) << kinds;

    window.mouse ({ 41.0f, 60.0f }, {});          // back over the knob
    owner.calls.clear();
    window.wheel ({ 41.0f, 60.0f }, 0.1f);
    EXPECT_EQ (owner.kinds(), "begin value end");
}

TEST_F (DesktopWindow, SwitchClickedThroughTheWindowTogglesOnce)
{
    window.mouse ({ 130.0f, 60.0f }, {});
    owner.calls.clear();
    window.click ({ 130.0f, 60.0f });

    EXPECT_FLOAT_EQ (toggle.getValue(), 1.0f);
    EXPECT_EQ (owner.kinds(), "begin value end");
}
