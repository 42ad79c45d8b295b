/*
 * Exercises the editor's small widgets one at a time. Most checks paint a widget into an image
 * with the shared test helpers and then test pixel colours, alphas and opaque bounds. BVChangeView
 * is checked for its hidden start, its fade per tick and its placement above a control, and the
 * font record it draws with is checked to be shared and reference counted. BackgroundDrawings,
 * ImageToggleButton, Stepper, BVImage and BVFillComponent are driven by direct field writes and
 * synthetic mouse events, with a recording listener capturing what the Stepper reports. Tests that
 * check fixed pixel positions or load embedded pictures force a display scale of 1.
 */
#include "editor/BVChangeView.h"
#include "editor/BVFillComponent.h"
#include "editor/BVImage.h"
#include "editor/BackgroundDrawings.h"
#include "editor/DisplayScale.h"
#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"
#include "editor/ImageToggleButton.h"
#include "editor/SharedEditorFonts.h"
#include "editor/Stepper.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
    // Keeps one record for each value the Stepper reports, together with the box text at that
    // moment. A test can then check how many notifications a click produced and that the listener
    // was told before the box was relabelled.
    struct RecordingStepperListener : public Stepper::Listener
    {
        void stepperValueChanged (Stepper* s, int v) override
        {
            // The box still shows the old name when the listener hears the new value.
            calls.push_back ({ v, s->box.text });
        }

        // Holds one entry per notification, in arrival order: the new value, and the text the box
        // showed when it arrived.
        std::vector<std::pair<int, juce::String>> calls;
    };

    // Returns true at the first pixel in area with non-zero alpha, and false for an empty area or
    // one with no ink. Callers pass areas that lie inside the painted image.
    bool anyInk (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;

        return false;
    }
}

TEST (BVChangeView, StartsHiddenAndPaintsNothingWithoutText)
{
    BVChangeView view;
    EXPECT_FALSE (view.shown);
    EXPECT_FLOAT_EQ (view.alpha, 0.0f);
    EXPECT_FLOAT_EQ (view.getAlpha(), 0.0f);
    // Both flags start true, so the test passes only if getInterceptsMouseClicks really writes
    // false to each.
    bool self = true, children = true;
    view.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    view.setSize (64, 18);
    view.setAlpha (1.0f);
    // Alpha is forced to 1 here, so the empty text alone is what keeps every pixel transparent.
    EXPECT_TRUE (opaqueBounds (paintToImage (view)).isEmpty());

    view.text = "120 ms";
    const auto image = paintToImage (view);
    EXPECT_EQ (image.getPixelAt (32, 1).getARGB(), 0xff26262bu);    // plate
    EXPECT_GT (image.getPixelAt (0, 9).getRed(), 0xa0);             // light frame
    bool textDrawn = false;
    // Any pixel on the middle row between x 10 and 53 that is redder than the plate is taken as
    // drawn text.
    for (int x = 10; x < 54; ++x)
        textDrawn = textDrawn || image.getPixelAt (x, 9).getRed() > 0x60;
    EXPECT_TRUE (textDrawn);
}

TEST (BVChangeView, FadesByEightHundredthsPerTickTowardsItsTarget)
{
    BVChangeView view;
    view.shown = true;

    // Each stepFade raises alpha by 0.08: after 12 ticks it is 0.96, and the 13th is clamped to 1
    // rather than 1.04. The component alpha follows to within one 8-bit step.
    for (int tick = 1; tick <= 13; ++tick)
    {
        view.stepFade();
        EXPECT_NEAR (view.alpha, juce::jmin (1.0f, 0.08f * (float) tick), 1.0e-5f) << tick;
        EXPECT_NEAR (view.getAlpha(), view.alpha, 1.0f / 255.0f);
    }

    EXPECT_FLOAT_EQ (view.alpha, 1.0f);
    // Hiding reverses the direction, giving 1 - 0.08 = 0.92. The next 20 ticks are more than the
    // 11.5 needed to reach 0, and alpha must stay clamped there rather than go negative.
    view.shown = false;
    view.stepFade();
    EXPECT_NEAR (view.alpha, 0.92f, 1.0e-5f);

    for (int tick = 0; tick < 20; ++tick)
        view.stepFade();

    EXPECT_FLOAT_EQ (view.alpha, 0.0f);

    // Placed 64 x 18, centred over the control, 28 pixels above its top.
    EXPECT_EQ (BVChangeView::boundsAbove ({ 100, 200, 42, 42 }), juce::Rectangle<int> (89, 172, 64, 18));
}

