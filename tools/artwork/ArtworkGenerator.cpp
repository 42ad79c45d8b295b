// Draws every picture that the plug-in embeds and writes them as PNG files.
//
// Usage: pivrel_artwork <resources folder>
//   reads the Overpass fonts from <resources>/fonts and writes <resources>/pictures/*.png.
//
// Each named picture is written twice: "<name>.png" at its logical size and "<name>2x.png" at
// exactly twice that size, both drawn by the same vector code (the 2x one through a scale
// transform). The small pictures that the editor reads by address are written once.
//
// The look: a dark olive-grey window, warm light-grey slot plates with dark ink, dark olive
// value plates with teal text. Knob pictures point straight up; everything that rotates with
// a knob is lit symmetrically, so the lighting does not turn with the value.

#include <juce_graphics/juce_graphics.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <iostream>
#include <vector>

namespace
{
    using juce::Colour;
    using juce::Graphics;

    //==============================================================================
    namespace Palette
    {
        const Colour ink           { 0xff31312f };
        const Colour teal          { 0xff9bd9c3 };
        const Colour tealDeep      { 0xff7dbfbe };
        const Colour caption       { 0xffeeeeee };
        const Colour windowTop     { 0xff44423a };
        const Colour windowBottom  { 0xff2e2d28 };
        const Colour sectionTop    { 0xff56544a };
        const Colour sectionBottom { 0xff48463e };
        const Colour trayColour    { 0xff25241f };
        const Colour plateTop      { 0xffdcd6c8 };
        const Colour plateBottom   { 0xffcbc4b3 };
        const Colour headerTop     { 0xffc7c0ae };
        const Colour headerBottom  { 0xffbdb5a2 };
        const Colour plateEdge     { 0xff857e6c };
        const Colour warmGrey      { 0xffbdb7a8 };
    }

    struct Fonts
    {
        juce::Typeface::Ptr light, regular, semiBold, monoLight;
    };

    Fonts fonts;

    juce::Font font (juce::Typeface::Ptr typeface, float height, float kerning = 0.0f)
    {
        juce::Font f (typeface);
        f.setHeight (height);
        f.setExtraKerningFactor (kerning);
        return f;
    }

