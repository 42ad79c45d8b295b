/*
 * Checks that decodePngImage gives, pixel for pixel, the same image as JUCE's own loader, both for
 * every embedded "_png" resource and for small files that libpng writes in ten layouts, and that
 * it gives a null image for cut, damaged or non-PNG bytes. writePng builds each test file in
 * memory through a libpng write callback, juceLoader decodes it as the reference, and sameImage
 * compares the two results. One test also checks which pixel format an opaque picture and a
 * transparent picture decode to.
 */
#include "editor/EmbeddedPngDecoder.h"
#include "editor/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <vector>

namespace
{
    /** Whether two images have the same format, size and every pixel the same. */
    ::testing::AssertionResult sameImage (const juce::Image& expected, const juce::Image& actual)
    {
        // A difference in nullness is reported before any format, size or pixel is compared.
        if (expected.isNull() != actual.isNull())
            return ::testing::AssertionFailure() << "one image is null, the other not";

        // Format and bounds must match first, because the pixel loop walks only the expected
        // image's size and reads the same coordinates from the actual one.
        if (expected.getFormat() != actual.getFormat() || expected.getBounds() != actual.getBounds())
            return ::testing::AssertionFailure() << "format or size differ";

        const juce::Image::BitmapData a (expected, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (actual, juce::Image::BitmapData::readOnly);

        // Stops at the first pixel that differs and names it, so a failure points at one
        // coordinate.
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixelColour (x, y) != b.getPixelColour (x, y))
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";

        return ::testing::AssertionSuccess();
    }

    /** A PNG file written by libpng itself, in any of the layouts a file may use. */
    struct PngLayout
    {
        // Shown through SCOPED_TRACE, so a failing layout is named in the output.
        const char* name;
        // A libpng PNG_COLOR_TYPE_ constant and the bits per sample, both passed unchanged to
        // png_set_IHDR.
        int colourType;
        int bitDepth;
        bool transparentColour;   // a tRNS chunk
        bool interlaced;
    };

    // Returns the bytes of a complete PNG whose pixels follow a fixed pattern of x, y and channel,
    // so the same layout always gives the same file.
    std::vector<uint8_t> writePng (const PngLayout& layout, int width, int height)
    {
        std::vector<uint8_t> file;
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);

        // libpng hands over its output in pieces; the callback appends each one to the vector
        // given as the io pointer, and no flush function is set.
        png_set_write_fn (png, &file,
                          [] (png_structp p, png_bytep data, png_size_t length)
                          {
                              auto& out = *static_cast<std::vector<uint8_t>*> (png_get_io_ptr (p));
                              out.insert (out.end(), data, data + length);
                          },
                          nullptr);

        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, layout.bitDepth, layout.colourType,
                      layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                      PNG_FILTER_TYPE_DEFAULT);

        // Sixteen entries are enough because palette samples written below are always reduced to
        // indices 0 to 15.
        png_color palette[16];

        for (int i = 0; i < 16; ++i)
            palette[i] = { (png_byte) (i * 16), (png_byte) (255 - i * 16), (png_byte) (i * 5) };

        if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_PLTE (png, info, palette, 16);

        png_byte paletteAlpha[16];

        // Entry i gets alpha i * 17, which runs from 0 up to 255 at entry 15.
        for (int i = 0; i < 16; ++i)
            paletteAlpha[i] = (png_byte) (i * 17);

        png_color_16 transparent {};
        transparent.red = transparent.green = transparent.blue = transparent.gray = 3;

        if (layout.transparentColour)
            png_set_tRNS (png, info, paletteAlpha, layout.colourType == PNG_COLOR_TYPE_PALETTE ? 16 : 0, &transparent);

        png_write_info (png, info);

        // Read after png_write_info from the header: for example 4 for RGBA, 2 for grey with
        // alpha, 1 for grey or palette.
        const int channels = png_get_channels (png, info);
        const int bytesPerSample = layout.bitDepth == 16 ? 2 : 1;
        std::vector<std::vector<png_byte>> rows ((size_t) height);

        for (int y = 0; y < height; ++y)
        {
            auto& row = rows[(size_t) y];
            // Rows are zero-filled and sized for one byte or more per sample plus 8 spare bytes,
            // so packed samples can be ORed into place without overrunning.
            row.assign ((size_t) (width * channels * bytesPerSample + 8), 0);

            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                {
                    // For example x = 2, y = 1, c = 0 gives (14 + 13) % 256 = 27.
                    const int value = (x * 7 + y * 13 + c * 61) % 256;

                    if (layout.bitDepth < 8)   // packed samples: palette indices or grey levels
                    {
                        const int perByte = 8 / layout.bitDepth;
                        const int sample = value % (1 << layout.bitDepth);
                        // Samples fill each byte from the high bits down, and only x decides the
                        // position: with 2-bit grey, x = 5 lands in byte 1 with a shift of 8 - 2 *
                        // 2 = 4.
                        row[(size_t) (x / perByte)] |= (png_byte) (sample << (8 - layout.bitDepth * (x % perByte + 1)));
                    }
                    else if (bytesPerSample == 2)
                    {
                        // 16-bit samples are stored most significant byte first, with the low byte
                        // set to value * 3 cut to 8 bits.
                        row[(size_t) ((x * channels + c) * 2)] = (png_byte) value;
                        row[(size_t) ((x * channels + c) * 2 + 1)] = (png_byte) (value * 3);
                    }
                    else
                    {
                        // An 8-bit palette sample is an index, so it is reduced modulo 16 to stay
                        // inside the palette.
                        row[(size_t) (x * channels + c)] = (png_byte) (layout.colourType == PNG_COLOR_TYPE_PALETTE ? value % 16 : value);
                    }
                }
        }

        // png_write_image takes an array of row pointers, and the row vectors must stay alive
        // until it returns.
        std::vector<png_bytep> rowPointers;

        for (auto& row : rows)
            rowPointers.push_back (row.data());

        png_write_image (png, rowPointers.data());
        png_write_end (png, nullptr);
        png_destroy_write_struct (&png, &info);
        return file;
    }

    juce::Image juceLoader (const std::vector<uint8_t>& file)
    {
        return juce::ImageFileFormat::loadFrom (file.data(), file.size());
    }
}