TEST (BVChangeView, DrawsWithTheSharedEditorFontAt12Pixels)
{
    // No shared record may exist at the start. This test therefore depends on no other test in the
    // process still holding a Reference. The overlay font still reports 12 pixels and 0.05 kerning
    // without one.
    EXPECT_EQ (SharedEditorFonts::get(), nullptr);
    EXPECT_FLOAT_EQ (BVChangeView::getOverlayFont().getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (BVChangeView::getOverlayFont().getExtraKerningFactor(), 0.05f);

    const auto mono = EmbeddedFonts::monoValueFont();

    {
        // Each Reference keeps the shared record alive. The nested second one checks sharing and
        // the count, and leaving each scope checks the release.
        SharedEditorFonts::Reference first;
        ASSERT_NE (SharedEditorFonts::get(), nullptr);
        auto* record = SharedEditorFonts::get();

        {
            SharedEditorFonts::Reference second;
            EXPECT_EQ (SharedEditorFonts::get(), record);     // the second editor shares the record
            EXPECT_EQ (SharedEditorFonts::getNumReferences(), 2);
        }

        EXPECT_EQ (SharedEditorFonts::get(), record);         // kept while one editor remains
        // The record's first font is 16 pixels, yet the overlay font has the mono typeface at 12,
        // so the overlay does not use fonts[0] at its stored height.
        EXPECT_FLOAT_EQ (record->fonts[0].getHeight(), 16.0f);
        EXPECT_EQ (BVChangeView::getOverlayFont().getTypefaceName(), mono.getTypefaceName());
        EXPECT_FLOAT_EQ (BVChangeView::getOverlayFont().getHeight(), 12.0f);
    }

    EXPECT_EQ (SharedEditorFonts::get(), nullptr);            // deleted with the last editor
    EXPECT_EQ (SharedEditorFonts::getNumReferences(), 0);
}

TEST (BackgroundDrawings, TicksAndShadowAroundEachKnob)
{
    // Pixel positions below assume one pixel per unit, including the 77-pixel width of the shadow
    // picture.
    ScopedDisplayScaleOverride display (1.0f);

    juce::Component parent;
    parent.setSize (300, 200);
    BackgroundDrawings drawings;
    BVImageKnob knob;
    parent.addAndMakeVisible (drawings);
    parent.addAndMakeVisible (knob);
    drawings.setBounds (0, 0, 300, 200);
    knob.setBounds (100, 50, 42, 42);
    // The tick ring is expected around the knob's centre, (100 + 21, 50 + 21) = (121, 71).
    knob.size = 42;

    EXPECT_TRUE (drawings.isVisible());
    EXPECT_NE (drawings.getCachedComponentImage(), nullptr);   // buffered to an image
    EXPECT_EQ (drawings.shadowImage.getWidth(), 77);

    // Nothing to draw yet: no line (both ends coincide) and no knobs.
    EXPECT_TRUE (opaqueBounds (paintToImage (drawings)).isEmpty());

    drawings.tickColour = juce::Colour (0xffededed);
    drawings.knobs.push_back (&knob);
    // With the shadow picture cleared, only the ticks are left to draw, so their pixels can be
    // located on their own.
    drawings.shadowImage = {};        // ticks alone first
    const auto ticks = paintToImage (drawings);

    // Around (121, 71) between radii 24 and 28: up, lower left and lower right.
    EXPECT_EQ (opaqueBounds (ticks, 40), juce::Rectangle<int> (100, 43, 42, 49).getIntersection (opaqueBounds (ticks, 40)));
    // Radii 24 to 28 from (121, 71) put the upward tick at x 121 from y 47 up to y 43. The lower
    // ticks fall near the knob's bottom corners.
    EXPECT_TRUE (anyInk (ticks, { 120, 43, 3, 4 }));             // (121, 47) .. (121, 43)
    EXPECT_TRUE (anyInk (ticks, { 101, 88, 3, 3 }));             // 24..28 towards lower left
    EXPECT_TRUE (anyInk (ticks, { 138, 88, 3, 3 }));             // and lower right
    // Ticks start at radius 24, outside this 22-pixel square around the centre.
    EXPECT_FALSE (anyInk (ticks, { 110, 60, 22, 22 }));          // nothing on the knob itself

    // The shadow picture from 18 pixels left of the knob.
    drawings.shadowImage = solidImage (77, 69, juce::Colours::black);
    drawings.tickColour = juce::Colours::transparentBlack;
    // The component is buffered to an image, so a repaint is requested to keep the cached picture
    // from being reused.
    drawings.repaint();
    // The 77 x 69 shadow starts 18 pixels left of the knob, at x 100 - 18 = 82, level with the
    // knob's top at y 50.
    EXPECT_EQ (opaqueBounds (paintToImage (drawings), 127), juce::Rectangle<int> (82, 50, 77, 69));

    // The connecting line.
    drawings.knobs.clear();
    // Only the line is drawn, from x 61 to 96 at y 97: about 35 pixels wide, with its opaque rows
    // starting at y 96.
    drawings.line = { 361.0f - 300.0f, 97.0f, 396.0f - 300.0f, 97.0f };
    drawings.lineColour = juce::Colour (0xff31312f);
    const auto line = paintToImage (drawings);
    EXPECT_EQ (opaqueBounds (line, 127).getY(), 96);
    EXPECT_NEAR (opaqueBounds (line, 127).getWidth(), 35, 1);
}

TEST (ImageToggleButton, FlipsOnEveryReleaseAndCallsOnClickAfterwards)
{
    ImageToggleButton button;
    button.setSize (30, 30);
    std::vector<int> seen;
    button.onClick = [&] { seen.push_back (button.state); };

    // Pressing sets pressed. Release clears it and flips state wherever the mouse is, even far
    // outside the 30 x 30 bounds.
    button.mouseDown (mouseAt (button, { 5, 5 }, leftButton()));
    EXPECT_TRUE (button.pressed);
    button.mouseUp (mouseAt (button, { 500, 500 }));     // released outside: still flips
    EXPECT_FALSE (button.pressed);
    EXPECT_EQ (button.state, 1);
    click (button, { 5, 5 });
    // onClick runs after each flip, so it records 1 from the first release and 0 from the click.
    EXPECT_EQ (seen, (std::vector<int> { 1, 0 }));

    // The owner may write the state directly, with no callback.
    button.state = 1;
    EXPECT_EQ (seen.size(), 2u);

    // Without onClick it still flips.
    button.onClick = nullptr;
    click (button, { 5, 5 });
    EXPECT_EQ (button.state, 0);
}

TEST (ImageToggleButton, DrawsTheStatesPictureStretchedAndFadedWhilePressed)
{
    ImageToggleButton button;
    button.setSize (30, 30);
    // The two pictures differ in size and aspect, and each is stretched over the full 30 x 30
    // bounds.
    button.images[0] = solidImage (60, 60, juce::Colours::red);
    button.images[1] = solidImage (10, 20, juce::Colours::blue);

    auto image = paintToImage (button);
    EXPECT_EQ (image.getPixelAt (15, 15).getARGB(), 0xffff0000u);
    EXPECT_EQ (opaqueBounds (image, 127), juce::Rectangle<int> (0, 0, 30, 30));

    button.state = 1;
    image = paintToImage (button);
    EXPECT_EQ (image.getPixelAt (15, 15).getARGB(), 0xff0000ffu);
    EXPECT_EQ (opaqueBounds (image, 127), juce::Rectangle<int> (0, 0, 30, 30));

    button.pressed = true;
    image = paintToImage (button);
    // While pressed the picture is drawn faded to roughly 178 of 255, about 0.7 opacity.
    EXPECT_NEAR (image.getPixelAt (15, 15).getAlpha(), 178, 2);

    // A null picture draws nothing.
    button.images[1] = {};
    EXPECT_TRUE (opaqueBounds (paintToImage (button)).isEmpty());

    // The editor's pictures for the two layouts.
    ScopedDisplayScaleOverride display (1.0f);
    button.images[0] = loadEmbeddedImage ("zoom_out");
    button.images[1] = loadEmbeddedImage ("zoom_in");
    EXPECT_TRUE (button.images[0].isValid());
    EXPECT_TRUE (button.images[1].isValid());
}

TEST (Stepper, StartsAtLoopWithBothArrowsEnabled)
{
    Stepper stepper;
    stepper.setBounds (0, 0, 25, 142);

    // Value 1 is the middle row, LOOP, so neither arrow is at an end.
    EXPECT_EQ (stepper.getValue(), 1);
    EXPECT_EQ (stepper.box.text, "LOOP");
    EXPECT_TRUE (stepper.upButton->isEnabled());
    EXPECT_TRUE (stepper.downButton->isEnabled());
    // The 142-pixel height splits into a 19-pixel arrow, a 104-pixel box at y 19 and a 19-pixel
    // arrow at y 19 + 104 = 123.
    EXPECT_EQ (stepper.box.getBounds(), juce::Rectangle<int> (0, 19, 25, 104));
    EXPECT_EQ (stepper.upButton->getBounds(), juce::Rectangle<int> (0, 0, 25, 19));
    EXPECT_EQ (stepper.downButton->getBounds(), juce::Rectangle<int> (0, 123, 25, 19));
    EXPECT_EQ (stepper.box.getColour (0).getARGB(), 0xff323729u);
    EXPECT_EQ (stepper.box.getColour (2).getARGB(), 0xff9bd9c3u);
    EXPECT_FLOAT_EQ (stepper.box.frameThickness, 1.2f);
    EXPECT_FLOAT_EQ (stepper.font.getHeight(), 16.0f);
    EXPECT_EQ (stepper.box.getParameterIndex(), -1);
    EXPECT_EQ (stepper.box.getCallback(), nullptr);
}

TEST (Stepper, ArrowsWalkTheRowsAndStopAtTheEnds)
{
    Stepper stepper;
    RecordingStepperListener listener;
    stepper.listener = &listener;
    stepper.setBounds (0, 0, 25, 142);

    struct Step { const char* button; int value; const char* name; bool upEnabled, downEnabled; bool heard; };
    // The rows run 0 PRE, 1 LOOP, 2 POST; down raises the value and up lowers it. The arrow at an
    // end is disabled, and a click on it neither steps nor notifies.
    const Step steps[] = {
        { "down", 2, "POST", true, false, true },
        { "down", 2, "POST", true, false, false },    // disabled at the end: the click is ignored
        { "up",   1, "LOOP", true, true, true },
        { "up",   0, "PRE",  false, true, true },
        { "up",   0, "PRE",  false, true, false },
        { "down", 1, "LOOP", true, true, true },
    };

    for (auto& s : steps)
    {
        listener.calls.clear();
        auto& button = juce::String (s.button) == "up" ? *stepper.upButton : *stepper.downButton;
        click (button, { 12, 9 });

        EXPECT_EQ (stepper.getValue(), s.value) << s.button;
        EXPECT_EQ (stepper.box.text, s.name);
        EXPECT_EQ (stepper.upButton->isEnabled(), s.upEnabled);
        EXPECT_EQ (stepper.downButton->isEnabled(), s.downEnabled);
        ASSERT_EQ (listener.calls.size(), s.heard ? 1u : 0u);

        if (s.heard)
        {
            EXPECT_EQ (listener.calls[0].first, s.value);
            // The recorded text differs from the new name, so the listener is called before the
            // box text is updated.
            EXPECT_NE (listener.calls[0].second, s.name);   // told before the box changes
        }
    }

    // A click from a button that is not one of the stepper's does nothing.
    StepButton stranger (stepper, 0);
    listener.calls.clear();
    // The button is built for this stepper but is neither of its arrows. Passing it directly must
    // leave the value at 1 and report nothing.
    stepper.stepButtonClicked (&stranger);
    EXPECT_EQ (stepper.getValue(), 1);
    EXPECT_TRUE (listener.calls.empty());

    // Without a listener the stepper still steps.
    stepper.listener = nullptr;
    click (*stepper.downButton, { 12, 9 });
    EXPECT_EQ (stepper.getValue(), 2);
}

TEST (Stepper, SetValueShowsAPositionWithoutTellingTheListener)
{
    Stepper stepper;
    RecordingStepperListener listener;
    stepper.listener = &listener;

    const std::tuple<int, const char*, bool, bool> cases[] = {
        { 2, "POST", true, false }, { 0, "PRE", false, true }, { 1, "LOOP", true, true } };

    // setValue relabels the box and enables the arrows just as a click does, but no listener call
    // is expected.
    for (auto& [v, name, up, down] : cases)
    {
        stepper.setValue (v);
        EXPECT_EQ (stepper.getValue(), v);
        EXPECT_EQ (stepper.box.text, name);
        EXPECT_EQ (stepper.upButton->isEnabled(), up);
        EXPECT_EQ (stepper.downButton->isEnabled(), down);
    }

    EXPECT_TRUE (listener.calls.empty());
}

TEST (Stepper, DisabledArrowIsFadedAndIgnoresClicks)
{
    Stepper stepper;
    stepper.setBounds (0, 0, 25, 142);
    // Value 0 disables the up arrow, so the first paint captures its faded look.
    stepper.setValue (0);

    auto& up = *stepper.upButton;
    const auto faded = paintToImage (up);
    stepper.setValue (1);
    const auto full = paintToImage (up);

    // The arrow's tip column: full ink when enabled, at 40 % when disabled.
    EXPECT_EQ (full.getPixelAt (12, 10).getAlpha(), 255);
    // 40 % of 255 is 102, allowing 3 either way.
    EXPECT_NEAR (faded.getPixelAt (12, 10).getAlpha(), 102, 3);

    // A press on a disabled arrow leaves it unpressed.
    stepper.setValue (0);
    up.mouseDown (mouseAt (up, { 12, 9 }, leftButton()));
    EXPECT_FALSE (up.pressed);

    // The pressed look of an enabled arrow is the ink at alpha 0xb2 (over its faint shadow).
    auto& down = *stepper.downButton;
    EXPECT_EQ (paintToImage (down).getPixelAt (12, 12).getAlpha(), 255);
    down.mouseDown (mouseAt (down, { 12, 9 }, leftButton()));
    EXPECT_TRUE (down.pressed);
    // Pressed ink is 0xb2 = 178, and the shadow beneath adds about a quarter of the remaining 77:
    // 178 + 19 = 197, within 6.
    EXPECT_NEAR (paintToImage (down).getPixelAt (12, 12).getAlpha(), 0xb2 + (255 - 0xb2) / 4, 6);

    // The down arrow points down with its tip on the bottom edge; the up arrow's tip is on top.
    EXPECT_EQ (opaqueBounds (full, 127).getY(), 0);
    EXPECT_GE (opaqueBounds (paintToImage (down), 127).getBottom(), 18);
}

TEST (PassiveComponents, PictureStretchesToItsBoundsAndFillFillsAll)
{
    BVImage picture;
    picture.setSize (40, 10);
    EXPECT_TRUE (opaqueBounds (paintToImage (picture)).isEmpty());
    picture.image = solidImage (20, 20, juce::Colours::green);
    // The 20 x 20 picture is stretched over 40 x 10 with no kept proportions, so the whole area is
    // opaque.
    EXPECT_EQ (opaqueBounds (paintToImage (picture), 127), juce::Rectangle<int> (0, 0, 40, 10));

    BVFillComponent fill;
    fill.setSize (10, 10);
    fill.colour = juce::Colour (0x1c000000);
    // The fill colour arrives unblended, keeping its own 0x1c alpha.
    EXPECT_EQ (paintToImage (fill).getPixelAt (5, 5).getARGB(), 0x1c000000u);
}
