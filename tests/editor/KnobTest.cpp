/*
 * Tests the image knob's gestures and drawing: drag, wheel, double-click, step snapping, the
 * owner's poll, hover, the painted angle, and the on/off knob's choice of picture. The fixture
 * builds a 42-pixel knob at (100, 40) with parameter index 7, a recording callback as its owner
 * and a solid picture. Each test drives mouse events into the knob, directly or through the drag
 * and click helpers. It then checks the knob's value and the ordered kinds of calls the recorder
 * logged. Angle tests render the knob and find the centre of its drawn mark.
 */
#include "editor/BVImageKnob.h"
#include "editor/DisplayScale.h"
#include "editor/OnOffKnob.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
    // Members are declared owner, picture, knob, so the knob is built last and destroyed first,
    // before the callback and the image it points to.
    struct KnobFixture : public ::testing::Test
    {
        KnobFixture()
        {
            // With bounds at (100, 40) and side 42, the knob's centre in its parent is (100 + 21,
            // 40 + 21) = (121, 61), the point the showValue check expects.
            knob.setBounds (100, 40, 42, 42);
            knob.size = 42;
            // Every recorded call must carry this index 7, as the press-drag-release test checks
            // for each entry.
            knob.setParameterIndex (7);
            knob.setCallback (&owner);
            knob.image = &picture;
        }

        RecordingCallback owner;
        juce::Image picture { solidImage (42, 42) };
        BVImageKnob knob;
    };

    /** The angle (radians, clockwise from upright) of a picture with one mark at its top, as
        the knob draws it: found from the centre of the drawn mark. */
    float paintedAngle (BVImageKnob& knob)
    {
        // Renders the knob, takes the bounds of the pixels that pass the 127 threshold, and
        // measures the angle of that mark's centre.
        const auto image = paintToImage (knob);
        const auto mark = opaqueBounds (image, 127);
        const auto centre = mark.toFloat().getCentre();
        // atan2 (dx, -dy) from the picture's centre (21, 21) gives 0 for a mark straight up and
        // grows clockwise: a mark centred at (38, 21) gives atan2 (17, 0) = pi / 2.
        return std::atan2 (centre.x - 21.0f, 21.0f - centre.y);
    }
}

TEST_F (KnobFixture, DragUpwardRaisesByPointFourFivePerPixelOverSixty)
{
    // Each case gives the rise expected from dy * -0.45 / max (60, height), divided by ten with
    // Alt held.
    struct Case { int height; bool alt; float dy; float expectedRise; };
    const Case cases[] = {
        { 42, false, -100.0f, 0.75f },     // 100 * 0.45 / max (60, 42)
        { 42, true,  -100.0f, 0.075f },    // a tenth with Alt held
        { 65, false, -100.0f, 100.0f * 0.45f / 65.0f },
        { 42, false,   40.0f, -0.3f },     // dragging down lowers
    };

    for (auto& c : cases)
    {
        knob.setSize (c.height, c.height);
        // Upward drags start at 0.1 and downward ones at 0.9, so the rise stays inside 0..1 and no
        // clamping spoils the check: 0.1 + 0.75 = 0.85 and 0.9 - 0.3 = 0.6.
        const float start = c.dy < 0 ? 0.1f : 0.9f;
        knob.setValue (start);
        // Cleared per case so that front() and back() are this drag's first and last reports.
        owner.calls.clear();

        drag (knob, { 21.0f, 30.0f }, { 21.0f, 30.0f + c.dy }, c.alt);

        // The trace prints the height and Alt state so a failing case can be told apart.
        EXPECT_NEAR (knob.getValue() - start, c.expectedRise, 1.0e-4f) << c.height << (c.alt ? " alt" : "");
        EXPECT_EQ (owner.calls.front().kind, "begin");
        EXPECT_EQ (owner.calls.back().kind, "end");
    }

    // A 65-pixel knob needs 65 / 0.45 pixels for the full range.
    knob.setSize (65, 65);
    knob.setValue (0.0f);
    // 145 pixels at 0.45 / 65 per pixel give 1.0038, just past the full range of 65 / 0.45 = 144.4
    // pixels, so the value must land clamped at exactly 1.
    drag (knob, { 30.0f, 200.0f }, { 30.0f, 200.0f - 145.0f }, false, 145);
    EXPECT_FLOAT_EQ (knob.getValue(), 1.0f);
}

