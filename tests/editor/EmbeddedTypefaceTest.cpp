/*
 * Checks EmbeddedTypeface against the typeface JUCE builds from the same font bytes, for each of
 * four embedded Overpass fonts. Name, style, ascent, descent, string widths and glyph offsets must
 * match, and text drawn with either typeface must give the same alpha to within 2 per pixel. Bytes
 * that are not a complete font must give a null typeface.
 */
#include "editor/EmbeddedResources.h"
#include "editor/EmbeddedTypeface.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Pairs a trace label with the accessor that returns the font's embedded bytes.
    struct EmbeddedFont
    {
        const char* name;
        EmbeddedResource (*resource)();
    };

    const EmbeddedFont embeddedFonts[] = {
        { "Overpass Light", EmbeddedData::overpassLight },
        { "Overpass Regular", EmbeddedData::overpassRegular },
        { "Overpass SemiBold", EmbeddedData::overpassSemiBold },
        { "Overpass Mono Light", EmbeddedData::overpassMonoLight },
    };

    /** Text as the window draws it, with the characters a preset name may hold. */
    const char* const sampleTexts[] = {
        "FEEDBACK 42.0 %", "1/8 dotted", "Too long delay", "AVAWATo Ty.,;:!?", "\xc3\xa9t\xc3\xa9 \xc2\xb5s -12 dB",
        "\xe4\xb8\xad",   // a character the fonts lack
    };

    // Draws black 24-pixel text, left-aligned and vertically centred, on a clear 420 x 40 ARGB
    // image, so that renderings can be compared by their alpha alone.
    juce::Image drawText (juce::Typeface::Ptr typeface, const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, 420, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font (typeface).withHeight (24.0f));
        g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
        return image;
    }
}

TEST (EmbeddedTypeface, MeasuresAndDrawsEveryEmbeddedFontAsJucesOwnTypeface)
{
    for (const auto& font : embeddedFonts)
    {
        SCOPED_TRACE (font.name);
        const auto resource = font.resource();
        const auto reference = juce::Typeface::createSystemTypefaceFor (resource.data, (size_t) resource.size);
        const auto embedded = EmbeddedTypeface::create (resource.data, (size_t) resource.size);
        ASSERT_NE (reference, nullptr);
        ASSERT_NE (embedded, nullptr);

        EXPECT_EQ (embedded->getName(), reference->getName());
        EXPECT_EQ (embedded->getStyle(), reference->getStyle());
        EXPECT_FLOAT_EQ (embedded->getAscent(), reference->getAscent());
        EXPECT_FLOAT_EQ (embedded->getDescent(), reference->getDescent());

        for (const auto* sample : sampleTexts)
        {
            const auto text = juce::String::fromUTF8 (sample);
            SCOPED_TRACE (text);
            EXPECT_FLOAT_EQ (embedded->getStringWidth (text), reference->getStringWidth (text));

            juce::Array<int> referenceGlyphs, embeddedGlyphs;
            juce::Array<float> referenceOffsets, embeddedOffsets;
            reference->getGlyphPositions (text, referenceGlyphs, referenceOffsets);
            embedded->getGlyphPositions (text, embeddedGlyphs, embeddedOffsets);
            // Offsets are compared exactly; glyph numbers are collected but not compared.
            EXPECT_EQ (embeddedOffsets, referenceOffsets);

            const auto expected = drawText (reference, text);
            const auto actual = drawText (embedded, text);
            // Counts the pixels whose alpha differs by more than 2 out of 255.
            const auto differing = widget_test::countPixels (expected, [&] (int x, int y)
            {
                return std::abs (expected.getPixelAt (x, y).getAlpha() - actual.getPixelAt (x, y).getAlpha()) > 2;
            });

            EXPECT_EQ (differing, 0);
        }
    }
}

TEST (EmbeddedTypeface, BytesThatAreNoFontGiveNoTypeface)
{
    const char notAFont[] = "these bytes are not a font file";
    EXPECT_EQ (EmbeddedTypeface::create (notAFont, sizeof (notAFont)), nullptr);
    EXPECT_EQ (EmbeddedTypeface::create (nullptr, 0), nullptr);

    const auto resource = EmbeddedData::overpassLight();
    // Only the first 100 bytes of a real font are passed, which must also give no typeface.
    EXPECT_EQ (EmbeddedTypeface::create (resource.data, 100), nullptr);   // cut short
}
