// The delay section's slider and its look: the straight-line normalised mapping, the layout of
// text box and track, the text box's drawing, and every way a user changes the value (drag,
// wheel, double-click, typing) arriving at a real processor parameter as one gesture.

#include "editor/PivrelSlider.h"
#include "editor/PivrelSyncSlider.h"
#include "processor/ParameterDescriptor.h"
#include "tests/editor/SliderTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace slider_test;

namespace
{
    struct SliderWithProcessor : public ::testing::Test
    {
        editor_test::EditorFixture host;   // a real processor in temporary data folders
        PivrelSlider feedback;
        PivrelSyncSlider time;

        void SetUp() override
        {
            setUpLikeTheEditor (feedback, &host.parameter (DelayParameter::feedback), "%", 200.0);
            setUpLikeTheEditor (time, &host.parameter (DelayParameter::time), "ms", 4000.0);
        }
    };

    /** The brightest green of the box's text pixels (the plate's green is 0x37, the text's 0xd9). */
    int brightestGreen (const juce::Image& image)
    {
        int g = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                g = juce::jmax (g, (int) image.getPixelAt (x, y).getGreen());

        return g;
    }

    juce::Image drawLabelAlone (PivrelSliderLookAndFeel& lf, juce::Label& label)
    {
        juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
        juce::Graphics g (image);
        lf.drawLabel (g, label);
        return image;
    }
}

TEST (PivrelSlider, NormalisedValuesMapOntoTheRangeInAStraightLine)
{
    PivrelSlider slider;
    setUpLikeTheEditor (slider, nullptr, "%", 200.0);

    slider.setNormalisedValue (0.5f);
    EXPECT_EQ (slider.getValue(), 100.0);
    EXPECT_EQ (textBox (slider).getText(), "100 %");

    // The same value again does nothing at all, not even a refresh of the text; nor does a value
    // that lands on the step already shown.
    textBox (slider).setText ("marker", juce::dontSendNotification);
    slider.setNormalisedValue (0.5f);
    slider.setNormalisedValue (0.5012f);
    EXPECT_EQ (textBox (slider).getText(), "marker");
    slider.setNormalisedValue (0.5026f);
    EXPECT_EQ (slider.getValue(), 101.0);
    slider.setNormalisedValue (0.5f);

    slider.setValue (200.0, juce::dontSendNotification);
    EXPECT_EQ (slider.getNormalisedValue(), 1.0f);

    // What the processor would play for a broken host value: not finite counts as 0, the rest
    // is held inside 0..1.
    for (float broken : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        slider.setNormalisedValue (0.5f);
        slider.setNormalisedValue (broken);
        EXPECT_EQ (slider.getValue(), 0.0) << broken;
        EXPECT_EQ (textBox (slider).getText(), "0 %");
    }

    slider.setNormalisedValue (1.5f);
    EXPECT_EQ (slider.getValue(), 200.0);

    // A skewed range still maps straight: the skew only shapes the thumb's travel.
    PivrelSlider skewed;
    skewed.setRange (0.0, 4000.0, 1.0);
    skewed.setSkewFactor (0.4);
    skewed.setNormalisedValue (0.25f);
    EXPECT_EQ (skewed.getValue(), 1000.0);
    EXPECT_EQ (skewed.getNormalisedValue(), 0.25f);
}

TEST_F (SliderWithProcessor, OwnerSetValuesReachNobody)
{
    ParameterLog log (host.parameter (DelayParameter::feedback));

    feedback.setNormalisedValue (0.35f);
    feedback.setNormalisedValue (0.8f);
    time.setSyncMode (true, false);
    time.setNormalisedValue (0.5f);

    EXPECT_EQ (feedback.getValue(), 160.0);
    EXPECT_TRUE (log.calls.empty());
}

