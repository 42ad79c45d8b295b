// Renders the whole widget kit into one picture, "widget_gallery.png" beside the test runner in
// the build folder, so that a person can look at every widget in its states at once: the top
// part stands the pictures and widgets where the large layout puts them, the strip below shows
// each widget in each of its states.

#include "editor/BVChangeView.h"
#include "editor/BVFillComponent.h"
#include "editor/BVImage.h"
#include "editor/BackgroundDrawings.h"
#include "editor/DisplayScale.h"
#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"
#include "editor/EmbeddedResources.h"
#include "editor/HorizontalSwitch3.h"
#include "editor/ImageToggleButton.h"
#include "editor/OnOffKnob.h"
#include "editor/Stepper.h"
#include "editor/ToggleValueBox.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace widget_test;

namespace
{
    /** Owns every child of the gallery. */
    class Gallery : public juce::Component
    {
    public:
        // Builds a T from the forwarded arguments, shows it as a child at the given bounds and
        // keeps ownership in children. The reference stays valid when the vector grows, because
        // only the unique_ptr moves and the widget does not. Each new child is added at the front
        // of the painting order, so later calls paint over earlier ones.
        template <typename T, typename... Args>
        T& add (juce::Rectangle<int> bounds, Args&&... args)
        {
            auto owned = std::make_unique<T> (std::forward<Args> (args)...);
            auto& ref = *owned;
            addAndMakeVisible (ref);
            ref.setBounds (bounds);
            children.push_back (std::move (owned));
            return ref;
        }

        // Places an embedded picture with its top-left corner at x, y. On a high-density display
        // the loaded picture is taken to hold twice the pixels, so its size is halved for the
        // bounds: a 400 by 300 picture gets bounds 200 by 150.
        BVImage& picture (const char* name, int x, int y)
        {
            auto image = loadEmbeddedImage (name);
            const int f = isHighDensityDisplay() ? 2 : 1;
            auto& p = add<BVImage> ({ x, y, image.getWidth() / f, image.getHeight() / f });
            p.image = image;
            return p;
        }

        // Unlike picture, this takes explicit bounds, so a picture decoded from raw bytes can be
        // drawn at any size.
        BVImage& pictureFromData (const EmbeddedResource& r, juce::Rectangle<int> bounds)
        {
            auto& p = add<BVImage> (bounds);
            p.image = juce::ImageCache::getFromMemory (r.data, r.size);
            return p;
        }

        // Captions are centred by default; callers that need other alignment change it on the
        // returned label.
        juce::Label& label (const juce::String& text, juce::Rectangle<int> bounds, juce::Font font, juce::Colour colour)
        {
            auto& l = add<juce::Label> (bounds);
            l.setText (text, juce::dontSendNotification);
            l.setFont (font);
            l.setColour (juce::Label::textColourId, colour);
            l.setJustificationType (juce::Justification::centred);
            return l;
        }

        // Fills the whole gallery behind every child, so any area left uncovered by widgets shows
        // this colour rather than transparency.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1b1b19)); }

        // Children are destroyed with the gallery. Raw knob pointers handed to BackgroundDrawings
        // point into this vector, so they stay valid exactly as long as the gallery does.
        std::vector<std::unique_ptr<juce::Component>> children;
    };

    // Gives every editor value box the same font, three colours and frame, so that boxes in the
    // scene and in the states strip look alike.
    void styleEditorBox (ValueBox& box)
    {
        box.font = EmbeddedFonts::monoValueFont();
        box.colours[0] = juce::Colour (0xff323729);
        box.colours[1] = juce::Colour (0xff31312f);
        box.colours[2] = juce::Colour (0xff9bd9c3);
        box.frameThickness = 1.2f;
    }

    const juce::Colour caption { 0xffeeeeee };
    const juce::Colour ink { 0xff31312f };

    juce::Font labelFont (float height)
    {
        return EmbeddedFonts::makeFont (EmbeddedFonts::overpassLight(), height, 0.1f);
    }

