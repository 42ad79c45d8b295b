#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A typeface read straight from font-file bytes compiled into the plug-in.

    It gives the same glyph outlines, advances, ascent and kerning as
    juce::Typeface::createSystemTypefaceFor on the same bytes, but without JUCE's process-wide
    list of the system's fonts: building that list reads every font file on the machine, which
    took most of the time the window needed to open. Glyphs are read from the file when first
    asked for; a character the file lacks shows the file's own missing-glyph shape, as it does
    with JUCE's typeface.

    The bytes must stay valid and unchanged while the typeface lives (embedded data does).
    Like every JUCE typeface, it is used on the message thread.
*/
class EmbeddedTypeface final : public juce::CustomTypeface
{
public:
    /** The typeface of a TrueType or OpenType file's first face, or null when the bytes are not
        a font FreeType can read. */
    static juce::Typeface::Ptr create (const void* fontFileData, size_t numBytes);

    ~EmbeddedTypeface() override;

    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    struct Face;
    explicit EmbeddedTypeface (std::unique_ptr<Face>);

    std::unique_ptr<Face> face;
};
