#include "editor/EmbeddedPngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{
    struct MemoryReader
    {
        const png_byte* data;
        size_t size;
        size_t position = 0;

        static void read (png_structp png, png_bytep destination, png_size_t length)
        {
            auto& reader = *static_cast<MemoryReader*> (png_get_io_ptr (png));

            if (length > reader.size - reader.position)
                png_error (png, "truncated");

            std::memcpy (destination, reader.data + reader.position, length);
            reader.position += length;
        }
    };

    void onError (png_structp png, png_const_charp)
    {
        std::longjmp (*static_cast<std::jmp_buf*> (png_get_error_ptr (png)), 1);
    }

    void onWarning (png_structp, png_const_charp) {}

    /** The libpng read state, destroyed whichever way decoding ends. */
    struct ReadState
    {
        png_structp png = nullptr;
        png_infop info = nullptr;

        ReadState()
        {
            png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);

            if (png != nullptr)
                info = png_create_info_struct (png);
        }

        ~ReadState()
        {
            if (png != nullptr)
                png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);
        }

        ReadState (const ReadState&) = delete;
        ReadState& operator= (const ReadState&) = delete;
    };

    struct Header
    {
        png_uint_32 width = 0, height = 0;
        bool hasAlpha = false;
        bool usable = false;   ///< a size this decoder takes, in the pixel layout it expects
    };

    // The two functions that may longjmp hold no object that needs destroying on the way out:
    // the image, its pixel access and the row table belong to the caller.

    /** Reads the header and sets the expansions; false when libpng reported an error. */
    bool readHeader (ReadState& state, MemoryReader& reader, Header& header)
    {
        std::jmp_buf errorJump;
        png_set_error_fn (state.png, &errorJump, onError, onWarning);

        if (setjmp (errorJump) != 0)
            return false;

        png_set_read_fn (state.png, &reader, &MemoryReader::read);
        png_read_info (state.png, state.info);

        int bitDepth = 0, colourType = 0, interlaceType = 0;
        png_get_IHDR (state.png, state.info, &header.width, &header.height, &bitDepth, &colourType, &interlaceType,
                      nullptr, nullptr);

        // The same expansions as JUCE's loader: 8 bits a channel, RGB, a transparent colour
        // turned into alpha.
        const bool hasTransparentColour = png_get_valid (state.png, state.info, PNG_INFO_tRNS) != 0;
        header.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparentColour;

        if (bitDepth == 16)
            png_set_strip_16 (state.png);

        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || hasTransparentColour)
            png_set_expand (state.png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (state.png);

        // Written in the image's own byte order: blue, green, red (and alpha last).
        png_set_bgr (state.png);

        if (interlaceType != PNG_INTERLACE_NONE)
            png_set_interlace_handling (state.png);

        png_read_update_info (state.png, state.info);

        const auto bytesPerPixel = header.hasAlpha ? 4u : 3u;
        header.usable = header.width > 0 && header.height > 0 && header.width <= 16384 && header.height <= 16384
                     && png_get_rowbytes (state.png, state.info) == (png_size_t) header.width * bytesPerPixel;
        return true;
    }

    /** Decodes every row into the given row addresses; false when libpng reported an error. */
    bool readRows (ReadState& state, png_bytepp rows)
    {
        std::jmp_buf errorJump;
        png_set_error_fn (state.png, &errorJump, onError, onWarning);

        if (setjmp (errorJump) != 0)
            return false;

        png_read_image (state.png, rows);
        png_read_end (state.png, nullptr);
        return true;
    }

    void premultiply (juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < pixels.height; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

            for (int x = 0; x < pixels.width; ++x)
                pixel[x].premultiply();
        }
    }
}

juce::Image decodePngImage (const void* data, size_t numBytes)
{
   #if JUCE_BIG_ENDIAN
    return juce::ImageFileFormat::loadFrom (data, numBytes);
   #else
    if (data == nullptr || numBytes < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return juce::ImageFileFormat::loadFrom (data, numBytes);

    ReadState state;
    MemoryReader reader { static_cast<const png_byte*> (data), numBytes };
    Header header;

    if (state.info == nullptr || ! readHeader (state, reader, header) || ! header.usable)
        return {};

    juce::Image image (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) header.width, (int) header.height, false);

    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        if (pixels.pixelStride != (header.hasAlpha ? 4 : 3))
            return {};

        std::vector<png_bytep> rows (header.height);

        for (png_uint_32 y = 0; y < header.height; ++y)
            rows[y] = pixels.getLinePointer ((int) y);

        if (! readRows (state, rows.data()))
            return {};
    }

    if (header.hasAlpha)
        premultiply (image);

    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
    return image;
   #endif
}