    /** One slot of a rack row: plate, header switch and name, knobs with their ticks, shadows
        and labels, the move handle. */
    void addSlot (Gallery& gallery, const char* row, int x, int y, const char* unitName, bool bypassed)
    {
        // The String is a temporary, but it lives until the end of the full expression, so the raw
        // UTF-8 pointer stays valid for the whole picture call.
        gallery.picture ((juce::String (row) + "_insert_background").toRawUTF8(), x, y);
        gallery.picture ("move_symbol", x + 195, y + 198);

        // The header switch is set to 0 when bypassed and stays enabled, while the controls below
        // are disabled, so a bypassed slot still shows a live switch.
        auto& onOff = gallery.add<HorizontalSwitch> ({ x + 16, y + 12, 21, 11 });
        onOff.setValue (bypassed ? 0.0f : 1.0f);
        gallery.label (unitName, { x + 46, y + 6, 172, 22 }, EmbeddedFonts::unitSelectorFont(), ink)
            .setJustificationType (juce::Justification::centredLeft);

        // Spans the whole gallery, so the gallery's size must already be set before any slot is
        // added. It is added before the knobs, so it paints beneath them.
        auto& decorations = gallery.add<BackgroundDrawings> ({ 0, 0, gallery.getWidth(), gallery.getHeight() });
        decorations.tickColour = juce::Colours::black;

        const char* names[] = { "TIME", "FEEDBACK", "MIX" };
        const float values[] = { 0.3f, 0.5f, 0.85f };

        for (int k = 0; k < 3; ++k)
        {
            // Knob columns are 64 pixels apart. Each 80-wide label starts 19 pixels left of its
            // 42-wide knob, so both share a centre: for k = 1, the knob centre is x + 86 + 21 and
            // the label centre is x + 67 + 40, both x + 107.
            auto& knob = gallery.add<OnOffKnob> ({ x + 22 + 64 * k, y + 62, 42, 42 }, 42, "small_knob_on", "small_knob_off");
            knob.setValue (values[k]);
            knob.setEnabled (! bypassed);
            // Registers the knob with the decorations so that its ticks are drawn around it.
            decorations.knobs.push_back (&knob);
            gallery.label (names[k], { x + 3 + 64 * k, y + 108, 80, 20 }, EmbeddedFonts::unitPanelLabelFont(), ink);
        }

        auto& sync = gallery.add<HorizontalSwitch> ({ x + 30, y + 160, 36, 20 });
        // All three colours are the same, so on and off are told apart by the thumb position
        // alone.
        sync.onColour = sync.offColour = sync.thumbColour = juce::Colour (0xffeeeeee);
        sync.inset = 2.0f;
        sync.setValue (1.0f);
        sync.setEnabled (! bypassed);
        gallery.label ("SYNC", { x + 8, y + 182, 80, 20 }, EmbeddedFonts::unitPanelLabelFont(), ink);

        auto& mode = gallery.add<HorizontalSwitch3> ({ x + 120, y + 160, 56, 20 });
        mode.onColour = mode.offColour = mode.thumbColour = juce::Colour (0xffeeeeee);
        mode.inset3 = 2.0f;
        // 0.5 is the middle of the three values the states strip shows for this switch.
        mode.setValue (0.5f);
        mode.setEnabled (! bypassed);
        gallery.label ("MODE", { x + 108, y + 182, 80, 20 }, EmbeddedFonts::unitPanelLabelFont(), ink);

    }

