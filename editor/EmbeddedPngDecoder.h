#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decodes a PNG file held in memory straight into a juce::Image.

    The result has the same format and pixels as juce::ImageFileFormat::loadFrom gives for the
    same bytes (ARGB with premultiplied alpha when the file has alpha or a transparent colour,
    else RGB), but the rows are decoded into the image itself: JUCE's loader decodes into a
    temporary copy of the whole picture, clears the image, then converts pixel by pixel, which
    made decoding the window's pictures most of the time it took to open.

    Damaged files give a null image; JUCE's loader, built against the system's libpng, ends the
    process on them instead. Bytes without the PNG signature go to JUCE's loader for the other
    formats it reads. Thread-safe.
*/
juce::Image decodePngImage (const void* data, size_t numBytes);
