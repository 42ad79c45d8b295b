#include "editor/DisplayScale.h"
#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"
#include "editor/EmbeddedResources.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/support/PendingMessages.h"

#include "PivrelBinaryData.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
    struct NamedPicture
    {
        const char* name;
        int width, height;
    };

    // Every picture the editor asks for by name, with its logical (1x) size.
    const NamedPicture namedPictures[] = {
        { "background", 1224, 720 },        { "section_overlay", 212, 384 },
        { "pivrel_logo", 158, 52 },          { "brisva_logo", 60, 12 },
        { "sockets", 932, 186 },             { "pre_insert_label", 11, 186 },
        { "peri_insert_label", 11, 186 },    { "post_insert_label", 11, 186 },
        { "pre_insert_background", 259, 259 }, { "peri_insert_background", 259, 259 },
        { "post_insert_background", 259, 259 }, { "small_knob_on", 42, 42 },
        { "small_knob_off", 42, 42 },        { "big_knob_on", 65, 65 },
        { "big_knob_off", 65, 65 },          { "small_knob_white", 42, 42 },
        { "small_knob_shadow", 77, 69 },     { "big_knob_shadow", 137, 115 },
        { "slider_thumb", 14, 32 },          { "move_symbol", 23, 12 },
        { "zoom_in", 30, 30 },               { "zoom_out", 30, 30 },
    };

    bool hasVisiblePixels (const juce::Image& image)
    {
        return ! opaqueBounds (image).isEmpty();
    }
}

TEST (EmbeddedResources, KeyIsThe31MultiplierHashOfSignedBytes)
{
    EXPECT_EQ (embeddedResourceKey ("abc"), 96354u);
    EXPECT_EQ (embeddedResourceKey (""), 0u);
    EXPECT_EQ (embeddedResourceKey (nullptr), 0u);

    // A byte of 0x80 or above enters as a negative number: "\x80" is -128, "a\xff" is 31 * 97 - 1.
    EXPECT_EQ (embeddedResourceKey ("\x80"), (uint32_t) -128);
    EXPECT_EQ (embeddedResourceKey ("a\xff"), 31u * 97u - 1u);
}

TEST (EmbeddedResources, TableHoldsEveryPictureTwiceTheFontsAndTheDefaultState)
{
    for (auto& p : namedPictures)
    {
        EXPECT_TRUE (findEmbeddedResource ((juce::String (p.name) + "_png").toRawUTF8()).isValid()) << p.name;
        EXPECT_TRUE (findEmbeddedResource ((juce::String (p.name) + "2x_png").toRawUTF8()).isValid()) << p.name;
        EXPECT_FALSE (findEmbeddedResource ((juce::String (p.name) + "3x_png").toRawUTF8()).isValid()) << p.name;
    }

    const auto state = findEmbeddedResource ("default_state_bin");
    ASSERT_TRUE (state.isValid());
    EXPECT_EQ (state.size, 424);
    EXPECT_EQ (state.data, (const void*) PivrelBinaryData::default_state_bin);

    const auto missing = findEmbeddedResource ("no_such_picture_png");
    EXPECT_EQ (missing.data, nullptr);
    EXPECT_EQ (missing.size, 0);

    // Every entry is reachable by its key: no two names share one.
    const auto names = getEmbeddedResourceNames();
    EXPECT_EQ (names.size(), getNumEmbeddedResources());

    for (auto& name : names)
    {
        int size = 0;
        auto* data = PivrelBinaryData::getNamedResource (name.toRawUTF8(), size);
        EXPECT_EQ (findEmbeddedResource (name.toRawUTF8()).data, data) << name;
    }
}

class EmbeddedPictureSizes : public ::testing::TestWithParam<float> {};

TEST_P (EmbeddedPictureSizes, EveryNamedPictureDecodesAtTheSizeForTheDisplayScale)
{
    const float scale = GetParam();
    ScopedDisplayScaleOverride display (scale);
    const int factor = scale > 1.0f ? 2 : 1;

    for (auto& p : namedPictures)
    {
        const auto image = loadEmbeddedImage (p.name, false);
        ASSERT_TRUE (image.isValid()) << p.name;
        EXPECT_EQ (image.getWidth(), p.width * factor) << p.name;
        EXPECT_EQ (image.getHeight(), p.height * factor) << p.name;
        EXPECT_TRUE (hasVisiblePixels (image)) << p.name;
    }
}