    void buildScene (Gallery& g, juce::Image& whiteKnob)
    {
        // The first child, so children.front() is this background from here on; the later toBack
        // calls rely on that.
        g.picture ("background", 0, 0);

        // Rack rows.
        const char* rows[] = { "pre", "peri", "post" };
        // An empty name marks a slot that gets only its plate and move handle, with no controls.
        const char* units[][4] = { { "DELAY", "CHORUS", "", "" },
                                   { "FILTER", "TAPE SATURATION", "REVERB", "" },
                                   { "COMPRESSOR", "", "", "BOOSTER" } };

        for (int r = 0; r < 3; ++r)
        {
            // Row labels and sockets step down by 245 pixels while the slots step by 240.
            g.picture ((juce::String (rows[r]) + "_insert_label").toRawUTF8(), 12, 19 + 245 * r);
            g.picture ("sockets", 35, 19 + 245 * r);

            for (int s = 0; s < 4; ++s)
            {
                if (juce::String (units[r][s]).isEmpty())
                {
                    g.picture ((juce::String (rows[r]) + "_insert_background").toRawUTF8(), 42 + 231 * s, 12 + 240 * r);
                    // Same offsets as the move handle in addSlot, so empty and filled slots line
                    // up.
                    g.picture ("move_symbol", 42 + 231 * s + 195, 12 + 240 * r + 198);
                }
                else
                {
                    // Only row 1, slot 2 (REVERB) is drawn bypassed.
                    addSlot (g, rows[r], 42 + 231 * s, 12 + 240 * r, units[r][s], r == 1 && s == 2);
                }
            }
        }

        // The delay section.
        g.picture ("section_overlay", 989, 167);
        g.picture ("pivrel_logo", 1019, 17);
        g.picture ("brisva_logo", 1067, 691);
        g.label ("v1.0.0", { 1019, 63, 158, 14 }, EmbeddedFonts::monoValueFont().withHeight (11.0f), caption.withAlpha (0.6f));
        g.pictureFromData (EmbeddedData::zoomButtonNormal(), { 11, 11, 18, 18 });

        g.label ("PRESET", { 1000, 91, 192, 24 }, labelFont (18.0f), caption);
        auto& preset = g.add<ValueBox> ({ 1000, 114, 192, 25 });
        styleEditorBox (preset);
        preset.text = "Basic / 4th";
        g.pictureFromData (EmbeddedData::presetArrowLeft(), { 1003, 118, 16, 16 });
        g.pictureFromData (EmbeddedData::presetArrowRightFaded(), { 1173, 118, 16, 16 });

        g.label ("DELAY TIME", { 1005, 172, 104, 24 }, labelFont (13.2f), caption);
        g.label ("SYNC", { 1113, 172, 70, 24 }, labelFont (13.2f), caption);
        auto& sync = g.add<ToggleValueBox> ({ 1113, 195, 70, 25 });
        styleEditorBox (sync);
        sync.setValue (1.0f);

        g.label ("FEEDBACK", { 1005, 269, 104, 24 }, labelFont (13.2f), caption);
        g.label ("MODE", { 1113, 269, 70, 24 }, labelFont (13.2f), caption);
        auto& feedbackMode = g.add<ToggleValueBox> ({ 1113, 292, 70, 25 });
        styleEditorBox (feedbackMode);
        feedbackMode.onText = "DIRECT";
        feedbackMode.offText = "NORM";

        // Stand-ins for the two sliders: a value box, a track and the thumb picture.
        for (int i = 0; i < 2; ++i)
        {
            const int y = i == 0 ? 195 : 292;
            auto& text = g.add<ValueBox> ({ 1005, y, 104, 25 });
            styleEditorBox (text);
            text.text = i == 0 ? "500 ms" : "35 %";
            auto& track = g.add<BVFillComponent> ({ 1012, y + 44, 168, 3 });
            track.colour = juce::Colour (0xff26251f);
            g.picture ("slider_thumb", i == 0 ? 1040 : 1060, y + 30);
        }

        g.label ("FREEZE", { 1005, 365, 72, 24 }, labelFont (13.2f), caption);
        g.label ("MODE", { 1112, 365, 72, 24 }, labelFont (13.2f), caption);
        auto& freeze = g.add<ToggleValueBox> ({ 1005, 388, 72, 25 });
        styleEditorBox (freeze);
        auto& freezeMode = g.add<ToggleValueBox> ({ 1112, 388, 72, 25 });
        styleEditorBox (freezeMode);
        freezeMode.onText = "POST";
        freezeMode.offText = "PRE";

        // Added before the knobs below, so each knob can register itself with it as it is created.
        auto& drawings = g.add<BackgroundDrawings> ({ 0, 0, 1224, 720 });
        drawings.lineColour = ink;
        drawings.tickColour = juce::Colour (0xffededed);
        // A horizontal line at y = 400 that runs from the freeze box's right edge (1005 + 72 =
        // 1077) to the freeze-mode box's left edge (1112).
        drawings.line = { 1077.0f, 400.0f, 1112.0f, 400.0f };

        g.label ("MODULATION", { 1005, 440, 182, 24 }, labelFont (18.0f), caption);
        g.label ("LIMITER", { 1002, 569, 96, 24 }, labelFont (18.0f), caption);
        g.label ("MASTER", { 1097, 569, 96, 24 }, labelFont (18.0f), caption);

        struct K { int x, y; float v; const char* name; };
        const K knobs[] = { { 1004, 480, 0.0f, "MIX" }, { 1076, 480, 0.5f, "DEPTH" }, { 1148, 480, 1.0f, "FREQ" },
                            { 1029, 600, 0.75f, "THRESHOLD" }, { 1124, 600, 0.5f, "MIX" } };

        for (auto& k : knobs)
        {
            // Each 80-wide label starts 19 pixels left of its knob, so it is centred under the
            // 42-wide knob (k.x + 21).
            auto& knob = g.add<BVImageKnob> ({ k.x, k.y, 42, 42 });
            knob.size = 42;
            // The knob keeps a pointer to whiteKnob, so the image has to outlive the gallery;
            // renderGallery arranges that.
            knob.image = &whiteKnob;
            knob.setValue (k.v);
            drawings.knobs.push_back (&knob);
            g.label (k.name, { k.x - 19, k.y + 40, 80, 24 }, labelFont (13.2f), caption);
        }

        // toBack moves a child to the very back, so the last call ends up deepest. The drawings go
        // behind everything first, then the background goes behind them, which leaves the lines
        // and ticks above the background but below every widget.
        drawings.toBack();
        g.children.front()->toBack();   // the background stays at the very back

        // Added after the toBack calls, so it stays on top. It is placed above the DEPTH knob's
        // bounds.
        auto& overlay = g.add<BVChangeView> (BVChangeView::boundsAbove ({ 1076, 480, 42, 42 }));
        overlay.text = "42.0 %";
        overlay.setAlpha (1.0f);

        // Sits 42 pixels in from the scene's bottom-right corner, at 1182, 678.
        auto& toggle = g.add<ImageToggleButton> ({ 1224 - 42, 720 - 42, 30, 30 });
        toggle.images[0] = loadEmbeddedImage ("zoom_out");
        toggle.images[1] = loadEmbeddedImage ("zoom_in");
    }