TEST_F (KnobFixture, PressDragReleaseReportInOrderAndEveryDragEventReports)
{
    // Starting at 0.95, the first 10-pixel step already adds 0.075 and would pass 1, so nine of
    // the ten drag events push against the top.
    knob.setValue (0.95f);
    drag (knob, { 21.0f, 30.0f }, { 21.0f, -70.0f }, false, 10);   // ten events, all but the first past the top

    // One value report per drag event, even when the clamped value did not change; show follows
    // begin, and released comes before end.
    EXPECT_EQ (owner.kinds(), "begin show value value value value value value value value value value released end");
    EXPECT_FLOAT_EQ (knob.getValue(), 1.0f);

    const auto values = owner.values();
    ASSERT_EQ (values.size(), 10u);
    // The last reported value is the clamped top, not the unclamped sum.
    EXPECT_FLOAT_EQ (values.back(), 1.0f);

    for (auto& c : owner.calls)
        EXPECT_EQ (c.index, 7);

    // showValue carries the knob's centre in its parent's coordinates.
    EXPECT_EQ (owner.calls[1].centre, juce::Point<float> (121.0f, 61.0f));

    // And at the bottom end.
    owner.calls.clear();
    // Dragging 400 pixels down gives a fall of 400 * 0.45 / 60 = 3, far past the bottom, and each
    // of the five events still reports.
    drag (knob, { 21.0f, 0.0f }, { 21.0f, 400.0f }, false, 5);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.0f);
    EXPECT_EQ (owner.values().size(), 5u);
}

TEST_F (KnobFixture, SteppedKnobSnapsOnReleaseByTruncation)
{
    // Four steps put the snap points at 0, 1/3, 2/3 and 1.
    knob.numSteps = 4;

    struct Case { float released; float snapped; bool reportsSnap; };
    const Case cases[] = {
        { 0.70f, 2.0f / 3.0f, true },
        { 0.999f, 2.0f / 3.0f, true },
        { 1.0f, 1.0f, false },
        { 1.0f / 3.0f, 1.0f / 3.0f, false },
    };

    for (auto& c : cases)
    {
        owner.calls.clear();
        knob.mouseDown (mouseAt (knob, { 21, 21 }, leftButton()));
        // Set without notification, so the only value report can be the one the snap on release
        // makes.
        knob.setValue (c.released, false);
        knob.mouseUp (mouseAt (knob, { 21, 21 }));

        EXPECT_FLOAT_EQ (knob.getValue(), c.snapped) << c.released;
        // A release already on a step point reports no value, as in the 1.0 and 1/3 cases.
        EXPECT_EQ (owner.kinds(), c.reportsSnap ? "begin show value released end" : "begin show released end") << c.released;
    }
}

TEST_F (KnobFixture, DoubleClickSetsTheOwnersDefaultAsOneGesture)
{
    owner.defaultValue = 0.25f;
    knob.setValue (0.9f);
    // The last argument is the click count; a double-click asks the owner for its default and
    // applies it inside one begin/end.
    knob.mouseDoubleClick (mouseAt (knob, { 21, 21 }, leftButton(), 2));

    EXPECT_EQ (owner.kinds(), "begin show value released end");
    EXPECT_FLOAT_EQ (owner.values().at (0), 0.25f);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.25f);

    // Without a callback a double-click does nothing.
    knob.setCallback (nullptr);
    knob.mouseDoubleClick (mouseAt (knob, { 21, 21 }, leftButton(), 2));
    EXPECT_FLOAT_EQ (knob.getValue(), 0.25f);
}

