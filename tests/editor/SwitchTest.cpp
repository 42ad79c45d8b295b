#include "editor/HorizontalSwitch.h"
#include "editor/HorizontalSwitch3.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
    template <typename SwitchType>
    struct Wired
    {
        explicit Wired (int width, int height = 20, float initial = 0.0f)
        {
            control.setBounds (0, 0, width, height);
            control.setParameterIndex (3);
            control.setCallback (&owner);
            control.setValue (initial, false);
        }

        void press (float x)               { control.mouseDown (mouseAt (control, { x, 10.0f }, leftButton(), 1, { x, 10.0f })); }
        void moveTo (float x)              { control.mouseDrag (mouseAt (control, { x, 10.0f }, leftButton())); }
        void release (float x, float y = 10.0f) { control.mouseUp (mouseAt (control, { x, y })); }

        RecordingCallback owner;
        SwitchType control;
    };

    /** The left edge of the drawn thumb: the first column, in the thumb's row, that is lighter
        than the dark track. */
    int paintedThumbX (juce::Component& c)
    {
        const auto image = paintToImage (c);
        const int y = c.getHeight() / 2;

        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.3f)
                return x;

        return -1;
    }
}

TEST (HorizontalSwitch, DragFlipsAtHalfTheWidth)
{
    // 38 wide, at 0: 18 pixels to the left is not enough, 19 (candidate exactly 0.5) is.
    Wired<HorizontalSwitch> s (38);
    s.press (30.0f);
    s.moveTo (12.0f);
    EXPECT_FLOAT_EQ (s.control.getValue(), 0.0f);
    s.moveTo (11.0f);
    EXPECT_FLOAT_EQ (s.control.getValue(), 1.0f);
    s.moveTo (5.0f);                        // further on: no second report
    s.release (5.0f);

    // Released inside after the drag: one more valueChanged (1), no toggle back.
    EXPECT_FLOAT_EQ (s.control.getValue(), 1.0f);
    EXPECT_EQ (s.owner.kinds(), "begin value value end");
    EXPECT_EQ (s.owner.values(), (std::vector<float> { 1.0f, 1.0f }));
    EXPECT_FALSE (s.control.changedDuringDrag);

    // From 1, the mouse must be more than half the width to the right.
    s.owner.calls.clear();
    s.press (5.0f);
    s.moveTo (24.0f);                       // exactly half: candidate 0.5 stays on
    EXPECT_FLOAT_EQ (s.control.getValue(), 1.0f);
    s.moveTo (25.0f);
    EXPECT_FLOAT_EQ (s.control.getValue(), 0.0f);
    s.release (60.0f);                      // outside: no final report
    EXPECT_EQ (s.owner.kinds(), "begin value end");
}

TEST (HorizontalSwitch, ClickTogglesWithinOneGesture)
{
    Wired<HorizontalSwitch> s (38, 20, 1.0f);
    click (s.control, { 10.0f, 10.0f });
    EXPECT_FLOAT_EQ (s.control.getValue(), 0.0f);
    EXPECT_EQ (s.owner.kinds(), "begin value end");
    EXPECT_EQ (s.owner.values(), std::vector<float> { 0.0f });

    click (s.control, { 10.0f, 10.0f });
    EXPECT_FLOAT_EQ (s.control.getValue(), 1.0f);
}

TEST (HorizontalSwitch, ReleaseOutsideSendsOnlyBeginAndEnd)
{
    struct Case { float x, y; };
    const Case outside[] = { { 38.0f, 10.0f }, { -1.0f, 10.0f }, { 10.0f, 20.0f }, { 10.0f, -1.0f } };

    for (auto& c : outside)
    {
        Wired<HorizontalSwitch> s (38);
        s.press (10.0f);
        s.release (c.x, c.y);
        EXPECT_FLOAT_EQ (s.control.getValue(), 0.0f);
        EXPECT_EQ (s.owner.kinds(), "begin end") << c.x << "," << c.y;
    }
}

TEST (HorizontalSwitch, WithoutAParameterIndexOnlyValuesAreReported)
{
    Wired<HorizontalSwitch> s (38);
    s.control.setParameterIndex (-1);
    s.control.mouseEnter (mouseAt (s.control, { 1, 1 }));
    click (s.control, { 10.0f, 10.0f });
    s.control.mouseExit (mouseAt (s.control, { 1, 1 }));
    EXPECT_EQ (s.owner.kinds(), "value");
    EXPECT_EQ (s.owner.calls[0].index, -1);

    // With an index, hovering is reported.
    Wired<HorizontalSwitch> t (38);
    t.control.mouseEnter (mouseAt (t.control, { 1, 1 }));
    t.control.mouseExit (mouseAt (t.control, { 1, 1 }));
    EXPECT_EQ (t.owner.kinds(), "entered exited");

    // Without a callback the switch still toggles.
    HorizontalSwitch lone;
    lone.setSize (38, 20);
    click (lone, { 10.0f, 10.0f });
    EXPECT_FLOAT_EQ (lone.getValue(), 1.0f);
}

