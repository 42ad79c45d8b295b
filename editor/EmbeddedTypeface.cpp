/*
 * Builds a CustomTypeface whose glyphs come from a font file in memory through FreeType. create
 * opens the file's first face on one process-wide FreeType library and hands the owning Face to
 * the private constructor, which sets name, style and ascent. Each glyph is then loaded on demand,
 * turned into a juce::Path by OutlineToPath and added with its advance and kerning pairs. All
 * lengths are in typeface units, where ascender minus descender is 1.
 */
#include "editor/EmbeddedTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace
{
    /** One FreeType library for the process's embedded typefaces, made on first use. */
    FT_Library getFreeTypeLibrary()
    {
        struct Library
        {
            Library()  { if (FT_Init_FreeType (&library) != 0) library = nullptr; }
            ~Library() { if (library != nullptr) FT_Done_FreeType (library); }
            FT_Library library = nullptr;
        };

        // A function-local static is built once, thread-safely, on first call and destroyed at
        // exit; a failed init leaves null, which create turns into a null typeface.
        static Library instance;
        return instance.library;
    }

    /** Builds a juce::Path from a glyph outline in font units: y turned downwards and every
        coordinate multiplied by scale. */
    struct OutlineToPath
    {
        juce::Path& path;
        float scale;

        juce::Point<float> toPoint (const FT_Vector* v) const noexcept
        {
            // FreeType's y grows upwards and JUCE's downwards, hence the minus. With ascender 800
            // and descender -200 the scale is 1/1000, so (500, 800) becomes (0.5, -0.8).
            return { scale * (float) v->x, -scale * (float) v->y };
        }

        static OutlineToPath& of (void* user) noexcept { return *static_cast<OutlineToPath*> (user); }

        static int moveTo (const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            // Each contour begins with a move, so this closes the contour before it; the last one
            // is closed after decomposition.
            self.path.closeSubPath();
            self.path.startNewSubPath (self.toPoint (to));
            return 0;
        }

        static int lineTo (const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            self.path.lineTo (self.toPoint (to));
            return 0;
        }

        static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            self.path.quadraticTo (self.toPoint (control), self.toPoint (to));
            return 0;
        }

        static int cubicTo (const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
        {
            auto& self = of (user);
            self.path.cubicTo (self.toPoint (control1), self.toPoint (control2), self.toPoint (to));
            return 0;
        }
    };
}

struct EmbeddedTypeface::Face
{
    FT_Face face = nullptr;

    ~Face()
    {
        if (face != nullptr)
            FT_Done_Face (face);
    }

    /** Font units to the typeface's units, in which ascent plus descent is 1. */
    float getScale() const noexcept
    {
        return 1.0f / (float) (face->ascender - face->descender);
    }
};

juce::Typeface::Ptr EmbeddedTypeface::create (const void* fontFileData, size_t numBytes)
{
    auto* library = getFreeTypeLibrary();

    if (library == nullptr || fontFileData == nullptr || numBytes == 0)
        return {};

    auto face = std::make_unique<Face>();

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (fontFileData), (FT_Long) numBytes, 0, &face->face) != 0)
    {
        // Kept null so the destructor skips FT_Done_Face.
        face->face = nullptr;
        return {};
    }

    // A non-positive height would make getScale divide by zero or turn glyphs over; returning here
    // lets the unique_ptr close the face.
    if (face->face->ascender - face->face->descender <= 0)
        return {};

    return new EmbeddedTypeface (std::move (face));
}

EmbeddedTypeface::EmbeddedTypeface (std::unique_ptr<Face> f)
    : face (std::move (f))
{
    const auto* ft = face->face;
    // Ascent is the ascender's share of the unit height: 800 / (800 - (-200)) = 0.8.
    setCharacteristics (juce::String (juce::CharPointer_UTF8 (ft->family_name != nullptr ? ft->family_name : "")),
                        juce::String (juce::CharPointer_UTF8 (ft->style_name != nullptr ? ft->style_name : "")),
                        (float) ft->ascender / (float) (ft->ascender - ft->descender),
                        L' ');
}

EmbeddedTypeface::~EmbeddedTypeface() = default;

bool EmbeddedTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    auto* ft = face->face;
    // A character the file lacks gets the file's own "missing glyph" (index 0), as with JUCE's
    // typeface for the same bytes.
    const auto glyphIndex = FT_Get_Char_Index (ft, (FT_ULong) character);
    // Unscaled, unhinted outlines in font units, so getScale alone maps them into typeface units.
    constexpr auto flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING;

    if (FT_Load_Glyph (ft, glyphIndex, flags) != 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    const auto scale = face->getScale();
    juce::Path shape;
    OutlineToPath builder { shape, scale };

    FT_Outline_Funcs funcs {};
    funcs.move_to = &OutlineToPath::moveTo;
    funcs.line_to = &OutlineToPath::lineTo;
    funcs.conic_to = &OutlineToPath::conicTo;
    funcs.cubic_to = &OutlineToPath::cubicTo;

    if (FT_Outline_Decompose (&ft->glyph->outline, &funcs, &builder) != 0)
        return false;

    shape.closeSubPath();
    // horiAdvance is in font units as well because of FT_LOAD_NO_SCALE.
    addGlyph (character, shape, (float) ft->glyph->metrics.horiAdvance * scale);

    // Pair kerning from the font's kern table, as JUCE's own FreeType typeface reads it.
    if (FT_HAS_KERNING (ft))
    {
        FT_UInt rightGlyph = 0;

        // Pairs this glyph with every character the charmap maps; the walk ends when FreeType
        // gives glyph 0, at once for an empty charmap. Its cost grows with the number of mapped
        // characters for each glyph loaded.
        for (auto rightCharacter = FT_Get_First_Char (ft, &rightGlyph); rightGlyph != 0;
             rightCharacter = FT_Get_Next_Char (ft, rightCharacter, &rightGlyph))
        {
            FT_Vector kerning {};

            // Only nonzero horizontal kerning is stored, divided by the unit height: -50 font
            // units with a 1000-unit height gives -0.05.
            if (FT_Get_Kerning (ft, glyphIndex, rightGlyph, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                addKerningPair (character, (juce::juce_wchar) rightCharacter, (float) kerning.x / (float) (ft->ascender - ft->descender));
        }
    }

    return true;
}