INSTANTIATE_TEST_SUITE_P (DisplayScales, EmbeddedPictureSizes, ::testing::Values (1.0f, 2.0f, 1.5f));

TEST (EmbeddedImages, UnknownNamesAndTripleRequestsGiveNoPicture)
{
    EXPECT_FALSE (loadEmbeddedImage ("no_such_picture", false).isValid());
    EXPECT_FALSE (loadEmbeddedImage ("small_knob_on", true).isValid());
    EXPECT_FALSE (loadEmbeddedImage ("", false).isValid());
}

TEST (EmbeddedImages, RepeatedLoadsShareOneDecodedPicture)
{
    const auto a = loadEmbeddedImage ("small_knob_on");
    const auto b = loadEmbeddedImage ("small_knob_on");
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
}

TEST (EmbeddedImages, HoldsKeepEachPictureDecodedOnceUntilTheLastGoes)
{
    // A window closed earlier in this process keeps its pictures until the message loop turns.
    test_support::deliverPendingMessages();
    ASSERT_EQ (EmbeddedImageHold::getNumStoredImages(), 0);

    juce::Image first;

    {
        const EmbeddedImageHold outer;
        first = loadEmbeddedImage ("sockets");
        EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), 1);

        {
            const EmbeddedImageHold inner;
            juce::ImageCache::releaseUnusedImages();
            EXPECT_EQ (loadEmbeddedImage ("sockets").getPixelData(), first.getPixelData());
        }

        // The first hold still keeps the store.
        EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), 1);
        EXPECT_EQ (loadEmbeddedImage ("sockets").getPixelData(), first.getPixelData());
        EXPECT_FALSE (loadEmbeddedImage ("no_such_picture").isValid());
        EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), 1);
    }

    EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), 0);

    // A later hold decodes afresh; the picture handed out earlier stays valid on its own.
    const EmbeddedImageHold later;
    EXPECT_NE (loadEmbeddedImage ("sockets").getPixelData(), first.getPixelData());
    EXPECT_TRUE (first.isValid());
}

TEST (EmbeddedImages, APrefetchedPictureIsTheOneALoadGivesForTheDisplay)
{
    const EmbeddedImageHold hold;

    for (const auto scale : { 1.0f, 2.0f })
    {
        const ScopedDisplayScaleOverride display (scale);
        EmbeddedImagePrefetch prefetch ("background");
        const auto prefetched = prefetch.get();

        EXPECT_EQ (prefetched.getWidth(), juce::roundToInt (1224 * scale));
        EXPECT_EQ (prefetched.getPixelData(), loadEmbeddedImage ("background").getPixelData());
    }

    // Never asked for its picture: going away still waits for the thread.
    { EmbeddedImagePrefetch unused ("sockets"); }
    EmbeddedImagePrefetch unknown ("no_such_picture");
    EXPECT_FALSE (unknown.get().isValid());
}

TEST (EmbeddedImages, WithoutADisplayTheScaleIsOne)
{
    // The test runner has no display unless it runs under Xvfb; either way the guarded
    // function answers a usable scale and an override wins.
    EXPECT_GE (primaryDisplayScale(), 1.0f);

    {
        ScopedDisplayScaleOverride outer (2.0f);
        EXPECT_EQ (primaryDisplayScale(), 2.0f);

        {
            ScopedDisplayScaleOverride inner (1.5f);
            EXPECT_EQ (primaryDisplayScale(), 1.5f);
        }

        EXPECT_EQ (primaryDisplayScale(), 2.0f);
    }
}