TEST (PivrelSlider, LaysTheTextBoxOverTheTrackAndInsetsTheTrackByTheThumb)
{
    PivrelSlider slider;
    setUpLikeTheEditor (slider, nullptr, "%", 200.0, 300, 60);

    auto layout = slider.lookAndFeel.getSliderLayout (slider);
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 0, 104, 25));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (7, 28, 286, 32));
    EXPECT_EQ (textBox (slider).getBounds(), juce::Rectangle<int> (0, 0, 104, 25));

    slider.lookAndFeel.textBoxAlignment = 1;
    EXPECT_EQ (slider.lookAndFeel.getSliderLayout (slider).textBoxBounds.getX(), 98);
    slider.lookAndFeel.textBoxAlignment = 2;
    EXPECT_EQ (slider.lookAndFeel.getSliderLayout (slider).textBoxBounds.getX(), 196);
    slider.lookAndFeel.textBoxAlignment = 0;

    // The track runs at y = 44 across the inset region; at value 0 the thumb is centred on x = 7.
    slider.setValue (0.0, juce::dontSendNotification);
    const auto image = widget_test::paintToImage (slider);
    const juce::Colour track (PivrelSliderLookAndFeel::trackColour);

    for (int y : { 43, 44 })
        EXPECT_EQ (image.getPixelAt (150, y).getARGB(), track.getARGB()) << y;

    EXPECT_EQ (image.getPixelAt (150, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (150, 48).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (292, 44).getAlpha(), 255);   // the line ends inside the inset

    // Left of the track line, the thumb picture (14 x 32, its body inset by a pixel) is all
    // there is; above the line it spans the picture's width.
    const auto thumbEnd = widget_test::opaqueBounds (image.getClippedImage ({ 0, 26, 6, 34 }), 128);
    EXPECT_EQ (thumbEnd.getY() + 26, 29);
    EXPECT_EQ (thumbEnd.getBottom() + 26, 59);
    const auto thumbTop = widget_test::opaqueBounds (image.getClippedImage ({ 0, 26, 40, 14 }), 128);
    EXPECT_EQ (thumbTop.getX(), 1);
    EXPECT_EQ (thumbTop.getRight(), 13);
}

TEST (PivrelSlider, TextBoxDrawsTheTextBelowItsTopShadowAndHalvesItWhenDisabled)
{
    PivrelSlider slider;
    setUpLikeTheEditor (slider, nullptr, "%", 200.0, 300, 60);
    slider.setValue (188.0, juce::dontSendNotification);
    auto& box = textBox (slider);

    const auto enabled = drawLabelAlone (slider.lookAndFeel, box);
    EXPECT_GT (brightestGreen (enabled), 0xc8);

    // The plate, darkened along the top edge by the shadow, and the outline around the box.
    EXPECT_EQ (enabled.getPixelAt (60, 0).getARGB(), juce::Colour (PivrelSliderLookAndFeel::outlineColour).getARGB());
    EXPECT_LT (enabled.getPixelAt (60, 2).getGreen(), enabled.getPixelAt (60, 12).getGreen());

    // Nothing of the text lies above the area that starts 2 px below the top.
    for (int x = 1; x < box.getWidth() - 1; ++x)
        EXPECT_LT (enabled.getPixelAt (x, 1).getGreen(), 0x60) << x;

    slider.setEnabled (false);
    const int dimmed = brightestGreen (drawLabelAlone (slider.lookAndFeel, box));
    EXPECT_NEAR (dimmed, (0x37 + 0xd9) / 2, 12);

    // While the user types, the label's editor shows the text; the look draws none.
    slider.setEnabled (true);
    box.showEditor();
    ASSERT_TRUE (box.isBeingEdited());
    EXPECT_LT (brightestGreen (drawLabelAlone (slider.lookAndFeel, box)), 0x60);
    box.hideEditor (true);
}