TEST (EmbeddedPngDecoder, EveryEmbeddedPictureDecodesToWhatJucesLoaderGives)
{
    int numPictures = 0;

    for (const auto& name : getEmbeddedResourceNames())
    {
        if (! name.endsWith ("_png"))
            continue;

        SCOPED_TRACE (name);
        const auto resource = findEmbeddedResource (name.toRawUTF8());
        const auto expected = juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size);
        ASSERT_TRUE (expected.isValid());
        EXPECT_TRUE (sameImage (expected, decodePngImage (resource.data, (size_t) resource.size)));
        ++numPictures;
    }

    // Without this count an empty resource list would pass the loop vacuously.
    EXPECT_GT (numPictures, 0);
}

TEST (EmbeddedPngDecoder, OpaquePicturesDecodeWithoutAnAlphaChannel)
{
    const auto background = findEmbeddedResource ("background_png");
    EXPECT_EQ (decodePngImage (background.data, (size_t) background.size).getFormat(), juce::Image::RGB);

    const auto knob = findEmbeddedResource ("small_knob_on_png");
    // The knob picture keeps its alpha channel and decodes as ARGB.
    EXPECT_EQ (decodePngImage (knob.data, (size_t) knob.size).getFormat(), juce::Image::ARGB);
}

TEST (EmbeddedPngDecoder, EveryFileLayoutDecodesToWhatJucesLoaderGives)
{
    // Together the layouts cover each branch of writePng: 8- and 16-bit samples, packed 2- and
    // 4-bit samples, tRNS alpha on a palette and a clear colour on RGB, grey with alpha, and Adam7
    // interlacing.
    const PngLayout layouts[] = {
        { "RGBA",                     PNG_COLOR_TYPE_RGB_ALPHA,  8,  false, false },
        { "RGB",                      PNG_COLOR_TYPE_RGB,        8,  false, false },
        { "RGB with a clear colour",  PNG_COLOR_TYPE_RGB,        8,  true,  false },
        { "16-bit RGBA",              PNG_COLOR_TYPE_RGB_ALPHA,  16, false, false },
        { "palette",                  PNG_COLOR_TYPE_PALETTE,    8,  false, false },
        { "palette with alpha",       PNG_COLOR_TYPE_PALETTE,    4,  true,  false },
        { "grey",                     PNG_COLOR_TYPE_GRAY,       8,  false, false },
        { "2-bit grey",               PNG_COLOR_TYPE_GRAY,       2,  false, false },
        { "grey with alpha",          PNG_COLOR_TYPE_GRAY_ALPHA, 8,  false, false },
        { "interlaced RGBA",          PNG_COLOR_TYPE_RGB_ALPHA,  8,  false, true },
    };

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        // A width of 37 leaves a part-filled last byte in packed rows: 2-bit rows hold 9 full
        // bytes plus one sample, and 4-bit rows hold 18 bytes plus one.
        const auto file = writePng (layout, 37, 11);
        const auto expected = juceLoader (file);
        ASSERT_TRUE (expected.isValid());
        EXPECT_TRUE (sameImage (expected, decodePngImage (file.data(), file.size())));
    }
}

TEST (EmbeddedPngDecoder, DamagedOrForeignBytesGiveNoPicture)
{
    const auto file = writePng ({ "RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false }, 64, 64);

    // Only the first half of the file remains, so the image data stops partway.
    const std::vector<uint8_t> truncated (file.begin(), file.begin() + (long) file.size() / 2);
    EXPECT_TRUE (decodePngImage (truncated.data(), truncated.size()).isNull());

    auto corrupted = file;
    // Every seventh byte from offset 60 is XORed with 0x5a, leaving the first 60 and the last 20
    // bytes as written.
    for (size_t i = 60; i < corrupted.size() - 20; i += 7)
        corrupted[i] ^= 0x5a;
    EXPECT_TRUE (decodePngImage (corrupted.data(), corrupted.size()).isNull());

    // Only the 8-byte PNG signature remains, with no chunks after it.
    const std::vector<uint8_t> headerOnly (file.begin(), file.begin() + 8);
    EXPECT_TRUE (decodePngImage (headerOnly.data(), headerOnly.size()).isNull());

    const char notAPicture[] = "not a picture at all";
    // sizeof includes the terminating zero byte.
    EXPECT_TRUE (decodePngImage (notAPicture, sizeof (notAPicture)).isNull());
    EXPECT_TRUE (decodePngImage (nullptr, 0).isNull());
}