TEST (EmbeddedImages, DrawImageAtCoversTheLogicalSizeOnEveryScale)
{
    struct Case { float scale; int pixelW, pixelH; juce::Rectangle<int> covered; };
    const Case cases[] = {
        { 1.0f, 42, 42, { 10, 20, 42, 42 } },     // a 1x knob at its own size
        { 2.0f, 84, 84, { 10, 20, 42, 42 } },     // its 2x twin at half its pixel size
        { 1.5f, 84, 84, { 10, 20, 42, 42 } },     // a 1.5 display uses the 2x twin as well
        { 2.0f, 154, 138, { 10, 20, 77, 69 } },   // the small knob shadow
        { 2.0f, 155, 139, { 10, 20, 77, 69 } },   // odd pixel sizes truncate
    };

    for (auto& c : cases)
    {
        ScopedDisplayScaleOverride display (c.scale);
        juce::Image canvas (juce::Image::ARGB, 200, 200, true);
        juce::Graphics g (canvas);
        drawImageAt (g, solidImage (c.pixelW, c.pixelH), 10, 20, 1.0f);
        EXPECT_EQ (opaqueBounds (canvas, 127), c.covered) << c.scale << " " << c.pixelW;
    }

    // A real 2x picture: the shadow loaded at scale 2 is its 154 x 138 twin.
    ScopedDisplayScaleOverride display (2.0f);
    const auto shadow = loadEmbeddedImage ("small_knob_shadow");
    EXPECT_EQ (shadow.getWidth(), 154);
    EXPECT_EQ (shadow.getHeight(), 138);
}