TEST_F (SliderWithProcessor, ADragIsOneGestureAndAltSwapsToVelocityMode)
{
    ParameterLog log (host.parameter (DelayParameter::feedback));
    feedback.setNormalisedValue (0.1f);

    const auto button = widget_test::leftButton();
    feedback.mouseDown (eventAt (feedback, { 60.0f, 46.0f }, 1000, button));
    EXPECT_TRUE (feedback.isDragging);

    for (int i = 1; i <= 5; ++i)
        feedback.mouseDrag (eventAt (feedback, { 60.0f + 10.0f * (float) i, 46.0f }, 1000 + 20 * i, button));

    feedback.mouseUp (eventAt (feedback, { 110.0f, 46.0f }, 1200));
    EXPECT_FALSE (feedback.isDragging);

    // A press jumps to the point under the mouse (the track spans x 7..175 for 0..200).
    EXPECT_EQ (feedback.getValue(), std::round ((110.0 - 7.0) / 168.0 * 200.0));
    ASSERT_GE (log.calls.size(), 3u);
    EXPECT_EQ (log.calls.front().kind, "begin");
    EXPECT_EQ (log.calls.back().kind, "end");
    EXPECT_EQ (log.values().size(), log.calls.size() - 2);
    EXPECT_FLOAT_EQ (log.values().back(), feedback.getNormalisedValue());
    EXPECT_FLOAT_EQ (host.parameter (DelayParameter::feedback).getValue(), feedback.getNormalisedValue());

    // With Alt held a press does not jump: the drag works by the mouse's motion instead.
    log.clear();
    const double before = feedback.getValue();
    const auto altButton = widget_test::leftButton (true);
    feedback.mouseDown (eventAt (feedback, { 160.0f, 46.0f }, 2000, altButton));
    feedback.mouseUp (eventAt (feedback, { 160.0f, 46.0f }, 2010, juce::ModifierKeys::altModifier));
    EXPECT_EQ (feedback.getValue(), before);
    EXPECT_EQ (log.kinds(), "begin end");
}

TEST_F (SliderWithProcessor, AWheelTurnDuringADragNestsAGestureAndDestructionEndsWhatIsStillOpen)
{
    auto slider = std::make_unique<PivrelSlider>();
    setUpLikeTheEditor (*slider, &host.parameter (DelayParameter::feedback), "%", 200.0);
    ParameterLog log (host.parameter (DelayParameter::feedback));

    const auto button = widget_test::leftButton();
    slider->mouseDown (eventAt (*slider, { 60.0f, 46.0f }, 1000, button));
    slider->mouseWheelMove (eventAt (*slider, { 60.0f, 46.0f }, 1010), wheelBy (1.0f));
    EXPECT_EQ (log.kinds(), "begin value begin value end");

    // Destroyed before the release (its window closed): the drag's own gesture ends, once.
    slider.reset();
    EXPECT_EQ (log.kinds(), "begin value begin value end end");
}

TEST_F (SliderWithProcessor, TheWheelMovesInFineStepsInsideAGesture)
{
    ParameterLog log (host.parameter (DelayParameter::feedback));
    feedback.setNormalisedValue (0.5f);

    // deltaY 1.0 arrives as 0.1: the framework moves 0.15 of that along the track, 3 of 200.
    feedback.mouseWheelMove (eventAt (feedback, { 90.0f, 46.0f }, 5000), wheelBy (1.0f));
    EXPECT_EQ (feedback.getValue(), 103.0);
    EXPECT_EQ (log.kinds(), "begin value end");
    EXPECT_FLOAT_EQ (log.values().front(), 103.0f / 200.0f);

    // A tiny turn still moves one step; downwards moves down.
    feedback.mouseWheelMove (eventAt (feedback, { 90.0f, 46.0f }, 5100), wheelBy (0.01f));
    EXPECT_EQ (feedback.getValue(), 104.0);
    feedback.mouseWheelMove (eventAt (feedback, { 90.0f, 46.0f }, 5200), wheelBy (-1.0f));
    EXPECT_EQ (feedback.getValue(), 101.0);
}