TEST (HorizontalSwitch3, DragSnapsBetweenThreePositions)
{
    // 56 wide, at 0.5: 10 pixels right (dragValue ~0.679) goes to 1, 10 back (~0.5) returns to 0.5.
    Wired<HorizontalSwitch3> s (56, 20, 0.5f);
    s.press (28.0f);
    s.moveTo (38.0f);
    EXPECT_FLOAT_EQ (s.control.getValue(), 1.0f);
    s.moveTo (28.0f);
    EXPECT_FLOAT_EQ (s.control.getValue(), 0.5f);
    s.moveTo (18.0f);                       // dragValue ~0.32: left end
    EXPECT_FLOAT_EQ (s.control.getValue(), 0.0f);
    s.release (18.0f);
    EXPECT_EQ (s.owner.kinds(), "begin value value value value end");
    EXPECT_EQ (s.owner.values(), (std::vector<float> { 1.0f, 0.5f, 0.0f, 0.0f }));

    // From the middle: more than 0.16 of the width right, or more than 0.17 left.
    struct Case { float dx; float expected; };
    const Case cases[] = { { 8.0f, 0.5f }, { 9.0f, 1.0f }, { -9.0f, 0.5f }, { -10.0f, 0.0f } };

    for (auto& c : cases)
    {
        Wired<HorizontalSwitch3> t (56, 20, 0.5f);
        t.press (28.0f);
        t.moveTo (28.0f + c.dx);
        EXPECT_FLOAT_EQ (t.control.getValue(), c.expected) << c.dx;
    }
}

TEST (HorizontalSwitch3, ClickSnapsAnOwnersInBetweenValue)
{
    struct Case { float given; float expected; };
    const Case cases[] = { { 0.4f, 0.5f }, { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 0.2f, 0.0f }, { 0.7f, 1.0f } };

    for (auto& c : cases)
    {
        Wired<HorizontalSwitch3> s (56, 20, c.given);
        click (s.control, { 28.0f, 10.0f });
        EXPECT_FLOAT_EQ (s.control.getValue(), c.expected) << c.given;
        EXPECT_EQ (s.owner.kinds(), "begin value end");
        EXPECT_FLOAT_EQ (s.owner.values().at (0), c.expected);
    }

    EXPECT_EQ (HorizontalSwitch3::positionOf (0.33f), 1);
    EXPECT_EQ (HorizontalSwitch3::positionOf (0.66f), 1);
    EXPECT_EQ (HorizontalSwitch3::positionOf (0.3299f), 0);
    EXPECT_EQ (HorizontalSwitch3::positionOf (0.6601f), 2);
}

TEST (HorizontalSwitch3, ReleaseOutsideSendsOnlyBeginAndEnd)
{
    Wired<HorizontalSwitch3> s (56, 20, 0.4f);
    s.press (28.0f);
    s.release (100.0f);
    EXPECT_FLOAT_EQ (s.control.getValue(), 0.4f);
    EXPECT_EQ (s.owner.kinds(), "begin end");
}

TEST (Switches, ThumbPositions)
{
    // Height 20: a 16-pixel thumb at x = 2 or x = w - 18; the middle of a 56-wide switch at 20.
    Wired<HorizontalSwitch> two (38, 20, 1.0f);
    EXPECT_EQ (two.control.getThumbX(), 2);
    EXPECT_EQ (paintedThumbX (two.control), 2);
    two.control.setValue (0.0f);
    EXPECT_EQ (two.control.getThumbX(), 20);
    EXPECT_EQ (paintedThumbX (two.control), 20);

    Wired<HorizontalSwitch3> three (56, 20, 0.0f);
    const std::pair<float, int> positions[] = { { 0.0f, 2 }, { 0.5f, 20 }, { 1.0f, 38 } };

    for (auto& [v, x] : positions)
    {
        three.control.setValue (v);
        EXPECT_EQ (three.control.getThumbX(), x) << v;
        EXPECT_EQ (paintedThumbX (three.control), x) << v;
    }

    // Halves round to even: a 57-wide switch puts the middle thumb at 20.5 -> 20.
    Wired<HorizontalSwitch3> odd (57, 20, 0.5f);
    EXPECT_EQ (odd.control.getThumbX(), 20);

    // While pressed the thumb follows the running drag value.
    three.control.setValue (0.5f);
    three.press (28.0f);
    three.control.dragValue = 0.9f;
    EXPECT_EQ (three.control.getThumbX(), 38);
}

TEST (Switches, DisabledLookFadesThumbAndDotButNotTheTrack)
{
    juce::Component parent;
    HorizontalSwitch s;
    parent.addAndMakeVisible (s);
    s.setBounds (0, 0, 38, 20);
    s.setValue (1.0f);

    const auto enabled = paintToImage (s);
    parent.setEnabled (false);
    const auto disabled = paintToImage (s);

    // The track at the far right is the same; the thumb's dot (green) is much weaker.
    EXPECT_EQ (enabled.getPixelAt (30, 10).getARGB(), disabled.getPixelAt (30, 10).getARGB());
    const auto dotOn = enabled.getPixelAt (10, 10);
    const auto dotOff = disabled.getPixelAt (10, 10);
    EXPECT_EQ (dotOn.getARGB(), 0xff91c658u);
    EXPECT_LT (dotOff.getGreen(), dotOn.getGreen() / 2);

    // The two-position dot shows offColour below 0.5.
    parent.setEnabled (true);
    s.setValue (0.0f);
    EXPECT_EQ (paintToImage (s).getPixelAt (28, 10).getARGB(), 0xffcb6104u);
}