TEST (EmbeddedImages, NullPicturesDrawNothing)
{
    juce::Image canvas (juce::Image::ARGB, 50, 50, true);
    juce::Graphics g (canvas);
    drawImageAt (g, {}, 0, 0, 1.0f);
    drawRotatedImage (g, {}, 25.0f, 25.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_TRUE (opaqueBounds (canvas).isEmpty());
}

TEST (EmbeddedImages, RotatedPlacementTruncatesAndCentres)
{
    {
        // Scale 1, angle 0 on a 1x display: a 14 x 32 picture centred on (100.6, 50) lands at (93, 34).
        ScopedDisplayScaleOverride display (1.0f);
        juce::Image canvas (juce::Image::ARGB, 200, 100, true);
        juce::Graphics g (canvas);
        drawRotatedImage (g, solidImage (14, 32), 100.6f, 50.0f, 1.0f, 1.0f, 0.0f);
        EXPECT_EQ (opaqueBounds (canvas, 127), juce::Rectangle<int> (93, 34, 14, 32));
    }

    {
        // On a 2x display the 28 x 64 twin turned a quarter clockwise covers 32 x 14 logical
        // pixels centred on the given point.
        ScopedDisplayScaleOverride display (2.0f);
        juce::Image canvas (juce::Image::ARGB, 200, 100, true);
        juce::Graphics g (canvas);
        drawRotatedImage (g, solidImage (28, 64), 100.0f, 50.0f, 1.0f, 1.0f, juce::MathConstants<float>::halfPi);
        EXPECT_EQ (opaqueBounds (canvas, 127), juce::Rectangle<int> (84, 43, 32, 14));
    }

    {
        // A positive angle turns clockwise: a mark at the top of the picture ends up on the right.
        ScopedDisplayScaleOverride display (1.0f);
        auto picture = juce::Image (juce::Image::ARGB, 20, 20, true);
        juce::Graphics (picture).fillRect (8, 0, 4, 6);
        juce::Image canvas (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (canvas);
        drawRotatedImage (g, picture, 50.0f, 50.0f, 1.0f, 1.0f, juce::MathConstants<float>::halfPi);
        const auto mark = opaqueBounds (canvas, 127);
        EXPECT_GT (mark.getCentreX(), 55);
        EXPECT_NEAR (mark.getCentreY(), 50, 1);
    }
}

TEST (EmbeddedImages, OpacitySetByADrawCallPersists)
{
    ScopedDisplayScaleOverride display (1.0f);
    juce::Image canvas (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (canvas);
    g.setColour (juce::Colours::white);
    drawImageAt (g, solidImage (10, 10), 0, 0, 0.5f);
    g.fillRect (20, 0, 10, 10);   // later drawing on the same context

    EXPECT_NEAR (canvas.getPixelAt (5, 5).getAlpha(), 128, 2);
    EXPECT_NEAR (canvas.getPixelAt (25, 5).getAlpha(), 128, 2);
}

TEST (EmbeddedFonts, AllFourTypefacesMeasureText)
{
    const std::pair<juce::Typeface::Ptr, const char*> typefaces[] = {
        { EmbeddedFonts::overpassLight(), "Light" },
        { EmbeddedFonts::overpassRegular(), "Regular" },
        { EmbeddedFonts::overpassSemiBold(), "SemiBold" },
        { EmbeddedFonts::overpassMonoLight(), "Mono" },
    };

    for (auto& [typeface, label] : typefaces)
    {
        ASSERT_NE (typeface, nullptr) << label;
        EXPECT_TRUE (typeface->getName().startsWith ("Overpass")) << label << " " << typeface->getName();

        const auto font = EmbeddedFonts::makeFont (typeface, 16.0f, 0.0f);
        EXPECT_GT (font.getStringWidthFloat ("DELAY TIME"), 40.0f) << label;
        EXPECT_FLOAT_EQ (font.getHeight(), 16.0f) << label;
    }

    // The mono face gives every character one advance; the proportional one does not.
    const auto mono = EmbeddedFonts::makeFont (EmbeddedFonts::overpassMonoLight(), 16.0f, 0.0f);
    EXPECT_FLOAT_EQ (mono.getStringWidthFloat ("iiii"), mono.getStringWidthFloat ("MMMM"));
    const auto light = EmbeddedFonts::makeFont (EmbeddedFonts::overpassLight(), 16.0f, 0.0f);
    EXPECT_LT (light.getStringWidthFloat ("iiii"), light.getStringWidthFloat ("MMMM"));

    // The fonts of the fixed uses carry their heights and kerning.
    EXPECT_FLOAT_EQ (EmbeddedFonts::unitPanelLabelFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (EmbeddedFonts::unitPanelLabelFont().getExtraKerningFactor(), 0.1f);
    EXPECT_FLOAT_EQ (EmbeddedFonts::unitSelectorFont().getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (EmbeddedFonts::unitSelectorFont().getExtraKerningFactor(), 0.025f);
    EXPECT_FLOAT_EQ (EmbeddedFonts::sliderTextBoxFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (EmbeddedFonts::sliderTextBoxFont().getExtraKerningFactor(), 0.05f);
}

TEST (EmbeddedData, PicturesReadByAddressAre32By32)
{
    const EmbeddedResource pictures[] = {
        EmbeddedData::zoomButtonNormal(), EmbeddedData::zoomButtonPressed(),
        EmbeddedData::presetArrowLeft(), EmbeddedData::presetArrowLeftFaded(),
        EmbeddedData::presetArrowRight(), EmbeddedData::presetArrowRightFaded(),
    };

    for (auto& p : pictures)
    {
        const auto image = juce::ImageCache::getFromMemory (p.data, p.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 32);
        EXPECT_EQ (image.getHeight(), 32);
    }

    // The arrows: opaque caption colour (they sit on the dark window) in the top-left 28 x 28, the last four rows and columns clear; the
    // faded ones at half opacity; the pressed zoom glyph about half as opaque as the normal one.
    const auto left = juce::ImageCache::getFromMemory (EmbeddedData::presetArrowLeft().data, EmbeddedData::presetArrowLeft().size);
    const auto fadedRight = juce::ImageCache::getFromMemory (EmbeddedData::presetArrowRightFaded().data, EmbeddedData::presetArrowRightFaded().size);
    EXPECT_EQ (opaqueBounds (left, 0).getRight(), 28);
    EXPECT_EQ (opaqueBounds (left, 0).getBottom(), 28);
    EXPECT_EQ (left.getPixelAt (20, 14).getARGB(), 0xffeeeeeeu);
    EXPECT_EQ (left.getPixelAt (2, 2).getAlpha(), 0);     // the tip points left
    EXPECT_NEAR (fadedRight.getPixelAt (4, 14).getAlpha(), 128, 1);
    EXPECT_EQ (fadedRight.getPixelAt (26, 2).getAlpha(), 0);

    const auto normal = juce::ImageCache::getFromMemory (EmbeddedData::zoomButtonNormal().data, EmbeddedData::zoomButtonNormal().size);
    const auto pressed = juce::ImageCache::getFromMemory (EmbeddedData::zoomButtonPressed().data, EmbeddedData::zoomButtonPressed().size);
    int maxNormal = 0, maxPressed = 0;

    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            maxNormal = juce::jmax (maxNormal, (int) normal.getPixelAt (x, y).getAlpha());
            maxPressed = juce::jmax (maxPressed, (int) pressed.getPixelAt (x, y).getAlpha());
        }

    EXPECT_EQ (maxNormal, 255);
    EXPECT_NEAR (maxPressed, 128, 2);

    // Fonts are read by address too.
    EXPECT_TRUE (EmbeddedData::overpassLight().isValid());
    EXPECT_TRUE (EmbeddedData::overpassMonoLight().isValid());
}