TEST_F (KnobFixture, WheelChangesAreBracketedByAGesture)
{
    struct Case { float deltaY; bool alt; float rise; };
    // One wheel deltaY of 0.1 moves the value by 0.02, that is 0.2 per unit of delta, and by a
    // tenth of that with Alt held.
    const Case cases[] = { { 0.1f, false, 0.02f }, { 0.1f, true, 0.002f }, { -0.1f, false, -0.02f } };

    for (auto& c : cases)
    {
        knob.setValue (0.5f);
        owner.calls.clear();

        juce::MouseWheelDetails wheel {};
        wheel.deltaY = c.deltaY;
        knob.mouseWheelMove (mouseAt (knob, { 21, 21 }, c.alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys()), wheel);

        EXPECT_NEAR (knob.getValue() - 0.5f, c.rise, 1.0e-6f);
        // Unlike a drag, a wheel gesture reports neither show nor released.
        EXPECT_EQ (owner.kinds(), "begin value end");
    }

    // Clamped at the ends, and not snapped on a stepped knob.
    knob.numSteps = 4;
    // 0.95 + 1.0 * 0.2 = 1.15, clamped to 1.
    knob.setValue (0.95f);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    knob.mouseWheelMove (mouseAt (knob, { 21, 21 }), wheel);
    EXPECT_FLOAT_EQ (knob.getValue(), 1.0f);
    knob.setValue (0.5f);
    wheel.deltaY = 0.1f;
    // On a 4-step knob, 0.5 + 0.02 stays 0.52 rather than snapping to 1/3 or 2/3.
    knob.mouseWheelMove (mouseAt (knob, { 21, 21 }), wheel);
    EXPECT_NEAR (knob.getValue(), 0.52f, 1.0e-6f);

    // During a drag the wheel adds no gesture of its own.
    owner.calls.clear();
    // Calls are cleared before the press, so the only begin must be the press's own; the wheel
    // inside the drag must add none.
    knob.mouseDown (mouseAt (knob, { 21, 21 }, leftButton()));
    knob.mouseWheelMove (mouseAt (knob, { 21, 21 }, leftButton()), wheel);
    knob.mouseUp (mouseAt (knob, { 21, 21 }));
    EXPECT_EQ (owner.calls[0].kind, "begin");
    EXPECT_EQ (std::count_if (owner.calls.begin(), owner.calls.end(), [] (auto& c) { return c.kind == "begin"; }), 1);
}

TEST_F (KnobFixture, OwnersPollDoesNotMoveAKnobWhileTheMouseIsDown)
{
    owner.ownerValue = 0.8f;
    knob.setValue (0.3f);

    knob.mouseDown (mouseAt (knob, { 21, 21 }, leftButton()));
    // While the button is down the owner's 0.8 is ignored, even with notification asked for.
    knob.updateFromCallback (true);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.3f);
    knob.mouseUp (mouseAt (knob, { 21, 21 }));

    owner.calls.clear();
    // After release, the poll takes the owner's value; without notification nothing is reported
    // back.
    knob.updateFromCallback (false);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.8f);
    EXPECT_TRUE (owner.calls.empty());

    // With notify the change is reported back; an equal value does nothing.
    owner.ownerValue = 0.4f;
    knob.updateFromCallback (true);
    EXPECT_EQ (owner.kinds(), "value");
    // A second poll with an unchanged owner value adds no report, so the kinds stay a single
    // value.
    knob.updateFromCallback (true);
    EXPECT_EQ (owner.kinds(), "value");
}

TEST_F (KnobFixture, HoverReportsEnterAndExit)
{
    knob.mouseEnter (mouseAt (knob, { 1, 1 }));
    knob.mouseExit (mouseAt (knob, { 1, 1 }));
    EXPECT_EQ (owner.kinds(), "entered exited");
}

TEST (Knob, WorksWithoutACallback)
{
    BVImageKnob knob;
    knob.setSize (42, 42);
    // Without a callback the drag still moves the value: 40 pixels up from 0 gives 40 * 0.45 / 60
    // = 0.3.
    drag (knob, { 21, 30 }, { 21, -10 });
    EXPECT_NEAR (knob.getValue(), 0.3f, 1.0e-5f);
}