    /** The strip of widget states below the scene. */
    void buildStates (Gallery& g, int top, juce::Image& whiteKnob)
    {
        // Covers the strip from top to top + 300, which with top = 720 reaches the gallery's
        // 1020-pixel height exactly.
        auto& plate = g.add<BVFillComponent> ({ 0, top, 1224, 300 });
        plate.colour = juce::Colour (0xffcfc8b8);
        // The dark plate covers the right part of the strip, x 820 to 1224.
        auto& darkPlate = g.add<BVFillComponent> ({ 820, top, 404, 300 });
        darkPlate.colour = juce::Colour (0xff44423a);

        // Knobs at 0, 0.5 and 1, on and off, small and big.
        int x = 20;
        for (const char* kind : { "small", "big" })
        {
            const bool big = juce::String (kind) == "big";
            // Each knob steps by its size plus 12. Six small knobs take 6 × 54 = 324 pixels, and
            // six big ones take 6 × 77 = 462, so x runs from 20 to 806, just short of the dark
            // plate at 820.
            const int size = big ? 65 : 42;

            for (bool enabled : { true, false })
                for (float v : { 0.0f, 0.5f, 1.0f })
                {
                    auto& knob = g.add<OnOffKnob> ({ x, top + 20, size, size }, size,
                                                   big ? "big_knob_on" : "small_knob_on", big ? "big_knob_off" : "small_knob_off");
                    knob.setValue (v);
                    knob.setEnabled (enabled);
                    x += size + 12;
                }
        }

        // Switches: two positions at 1 and 0, enabled and disabled; three positions at 0, 0.5, 1.
        x = 20;
        for (bool enabled : { true, false })
            for (float v : { 1.0f, 0.0f })
            {
                // Four two-position switches take x = 20, 70, 120 and 170, leaving x at 220 for
                // the three-position ones.
                auto& s = g.add<HorizontalSwitch> ({ x, top + 120, 38, 20 });
                s.setValue (v);
                s.setEnabled (enabled);
                x += 50;
            }

        for (float v : { 0.0f, 0.5f, 1.0f })
        {
            auto& s = g.add<HorizontalSwitch3> ({ x, top + 120, 56, 20 });
            s.setValue (v);
            x += 68;
        }

        // The size of the slot-header switch. It starts at 424 after the three-position ones at
        // 220, 288 and 356, and sits 4 pixels lower so that its 11-pixel height centres on the
        // 20-pixel row.
        auto& slotSwitch = g.add<HorizontalSwitch> ({ x, top + 124, 21, 11 });
        slotSwitch.setValue (1.0f);

        // Picture toggles and small pictures.
        g.picture ("zoom_in", 20, top + 170);
        g.picture ("zoom_out", 60, top + 170);
        g.pictureFromData (EmbeddedData::zoomButtonNormal(), { 100, top + 170, 32, 32 });
        g.pictureFromData (EmbeddedData::zoomButtonPressed(), { 140, top + 170, 32, 32 });
        g.pictureFromData (EmbeddedData::presetArrowLeft(), { 190, top + 170, 32, 32 });
        g.pictureFromData (EmbeddedData::presetArrowLeftFaded(), { 230, top + 170, 32, 32 });
        g.pictureFromData (EmbeddedData::presetArrowRight(), { 270, top + 170, 32, 32 });
        g.pictureFromData (EmbeddedData::presetArrowRightFaded(), { 310, top + 170, 32, 32 });
        g.picture ("move_symbol", 360, top + 180);
        g.picture ("slider_thumb", 400, top + 170);
        auto& pressedToggle = g.add<ImageToggleButton> ({ 430, top + 170, 30, 30 });
        pressedToggle.images[0] = loadEmbeddedImage ("zoom_out");
        pressedToggle.pressed = true;
        g.picture ("small_knob_shadow", 480, top + 170);
        // Sent behind everything. The plate is then sent behind it in turn, so the shadow ends up
        // above the plate and not hidden by it.
        g.picture ("big_knob_shadow", 470, top + 150).toBack();
        plate.toBack();

        // On the dark plate: editor knobs, value boxes and the stepper in its three positions.
        x = 822;
        // Spans the whole gallery height, so its ticks can be drawn wherever the registered knobs
        // sit.
        auto& drawings = g.add<BackgroundDrawings> ({ 0, 0, 1224, top + 300 });
        drawings.tickColour = juce::Colour (0xffededed);

        for (float v : { 0.0f, 0.5f, 1.0f })
        {
            // Knobs at x = 840, 895 and 950, all on the dark plate.
            auto& knob = g.add<BVImageKnob> ({ x + 18, top + 20, 42, 42 });
            knob.size = 42;
            knob.image = &whiteKnob;
            knob.setValue (v);
            drawings.knobs.push_back (&knob);
            x += 55;
        }

        // The order of these calls sets the final back-to-front order: background, light plate,
        // dark plate, drawings, then everything else.
        drawings.toBack();
        darkPlate.toBack();
        plate.toBack();
        g.children.front()->toBack();

        x = 840;
        auto& off = g.add<ToggleValueBox> ({ x, top + 190, 70, 25 });
        styleEditorBox (off);
        auto& on = g.add<ToggleValueBox> ({ x + 80, top + 190, 70, 25 });
        styleEditorBox (on);
        on.setValue (1.0f);
        auto& pressed = g.add<ToggleValueBox> ({ x + 160, top + 190, 70, 25 });
        styleEditorBox (pressed);
        pressed.pressed = true;
        auto& plain = g.add<ValueBox> ({ x + 240, top + 190, 70, 25 });
        // Left unstyled, so it shows the box with its own defaults.
        plain.text = "DEFAULT";

        auto& overlay = g.add<BVChangeView> ({ x, top + 100, 64, 18 });
        overlay.text = "-12.0 dB";
        overlay.setAlpha (1.0f);

        for (int v = 0; v < 3; ++v)
        {
            auto& stepper = g.add<Stepper> ({ 1050 + 40 * v, top + 20, 25, 142 });
            // Takes the integer positions 0, 1 and 2, one per stepper, 40 pixels apart.
            stepper.setValue (v);
        }

        auto& vertical = g.add<VerticalValueBox> ({ 1180, top + 20, 25, 142 });
        styleEditorBox (vertical);
        vertical.text = "ABCDEFGHIJ";
    }