TEST_F (SliderWithProcessor, DoubleClickReturnsToTheParametersDefaultAsOneGesture)
{
    struct Case { PivrelSlider* slider; int parameter; double expected; };
    const Case cases[] = { { &feedback, DelayParameter::feedback, 20.0 },   // 0.1 of 200
                           { &time, DelayParameter::time, 500.0 } };        // 0.125 of 4000

    for (const auto& c : cases)
    {
        c.slider->setNormalisedValue (0.9f);
        ParameterLog log (host.parameter (c.parameter));

        c.slider->mouseDoubleClick (eventAt (*c.slider, { 90.0f, 46.0f }, 7000, {}, 2));

        EXPECT_EQ (c.slider->getValue(), c.expected);
        EXPECT_EQ (log.kinds(), "begin value end");
        EXPECT_FLOAT_EQ (host.parameter (c.parameter).getValue(), host.parameter (c.parameter).getDefaultValue());
    }

    // No single-click modifier turns a click into a reset.
    EXPECT_NEAR (feedback.getDoubleClickReturnValue(), 20.0, 1.0e-5);
    EXPECT_TRUE (feedback.isDoubleClickReturnEnabled());

    PivrelSlider unbound;
    setUpLikeTheEditor (unbound, nullptr, "%", 200.0);
    EXPECT_FALSE (unbound.isDoubleClickReturnEnabled());
}

TEST_F (SliderWithProcessor, TypedValuesAreAcceptedWithTheirUnitOrRefused)
{
    struct Case { const char* typed; double expected; };   // expected < 0: refused

    const Case timeCases[] = {
        { "250", 250 }, { "250ms", 250 }, { "  250 MS ", 250 }, { "12.6", 13 }, { "+7 ms", 7 },
        { "5000 ms", 4000 }, { "-20", 0 }, { ".5", 1 },
        { "abc", -1 }, { "", -1 }, { "250 %", -1 }, { "2 5 0", -1 }, { "1e3", -1 }, { "250 mss", -1 },
        { "ms", -1 }, { "0x10", -1 }, { "12.5.1", -1 }, { "12,5", -1 }, { "4th", -1 }, { "-", -1 } };

    const Case feedbackCases[] = { { "35%", 35 }, { "35 %", 35 }, { " 199 ", 199 }, { "35 ms", -1 }, { "%", -1 } };

    auto check = [this] (PivrelSlider& slider, int index, const Case& c, double start, const juce::String& suffix)
    {
        slider.setNormalisedValue ((float) (start / slider.getMaximum()));
        ParameterLog log (host.parameter (index));

        textBox (slider).setText (c.typed, juce::sendNotificationSync);

        const double expected = c.expected < 0.0 ? start : c.expected;
        EXPECT_EQ (slider.getValue(), expected) << c.typed;
        EXPECT_EQ (textBox (slider).getText(), juce::String ((int) expected) + suffix) << c.typed;

        if (c.expected < 0.0 || c.expected == start)
        {
            EXPECT_TRUE (log.calls.empty()) << c.typed;
        }
        else
        {
            EXPECT_EQ (log.kinds(), "begin value end") << c.typed;
            EXPECT_FLOAT_EQ (log.values().front(), (float) (expected / slider.getMaximum())) << c.typed;
        }
    };

    for (const auto& c : timeCases)
        check (time, DelayParameter::time, c, 500.0, " ms");

    for (const auto& c : feedbackCases)
        check (feedback, DelayParameter::feedback, c, 20.0, " %");
}

TEST (PivrelSlider, WithoutAParameterItStillMovesAndShowsItsText)
{
    PivrelSlider slider;
    setUpLikeTheEditor (slider, nullptr, "%", 200.0);
    int calls = 0;
    slider.valueChangedCallback = [&calls] (PivrelSlider*) { ++calls; };

    widget_test::drag (slider, { 10.0f, 46.0f }, { 91.0f, 46.0f });
    EXPECT_EQ (slider.getValue(), 100.0);
    EXPECT_EQ (textBox (slider).getText(), "100 %");
    EXPECT_GT (calls, 0);

    textBox (slider).setText ("42", juce::sendNotificationSync);
    EXPECT_EQ (slider.getValue(), 42.0);
}