TEST (Knob, PaintedAnglesRunFromMinus135ToPlus135)
{
    // At scale 1 the picture's pixels map one to one onto the knob's 42 logical pixels, so the
    // mark's position can be measured in pixels.
    ScopedDisplayScaleOverride display (1.0f);

    juce::Image picture (juce::Image::ARGB, 42, 42, true);
    // The mark covers x 19..22 and y 0..7, so its centre lies on the vertical line through the
    // picture's centre.
    juce::Graphics (picture).fillRect (19, 0, 4, 8);     // a mark at the top, as the knob pictures point

    BVImageKnob knob;
    knob.setSize (42, 42);
    knob.size = 42;
    knob.image = &picture;

    const float degree = juce::MathConstants<float>::pi / 180.0f;
    struct Case { float value; int steps; float degrees; };
    // The angle runs as -135 + 270 * value degrees; the stepped case draws 2/3, giving -135 + 180
    // = 45.
    const Case cases[] = { { 0.0f, 0, -135.0f }, { 0.5f, 0, 0.0f }, { 1.0f, 0, 135.0f },
                           { 0.70f, 4, 45.0f } };   // a stepped knob draws snapped (2/3), also while dragging

    for (auto& c : cases)
    {
        knob.numSteps = c.steps;
        knob.setValue (c.value, false);
        // Four degrees of tolerance absorb the rounding of the rotated mark to whole pixels.
        EXPECT_NEAR (paintedAngle (knob), c.degrees * degree, 4.0f * degree) << c.value;
    }

    // -0.75 pi is -135 degrees, the angle for the bottom of the range.
    EXPECT_FLOAT_EQ (BVImageKnob::angleForValue (0.0f), -0.75f * juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (BVImageKnob::angleForValue (0.5f), 0.0f);
}

TEST (Knob, OnOffKnobShowsItsOffPictureWhileItOrAParentIsDisabled)
{
    ScopedDisplayScaleOverride display (1.0f);
    juce::Component parent;
    // The on/off knob loads both named pictures at the given size of 42.
    OnOffKnob knob (42, "small_knob_on", "small_knob_off");
    parent.addAndMakeVisible (knob);
    knob.setBounds (0, 0, 42, 42);

    EXPECT_EQ (knob.size, 42);
    ASSERT_TRUE (knob.getOnImage().isValid());
    ASSERT_TRUE (knob.getOffImage().isValid());
    EXPECT_EQ (knob.getOnImage().getWidth(), 42);

    // The knob returns the address of one of its own two images, so identity tells which picture
    // it will draw.
    EXPECT_EQ (knob.getKnobImage(), &knob.getOnImage());
    // A disabled parent counts the same as the knob itself being disabled.
    parent.setEnabled (false);
    EXPECT_EQ (knob.getKnobImage(), &knob.getOffImage());
    const auto offPainted = paintToImage (knob);
    parent.setEnabled (true);
    knob.setEnabled (false);
    EXPECT_EQ (knob.getKnobImage(), &knob.getOffImage());
    knob.setEnabled (true);
    EXPECT_EQ (knob.getKnobImage(), &knob.getOnImage());
    const auto onPainted = paintToImage (knob);

    // The two pictures really differ where the knob body is.
    EXPECT_NE (offPainted.getPixelAt (21, 30).getARGB(), onPainted.getPixelAt (21, 30).getARGB());

    // After a scale change the owner reloads: the 2x pictures come in.
    {
        ScopedDisplayScaleOverride highDensity (2.0f);
        // Reloading under a 2x scale brings in pictures 2 * 42 = 84 pixels wide.
        knob.reloadImages();
        EXPECT_EQ (knob.getOnImage().getWidth(), 84);
        EXPECT_EQ (knob.getOffImage().getWidth(), 84);
    }
}