    void renderGallery (float scale, const char* fileName)
    {
        // Kept alive for the whole function so that pictures load and paint at this scale.
        ScopedDisplayScaleOverride display (scale);
        // Declared before the gallery so that it is destroyed after it; knobs hold a pointer to
        // it.
        auto whiteKnob = loadEmbeddedImage ("small_knob_white");

        Gallery gallery;
        // Must be set before building, because addSlot sizes its decorations from the gallery's
        // current size.
        gallery.setSize (1224, 1020);
        buildScene (gallery, whiteKnob);
        buildStates (gallery, 720, whiteKnob);

        const int f = scale > 1.0f ? 2 : 1;
        const auto reread = writeGalleryPicture (gallery, scale, fileName);
        // On failure, ASSERT_TRUE leaves this function, so the size checks never read an invalid
        // image.
        ASSERT_TRUE (reread.isValid());
        // At scale 2 the picture must be 2448 by 2040.
        EXPECT_EQ (reread.getWidth(), 1224 * f);
        EXPECT_EQ (reread.getHeight(), 1020 * f);

        // The scene is fully covered by the opaque background.
        EXPECT_EQ (reread.getPixelAt (5 * f, 700 * f).getAlpha(), 255);
    }
}

TEST (WidgetGallery, RendersEveryWidgetIntoOnePicture)
{
    // Renders the gallery at scale 1.
    renderGallery (1.0f, "widget_gallery.png");
}

TEST (WidgetGallery, RendersTheHighDensityPictures)
{
    // Renders the gallery at scale 2, where the picture is twice as wide and twice as tall.
    renderGallery (2.0f, "widget_gallery_2x.png");
}