    juce::Typeface::Ptr loadTypeface (const juce::File& file)
    {
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data))
        {
            std::cerr << "cannot read " << file.getFullPathName() << "\n";
            std::exit (1);
        }

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    //==============================================================================
    /** A deterministic generator, so that the pictures come out the same on every run. */
    struct Random32
    {
        uint32_t state;
        explicit Random32 (uint32_t seed) : state (seed) {}

        float next()   // 0..1
        {
            state = state * 1664525u + 1013904223u;
            return (float) (state >> 8) / 16777216.0f;
        }
    };

    /** Faint horizontal brushing: every pixel row is lightened or darkened by its own small
        amount. Row-constant offsets keep the PNG files small. */
    void brushRows (juce::Image& image, uint32_t seed, float amplitude, juce::Rectangle<int> area)
    {
        Random32 random (seed);
        juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const float offset = (random.next() * 2.0f - 1.0f) * amplitude;

            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                auto c = bitmap.getPixelColour (x, y);

                if (c.getAlpha() == 0)
                    continue;

                const auto adjust = [offset] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + juce::roundToInt (offset)); };
                bitmap.setPixelColour (x, y, Colour (adjust (c.getRed()), adjust (c.getGreen()), adjust (c.getBlue()), c.getAlpha()));
            }
        }
    }

    //==============================================================================
    struct KnobStyle
    {
        Colour bodyCentre, bodyEdge;     // concentric body gradient
        Colour rimLight, rimDark;        // outer ring
        Colour capCentre, capEdge;       // inner cap
        Colour notch;                    // knurling around the edge
        Colour pointer;
        float pointerWidth;
    };

    KnobStyle darkKnob()
    {
        return { Colour (0xff4b4a42), Colour (0xff1f1f1b), Colour (0x55ffffff), Colour (0xff121210),
                 Colour (0xff45443c), Colour (0xff2c2b26), Colour (0x30000000), Palette::teal, 0.0f };
    }

    KnobStyle dimKnob()
    {
        return { Colour (0xff6a675f), Colour (0xff46443e), Colour (0x30ffffff), Colour (0xff2e2d29),
                 Colour (0xff625f57), Colour (0xff4c4a44), Colour (0x20000000), Colour (0xff9a968c), 0.0f };
    }

    KnobStyle whiteKnob()
    {
        return { Colour (0xfff6f3ec), Colour (0xffc9c3b6), Colour (0x80ffffff), Colour (0xff6f6a5f),
                 Colour (0xfffbf9f4), Colour (0xffdcd7cc), Colour (0x22000000), Palette::ink, 0.0f };
    }

    /** A knob seen from above, pointer straight up. Everything but the pointer and the knurling
        is rotationally symmetric. */
    void drawKnob (Graphics& g, float cx, float cy, float radius, KnobStyle style)
    {
        const float pointerWidth = style.pointerWidth > 0.0f ? style.pointerWidth : juce::jmax (2.0f, radius * 0.12f);

        // Outer ring.
        g.setGradientFill (juce::ColourGradient (style.rimDark.brighter (0.25f), cx, cy, style.rimDark, cx, cy + radius, true));
        g.fillEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);

        // Body.
        const float body = radius - juce::jmax (1.0f, radius * 0.05f);
        g.setGradientFill (juce::ColourGradient (style.bodyCentre, cx, cy, style.bodyEdge, cx, cy + body, true));
        g.fillEllipse (cx - body, cy - body, body * 2.0f, body * 2.0f);

        // Knurling: short radial grooves near the edge.
        const int notches = radius > 25.0f ? 48 : 32;
        g.setColour (style.notch);

        for (int i = 0; i < notches; ++i)
        {
            const float a = juce::MathConstants<float>::twoPi * (float) i / (float) notches;
            const float s = std::sin (a), c = -std::cos (a);
            g.drawLine (cx + s * body * 0.80f, cy + c * body * 0.80f, cx + s * body * 0.97f, cy + c * body * 0.97f, juce::jmax (0.7f, radius * 0.035f));
        }

        // Thin light ring on the rim.
        g.setColour (style.rimLight);
        g.drawEllipse (cx - body + 0.5f, cy - body + 0.5f, body * 2.0f - 1.0f, body * 2.0f - 1.0f, 0.8f);

        // Cap.
        const float cap = body * 0.72f;
        g.setGradientFill (juce::ColourGradient (style.capCentre, cx, cy, style.capEdge, cx, cy + cap, true));
        g.fillEllipse (cx - cap, cy - cap, cap * 2.0f, cap * 2.0f);
        g.setColour (style.bodyEdge.withAlpha (0.55f));
        g.drawEllipse (cx - cap, cy - cap, cap * 2.0f, cap * 2.0f, 0.8f);

        // Pointer, straight up, from near the centre to the rim.
        juce::Path pointer;
        pointer.addRoundedRectangle (cx - pointerWidth / 2.0f, cy - body * 0.94f, pointerWidth, body * 0.62f, pointerWidth / 2.0f);
        g.setColour (style.pointer);
        g.fillPath (pointer);
    }

    void drawKnobShadow (Graphics& g, float cx, float cy, float radius, float dx, float dy, int blur, float alpha)
    {
        juce::Path disc;
        disc.addEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
        juce::DropShadow (Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, alpha), blur, { juce::roundToInt (dx), juce::roundToInt (dy) }).drawForPath (g, disc);
    }

    //==============================================================================
    void drawBackground (Graphics& g, float w, float h)
    {
        g.setGradientFill (juce::ColourGradient (Palette::windowTop, 0.0f, 0.0f, Palette::windowBottom, 0.0f, h, false));
        g.fillAll();

        // A soft pool of light from above the middle, and darker corners.
        juce::ColourGradient glow (Colour (0x18fff6e0), w * 0.45f, h * 0.05f, Colour (0x00fff6e0), w * 0.45f, h * 0.75f, true);
        g.setGradientFill (glow);
        g.fillAll();

        juce::ColourGradient vignette (Colour (0x00000000), w * 0.5f, h * 0.5f, Colour (0x38000000), 0.0f, 0.0f, true);
        vignette.addColour (0.6, Colour (0x00000000));
        g.setGradientFill (vignette);
        g.fillAll();

        // A fine light edge along the top and a dark one along the bottom.
        g.setColour (Colour (0x1effffff));
        g.fillRect (0.0f, 0.0f, w, 1.0f);
        g.setColour (Colour (0x40000000));
        g.fillRect (0.0f, h - 1.0f, w, 1.0f);
    }

    void drawSectionOverlay (Graphics& g, float w, float h)
    {
        const juce::Rectangle<float> plate (0.5f, 0.5f, w - 1.0f, h - 1.0f);

        g.setGradientFill (juce::ColourGradient (Palette::sectionTop, 0.0f, 0.0f, Palette::sectionBottom, 0.0f, h, false));
        g.fillRoundedRectangle (plate, 4.0f);

        // Bevel: light top edge, dark bottom edge, dark outline.
        g.setColour (Colour (0x22ffffff));
        g.drawLine (4.0f, 1.5f, w - 4.0f, 1.5f, 1.0f);
        g.setColour (Colour (0x33000000));
        g.drawLine (4.0f, h - 1.5f, w - 4.0f, h - 1.5f, 1.0f);
        g.setColour (Colour (0xff26251f));
        g.drawRoundedRectangle (plate, 4.0f, 1.0f);
    }

    void drawProductLogo (Graphics& g, float w, float h)
    {
        const auto title = font (fonts.semiBold, 33.0f, 0.16f);
        const juce::Rectangle<float> titleArea (0.0f, 0.0f, w, 33.0f);

        // The name with two fading echoes trailing to the right: a delay, drawn.
        g.setFont (title);
        g.setColour (Palette::teal.withAlpha (0.10f));
        g.drawText ("PIVREL", titleArea.translated (8.0f, 0.0f), juce::Justification::centred, false);
        g.setColour (Palette::teal.withAlpha (0.24f));
        g.drawText ("PIVREL", titleArea.translated (4.0f, 0.0f), juce::Justification::centred, false);
        g.setColour (Palette::teal);
        g.drawText ("PIVREL", titleArea, juce::Justification::centred, false);

        g.setFont (font (fonts.light, 10.0f, 0.32f));
        g.setColour (Palette::caption.withAlpha (0.72f));
        g.drawText ("MODULATED DELAY", juce::Rectangle<float> (0.0f, 32.0f, w, 12.0f), juce::Justification::centred, false);

        juce::ignoreUnused (h);
    }

    void drawMakerLogo (Graphics& g, float w, float h)
    {
        g.setFont (font (fonts.semiBold, 9.5f, 0.18f));
        g.setColour (Palette::warmGrey);
        g.drawText ("BRISVALDE", juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, false);
    }

    void drawSockets (Graphics& g, float w, float h)
    {
        const juce::Rectangle<float> tray (0.5f, 0.5f, w - 1.0f, h - 1.0f);

        g.setColour (Palette::trayColour);
        g.fillRoundedRectangle (tray, 8.0f);

        // Inner shade under the top edge, light lip at the bottom.
        g.setGradientFill (juce::ColourGradient (Colour (0x60000000), 0.0f, 0.0f, Colour (0x00000000), 0.0f, 14.0f, false));
        g.fillRoundedRectangle (tray, 8.0f);
        g.setColour (Colour (0x16ffffff));
        g.drawLine (8.0f, h - 1.0f, w - 8.0f, h - 1.0f, 1.0f);

        // Four wells, one under each slot position.
        for (int i = 0; i < 4; ++i)
        {
            const juce::Rectangle<float> well (7.0f + 231.0f * (float) i + 4.0f, 8.0f, 217.0f, h - 16.0f);
            g.setColour (Colour (0xff1c1b18));
            g.fillRoundedRectangle (well, 6.0f);
            g.setColour (Colour (0x12ffffff));
            g.drawRoundedRectangle (well.reduced (0.5f), 6.0f, 1.0f);

            // A faint "empty socket" mark in the middle of the well.
            const auto c = well.getCentre();
            g.setColour (Colour (0x14ffffff));
            g.drawEllipse (c.x - 14.0f, c.y - 14.0f, 28.0f, 28.0f, 1.5f);
            g.fillRect (c.x - 6.0f, c.y - 0.75f, 12.0f, 1.5f);
            g.fillRect (c.x - 0.75f, c.y - 6.0f, 1.5f, 12.0f);
        }

        g.setColour (Colour (0xff131210));
        g.drawRoundedRectangle (tray, 8.0f, 1.0f);
    }

    void drawRowLabel (Graphics& g, float w, float h, const juce::String& text)
    {
        const auto f = font (fonts.semiBold, 9.0f, 0.35f);
        const float textLength = f.getStringWidthFloat (text) + 6.0f;

        // Text reading upwards, centred on the strip.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi).translated (0.0f, h));

        // In the rotated frame the strip is h wide and w high.
        g.setColour (Palette::teal.withAlpha (0.35f));
        const float mid = w / 2.0f;
        g.fillRect (8.0f, mid - 0.5f, (h - textLength) / 2.0f - 12.0f, 1.0f);
        g.fillRect ((h + textLength) / 2.0f + 4.0f, mid - 0.5f, (h - textLength) / 2.0f - 12.0f, 1.0f);

        g.setFont (f);
        g.setColour (Palette::teal);
        g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, h, w + 1.0f), juce::Justification::centred, false);
    }

    void drawSlotBackground (Graphics& g, float, float, Colour accent)
    {
        const juce::Rectangle<float> plate (0.0f, 0.0f, 225.0f, 215.0f);
        const float corner = 6.0f;

        g.setGradientFill (juce::ColourGradient (Palette::plateTop, 0.0f, 0.0f, Palette::plateBottom, 0.0f, 215.0f, false));
        g.fillRoundedRectangle (plate, corner);

        // Header band behind the on/off switch and the unit selector.
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (0, 0, 225, 34);
            g.setGradientFill (juce::ColourGradient (Palette::headerTop, 0.0f, 0.0f, Palette::headerBottom, 0.0f, 34.0f, false));
            g.fillRoundedRectangle (plate, corner);

            // The row's accent along the top edge.
            g.setColour (accent);
            g.fillRoundedRectangle (plate.withHeight (8.0f), corner);
            g.setGradientFill (juce::ColourGradient (Palette::headerTop, 0.0f, 3.0f, Palette::headerTop, 0.0f, 34.0f, false));
            g.fillRect (0.0f, 3.0f, 225.0f, 5.0f);
            g.setGradientFill (juce::ColourGradient (Palette::headerTop, 0.0f, 3.0f, Palette::headerBottom, 0.0f, 34.0f, false));
            g.fillRect (0.0f, 3.0f, 225.0f, 31.0f);
        }

        g.setColour (Colour (0x60000000).withMultipliedAlpha (0.7f));
        g.fillRect (0.0f, 34.0f, 225.0f, 1.0f);
        g.setColour (Colour (0x66ffffff));
        g.fillRect (0.0f, 35.0f, 225.0f, 1.0f);

        // A recessed field behind the unit selector; the selector draws its own menu sign.
        const juce::Rectangle<float> field (44.0f, 7.0f, 175.0f, 21.0f);
        g.setColour (Colour (0x1a000000));
        g.fillRoundedRectangle (field, 3.0f);
        g.setColour (Colour (0x26000000));
        g.drawLine (field.getX() + 3.0f, field.getY() + 0.5f, field.getRight() - 3.0f, field.getY() + 0.5f, 1.0f);
        g.setColour (Colour (0x40ffffff));
        g.drawLine (field.getX() + 3.0f, field.getBottom() - 0.5f, field.getRight() - 3.0f, field.getBottom() - 0.5f, 1.0f);

        // Outline and a light inner edge.
        g.setColour (Colour (0x50ffffff));
        g.drawLine (corner, 0.5f + 0.0f, 225.0f - corner, 0.5f, 1.0f);
        g.setColour (Palette::plateEdge);
        g.drawRoundedRectangle (plate.reduced (0.5f), corner, 1.0f);
    }

    void drawMoveSymbol (Graphics& g, float w, float h)
    {
        const Colour c = Palette::ink.withAlpha (0.6f);
        g.setColour (c);

        const float cy = h / 2.0f;
        juce::Path arrows;
        arrows.addTriangle (0.5f, cy, 4.5f, cy - 3.5f, 4.5f, cy + 3.5f);
        arrows.addTriangle (w - 0.5f, cy, w - 4.5f, cy - 3.5f, w - 4.5f, cy + 3.5f);
        g.fillPath (arrows);

        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                g.fillEllipse (7.5f + 3.0f * (float) col, cy - 3.25f + 4.5f * (float) row, 2.0f, 2.0f);
    }

    void drawSliderThumb (Graphics& g, float w, float h)
    {
        const juce::Rectangle<float> body (1.0f, 1.0f, w - 2.0f, h - 2.0f);

        g.setGradientFill (juce::ColourGradient (Colour (0xfff3f0ea), body.getX(), 0.0f, Colour (0xffc7c1b4), body.getRight(), 0.0f, false));
        g.fillRoundedRectangle (body, 3.5f);
        g.setColour (Colour (0xff5a564c));
        g.drawRoundedRectangle (body, 3.5f, 1.0f);

        // The grip: a teal line in a groove.
        g.setColour (Colour (0x40000000));
        g.fillRect (w / 2.0f - 1.5f, 7.0f, 3.0f, h - 14.0f);
        g.setColour (Palette::tealDeep);
        g.fillRect (w / 2.0f - 0.75f, 7.5f, 1.5f, h - 15.0f);
    }

    void drawRoundButtonPlate (Graphics& g, float w, float h)
    {
        const float d = juce::jmin (w, h) - 3.0f;
        const float x = (w - d) / 2.0f, y = (h - d) / 2.0f;

        g.setGradientFill (juce::ColourGradient (Colour (0xff55534a), 0.0f, y, Colour (0xff3a3933), 0.0f, y + d, false));
        g.fillEllipse (x, y, d, d);
        g.setColour (Colour (0xff1c1b18));
        g.drawEllipse (x, y, d, d, 1.0f);
        g.setColour (Colour (0x26ffffff));
        g.drawEllipse (x + 1.0f, y + 1.0f, d - 2.0f, d - 2.0f, 0.8f);
    }

    /** Four corner brackets around the centre; outward = true points them away from it. */
    void drawCornerGlyph (Graphics& g, float w, float h, bool outward)
    {
        drawRoundButtonPlate (g, w, h);

        const float cx = w / 2.0f, cy = h / 2.0f;
        const float near = 2.5f, far = 7.5f, arm = 4.0f;

        juce::Path p;

        for (int i = 0; i < 4; ++i)
        {
            const float sx = (i & 1) ? 1.0f : -1.0f;
            const float sy = (i & 2) ? 1.0f : -1.0f;
            const float tipX = cx + sx * (outward ? far : near);
            const float tipY = cy + sy * (outward ? far : near);
            const float back = outward ? -1.0f : 1.0f;

            p.startNewSubPath (tipX + back * sx * arm, tipY);
            p.lineTo (tipX, tipY);
            p.lineTo (tipX, tipY + back * sy * arm);

            // The diagonal stroke towards or away from the centre.
            p.startNewSubPath (tipX, tipY);
            p.lineTo (tipX + back * sx * (far - near - 0.5f), tipY + back * sy * (far - near - 0.5f));
        }

        g.setColour (Palette::caption.withAlpha (0.9f));
        g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }

    void drawZoomGlyph (Graphics& g, float, float, float alpha)
    {
        // Drawn whole into a layer, so that overlapping strokes do not add up.
        g.beginTransparencyLayer (alpha);
        g.setColour (Colour (0xfff2f0ea));
        g.drawEllipse (4.0f, 4.0f, 18.0f, 18.0f, 3.0f);

        juce::Path handle;
        handle.startNewSubPath (20.0f, 20.0f);
        handle.lineTo (27.5f, 27.5f);
        g.strokePath (handle, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.fillRect (9.0f, 12.0f, 8.0f, 2.0f);
        g.fillRect (12.0f, 9.0f, 2.0f, 8.0f);
        g.endTransparencyLayer();
    }

    /** The preset header's step arrows sit on the dark window beside the name box, so they are
        drawn in the light caption colour (dark ink would vanish there). */
    void drawPresetArrow (Graphics& g, bool pointsLeft, float alpha)
    {
        juce::Path triangle;

        if (pointsLeft)
            triangle.addTriangle (0.0f, 14.0f, 28.0f, 0.0f, 28.0f, 28.0f);
        else
            triangle.addTriangle (28.0f, 14.0f, 0.0f, 0.0f, 0.0f, 28.0f);

        g.setColour (Palette::caption.withAlpha (alpha));
        g.fillPath (triangle);
    }

    //==============================================================================
    // The preset browser's pictures. Each is stored once, at twice the size it is shown at, and
    // drawn here in shown units through a 2x transform.

    /** A rounded plate of the browser: the body colour at the given alpha with a slightly
        brighter top, a fine light edge along the top and a dark outline, lettered in white
        (or in the given text colour). */
    void drawBrowserButton (Graphics& g, float w, float h, Colour body, float alpha, const juce::String& text,
                            Colour textColour = Colour (0xffffffff))
    {
        const juce::Rectangle<float> plate (0.5f, 0.5f, w - 1.0f, h - 1.0f);
        const float corner = 3.5f;

        g.setGradientFill (juce::ColourGradient (body.brighter (0.12f).withAlpha (alpha), 0.0f, 0.0f,
                                                 body.darker (0.10f).withAlpha (alpha), 0.0f, h, false));
        g.fillRoundedRectangle (plate, corner);

        g.setColour (Colour (0xffffffff).withAlpha (0.16f * alpha + 0.04f));
        g.drawLine (corner, 1.25f, w - corner, 1.25f, 0.5f);

        g.setColour (Colour (0xff000000).withAlpha (0.35f));
        g.drawRoundedRectangle (plate, corner, 0.75f);

        g.setFont (font (fonts.semiBold, 11.5f, 0.04f));
        g.setColour (textColour);
        g.drawText (text, juce::Rectangle<float> (0.0f, 1.0f, w, h - 1.0f), juce::Justification::centred, false);
    }

    /** Grey capitals filling a caption strip: the largest size at which the word fits, set on
        the strip's bottom edge. */
    void drawBrowserCaption (Graphics& g, float w, float h, const juce::String& text)
    {
        auto f = font (fonts.semiBold, 10.0f, 0.12f);
        const float capHeight = f.getAscent() * 0.72f;
        f.setHeight (f.getHeight() * juce::jmin (h / capHeight, w / f.getStringWidthFloat (text)));

        g.setFont (f);
        g.setColour (Colour (0xffbbbbbb));
        g.drawSingleLineText (text, 0, (int) h);
    }

    /** A waste bin: lid with handle, tapering body with three ribs. */
    void drawBin (Graphics& g, float, float, Colour colour)
    {
        g.setColour (colour);

        juce::Path lid;
        lid.addRoundedRectangle (3.0f, 4.0f, 12.0f, 1.8f, 0.6f);
        lid.addRoundedRectangle (7.0f, 2.3f, 4.0f, 2.2f, 0.7f);
        g.fillPath (lid);

        juce::Path body;
        body.startNewSubPath (4.2f, 6.6f);
        body.lineTo (13.8f, 6.6f);
        body.lineTo (12.9f, 16.0f);
        body.quadraticTo (12.8f, 16.6f, 12.2f, 16.6f);
        body.lineTo (5.8f, 16.6f);
        body.quadraticTo (5.2f, 16.6f, 5.1f, 16.0f);
        body.closeSubPath();
        g.fillPath (body);

        g.setColour (Colour (0x66000000));
        for (float x : { 7.0f, 9.0f, 11.0f })
            g.fillRoundedRectangle (x - 0.45f, 8.4f, 0.9f, 6.4f, 0.45f);
    }

    /** The browser's panel: an opaque plate of 202020 with a fine lighter rim, inset 11 units
        from the edges of a canvas, inside a soft black shadow that is faint above (5 units),
        stronger at the sides (8) and darkest below (11). Drawn at pixel resolution for a canvas
        of size x size units at the given scale; the nine frame pieces are cut from it. */
    juce::Image browserFrame (int size, int scale)
    {
        const int n = size * scale;
        juce::Image image (juce::Image::ARGB, n, n, true);
        const float inset = 11.0f;

        {
            juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

            for (int py = 0; py < n; ++py)
            {
                for (int px = 0; px < n; ++px)
                {
                    const float x = ((float) px + 0.5f) / (float) scale;
                    const float y = ((float) py + 0.5f) / (float) scale;
                    const float dx = juce::jmax (0.0f, inset - x, x - ((float) size - inset));
                    const float dyAbove = juce::jmax (0.0f, inset - y);
                    const float dyBelow = juce::jmax (0.0f, y - ((float) size - inset));

                    const float reachY = dyAbove > 0.0f ? 5.0f : 11.0f;
                    const float peakY = dyAbove > 0.0f ? 0x19 : 0x5e;
                    const float dy = juce::jmax (dyAbove, dyBelow);

                    const float nx = dx / 8.0f, ny = dy / reachY;
                    const float t = std::sqrt (nx * nx + ny * ny);
                    float alpha = 0.0f;

                    if (t < 1.0f && (dx > 0.0f || dy > 0.0f))
                    {
                        const float peak = (nx * nx * (float) 0x3b + ny * ny * peakY) / (nx * nx + ny * ny);
                        alpha = peak * (1.0f - t) * (1.0f - t);
                    }

                    bitmap.setPixelColour (px, py, Colour ((juce::uint8) 0, 0, 0, (juce::uint8) juce::roundToInt (alpha)));
                }
            }
        }

        Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        const juce::Rectangle<float> plate (inset, inset, (float) size - 2.0f * inset, (float) size - 2.0f * inset);
        g.setColour (Colour (0xff3c3b37));
        g.fillRoundedRectangle (plate, 2.5f);
        g.setColour (Colour (0xff202020));
        g.fillRoundedRectangle (plate.reduced (1.0f / (float) scale * 2.0f), 2.0f);
        return image;
    }

    /** One of the nine frame pieces (column, row each 0..2) of 32 x 32 pixels: the corners are the
        canvas's corners, the edges and the centre a one-pixel strip of its middle repeated, so
        they stretch without seams. */
    juce::Image framePiece (int column, int row)
    {
        static const auto frame = browserFrame (48, 2);
        const int n = frame.getWidth();
        juce::Image piece (juce::Image::ARGB, 32, 32, true);

        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                const int sx = column == 0 ? x : column == 2 ? n - 32 + x : n / 2;
                const int sy = row == 0 ? y : row == 2 ? n - 32 + y : n / 2;
                piece.setPixelAt (x, y, frame.getPixelAt (sx, sy));
            }
        }

        return piece;
    }

    //==============================================================================
    struct Picture
    {
        juce::String name;
        int width, height;
        bool withTwin;                                           // also write "<name>2x.png"
        std::function<void (Graphics&, float, float)> draw;
        std::function<void (juce::Image&, int scale)> finish;    // optional pixel pass
    };

    /** A browser picture: drawn in shown units (half its pixel size) through a 2x transform. */
    Picture doubled (const juce::String& name, int shownWidth, int shownHeight,
                     std::function<void (Graphics&, float, float)> draw)
    {
        return { name, shownWidth * 2, shownHeight * 2, false,
                 [draw] (Graphics& g, float w, float h)
                 {
                     g.addTransform (juce::AffineTransform::scale (2.0f));
                     draw (g, w / 2.0f, h / 2.0f);
                 }, {} };
    }

    /** A picture copied from a ready-made image of its size. */
    Picture copied (const juce::String& name, std::function<juce::Image()> make)
    {
        const auto image = make();
        return { name, image.getWidth(), image.getHeight(), false,
                 [image] (Graphics& g, float, float) { g.drawImageAt (image, 0, 0); }, {} };
    }

    bool isOpaque (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (pixels.getPixelColour (x, y).getAlpha() != 0xff)
                    return false;

        return true;
    }

    /** Writes a picture as a PNG file; one with no transparent pixel is written without an alpha
        channel, so that the plug-in decodes it into an opaque image: smaller, and copied to the
        screen rather than blended. */
    bool writePng (const juce::Image& picture, const juce::File& file)
    {
        const auto image = isOpaque (picture) ? picture.convertedToFormat (juce::Image::RGB) : picture;
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        juce::PNGImageFormat png;
        return png.writeImageToStream (image, out);
    }

    bool render (const Picture& picture, int scale, const juce::File& folder)
    {
        juce::Image image (juce::Image::ARGB, picture.width * scale, picture.height * scale, true);

        {
            Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float) scale));
            picture.draw (g, (float) picture.width, (float) picture.height);
        }

        if (picture.finish)
            picture.finish (image, scale);

        const auto fileName = picture.name + (scale == 2 && picture.withTwin ? "2x" : "") + ".png";
        const bool ok = writePng (image, folder.getChildFile (fileName));
        std::cout << (ok ? "wrote " : "FAILED ") << fileName << " " << image.getWidth() << "x" << image.getHeight() << "\n";
        return ok;
    }

    std::vector<Picture> allPictures()
    {
        std::vector<Picture> p;

        p.push_back ({ "background", 1224, 720, true, drawBackground,
                       [] (juce::Image& img, int) { brushRows (img, 0x5eed, 1.6f, img.getBounds()); } });
        p.push_back ({ "section_overlay", 212, 384, true, drawSectionOverlay,
                       [] (juce::Image& img, int s) { brushRows (img, 0xb0a7, 1.2f, img.getBounds().reduced (2 * s)); } });
        p.push_back ({ "pivrel_logo", 158, 52, true, drawProductLogo, {} });
        p.push_back ({ "brisva_logo", 60, 12, true, drawMakerLogo, {} });
        p.push_back ({ "sockets", 932, 186, true, drawSockets, {} });

        const char* rows[] = { "pre", "peri", "post" };
        const char* rowNames[] = { "PRE", "LOOP", "POST" };
        const Colour accents[] = { Colour (0xff5ea99a), Colour (0xffc99a45), Colour (0xff8c9d58) };

        for (int r = 0; r < 3; ++r)
        {
            const juce::String rowName (rowNames[r]);
            p.push_back ({ juce::String (rows[r]) + "_insert_label", 11, 186, true,
                           [rowName] (Graphics& g, float w, float h) { drawRowLabel (g, w, h, rowName); }, {} });
        }

        for (int r = 0; r < 3; ++r)
        {
            const Colour accent = accents[r];
            p.push_back ({ juce::String (rows[r]) + "_insert_background", 259, 259, true,
                           [accent] (Graphics& g, float w, float h) { drawSlotBackground (g, w, h, accent); }, {} });
        }

        p.push_back ({ "small_knob_on", 42, 42, true, [] (Graphics& g, float w, float h) { drawKnob (g, w / 2, h / 2, 20.0f, darkKnob()); }, {} });
        p.push_back ({ "small_knob_off", 42, 42, true, [] (Graphics& g, float w, float h) { drawKnob (g, w / 2, h / 2, 20.0f, dimKnob()); }, {} });
        p.push_back ({ "big_knob_on", 65, 65, true, [] (Graphics& g, float w, float h) { drawKnob (g, w / 2, h / 2, 31.5f, darkKnob()); }, {} });
        p.push_back ({ "big_knob_off", 65, 65, true, [] (Graphics& g, float w, float h) { drawKnob (g, w / 2, h / 2, 31.5f, dimKnob()); }, {} });
        p.push_back ({ "small_knob_white", 42, 42, true, [] (Graphics& g, float w, float h) { drawKnob (g, w / 2, h / 2, 20.0f, whiteKnob()); }, {} });

        // Knob shadows: the knob's centre lies at (18 + 21, 21) in the small shadow and at
        // (36 + 32.5, 32.5) in the big one (the owners draw them from 18 and 36 pixels left of
        // the knob's left edge); the light comes from the upper left.
        p.push_back ({ "small_knob_shadow", 77, 69, true, [] (Graphics& g, float, float) { drawKnobShadow (g, 39.0f, 21.0f, 19.0f, 4.0f, 6.0f, 9, 0.55f); }, {} });
        p.push_back ({ "big_knob_shadow", 137, 115, true, [] (Graphics& g, float, float) { drawKnobShadow (g, 68.5f, 32.5f, 30.5f, 6.0f, 9.0f, 14, 0.55f); }, {} });

        p.push_back ({ "slider_thumb", 14, 32, true, drawSliderThumb, {} });
        p.push_back ({ "move_symbol", 23, 12, true, drawMoveSymbol, {} });
        p.push_back ({ "zoom_in", 30, 30, true, [] (Graphics& g, float w, float h) { drawCornerGlyph (g, w, h, true); }, {} });
        p.push_back ({ "zoom_out", 30, 30, true, [] (Graphics& g, float w, float h) { drawCornerGlyph (g, w, h, false); }, {} });

        // Read by address, one size only.
        p.push_back ({ "zoom_button_normal", 32, 32, false, [] (Graphics& g, float w, float h) { drawZoomGlyph (g, w, h, 1.0f); }, {} });
        p.push_back ({ "zoom_button_pressed", 32, 32, false, [] (Graphics& g, float w, float h) { drawZoomGlyph (g, w, h, 0.5f); }, {} });
        p.push_back ({ "preset_arrow_left", 32, 32, false, [] (Graphics& g, float, float) { drawPresetArrow (g, true, 1.0f); }, {} });
        p.push_back ({ "preset_arrow_left_faded", 32, 32, false, [] (Graphics& g, float, float) { drawPresetArrow (g, true, 128.0f / 255.0f); }, {} });
        p.push_back ({ "preset_arrow_right", 32, 32, false, [] (Graphics& g, float, float) { drawPresetArrow (g, false, 1.0f); }, {} });
        p.push_back ({ "preset_arrow_right_faded", 32, 32, false, [] (Graphics& g, float, float) { drawPresetArrow (g, false, 128.0f / 255.0f); }, {} });

        // The preset browser.
        struct ButtonPicture { const char* name; int width; Colour body; float alpha, pressedAlpha; const char* text; };
        const ButtonPicture buttons[] {
            { "pm_save_as",          72, Colour (0xff6aa63f), 0x59 / 255.0f, 0x33 / 255.0f, "Save as\xe2\x80\xa6" },
            { "pm_save",             53, Colour (0xff6aa63f), 0x59 / 255.0f, 0x33 / 255.0f, "Save" },
            { "pm_load",             60, Colour (0xff64a6d6), 0x59 / 255.0f, 0x33 / 255.0f, "Load\xe2\x80\xa6" },
            { "pm_export",           68, Colour (0xffc85e5e), 0x59 / 255.0f, 0x33 / 255.0f, "Export\xe2\x80\xa6" },
            { "pm_dialogue_delete",  48, Colour (0xff69a73e), 0x99 / 255.0f, 0x34 / 255.0f, "Delete" },
            { "pm_dialogue_cancel",  48, Colour (0xffca5d5d), 0x99 / 255.0f, 0x34 / 255.0f, "Cancel" },
            { "pm_dialogue_save",    56, Colour (0xff69a73e), 0x99 / 255.0f, 0x34 / 255.0f, "Save" },
            { "pm_dialogue_overwrite", 56, Colour (0xffc3b144), 0x99 / 255.0f, 0x34 / 255.0f, "Overwrite" },
        };

        for (const auto& b : buttons)
        {
            const auto text = juce::String::fromUTF8 (b.text);
            p.push_back (doubled (b.name, b.width, 24, [b, text] (Graphics& g, float w, float h) { drawBrowserButton (g, w, h, b.body, b.alpha, text); }));
            p.push_back (doubled (juce::String (b.name) + "_pressed", b.width, 24, [b, text] (Graphics& g, float w, float h) { drawBrowserButton (g, w, h, b.body, b.pressedAlpha, text); }));
        }

        p.push_back (doubled ("pm_save_disabled", 53, 24, [] (Graphics& g, float w, float h) { drawBrowserButton (g, w, h, Colour (0xff5a5a5a), 0x59 / 255.0f, "Save", Colour (0xff6b6b6b)); }));
        p.push_back (doubled ("pm_dialogue_save_disabled", 56, 24, [] (Graphics& g, float w, float h) { drawBrowserButton (g, w, h, Colour (0xff5a5a5a), 0x58 / 255.0f, "Save", Colour (0xff6b6b6b)); }));

        p.push_back (doubled ("pm_caption_category", 41, 7, [] (Graphics& g, float w, float h) { drawBrowserCaption (g, w, h, "CATEGORY"); }));
        p.push_back (doubled ("pm_caption_preset", 30, 7, [] (Graphics& g, float w, float h) { drawBrowserCaption (g, w, h, "PRESET"); }));
        p.push_back (doubled ("pm_caption_preset_name", 53, 7, [] (Graphics& g, float w, float h) { drawBrowserCaption (g, w, h, "PRESET NAME"); }));

        p.push_back (doubled ("pm_bin", 18, 18, [] (Graphics& g, float w, float h) { drawBin (g, w, h, Colour (196, 67, 67)); }));
        p.push_back (doubled ("pm_bin_pressed", 18, 18, [] (Graphics& g, float w, float h) { drawBin (g, w, h, Colour (231, 12, 12)); }));
        p.push_back (doubled ("pm_bin_disabled", 18, 18, [] (Graphics& g, float w, float h) { drawBin (g, w, h, Colour (196, 67, 67).withAlpha (0.4f)); }));

        const char* pieces[3][3] = { { "pm_frame_top_left", "pm_frame_top", "pm_frame_top_right" },
                                     { "pm_frame_left", "pm_frame_centre", "pm_frame_right" },
                                     { "pm_frame_bottom_left", "pm_frame_bottom", "pm_frame_bottom_right" } };

        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                p.push_back (copied (pieces[row][column], [row, column] { return framePiece (column, row); }));

        return p;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: pivrel_artwork <resources folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    const juce::File resources (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto fontFolder = resources.getChildFile ("fonts");
    const auto pictureFolder = resources.getChildFile ("pictures");
    pictureFolder.createDirectory();

    fonts.light = loadTypeface (fontFolder.getChildFile ("OverpassLight.ttf"));
    fonts.regular = loadTypeface (fontFolder.getChildFile ("OverpassRegular.ttf"));
    fonts.semiBold = loadTypeface (fontFolder.getChildFile ("OverpassSemiBold.ttf"));
    fonts.monoLight = loadTypeface (fontFolder.getChildFile ("OverpassMonoLight.ttf"));

    bool ok = true;

    for (const auto& picture : allPictures())
    {
        ok = render (picture, 1, pictureFolder) && ok;

        if (picture.withTwin)
            ok = render (picture, 2, pictureFolder) && ok;
    }

    return ok ? 0 : 1;
}
