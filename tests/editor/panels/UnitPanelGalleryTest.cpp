// Renders every unit type's panel on its slot plate into one picture, "unit_panel_gallery.png"
// (and "unit_panel_gallery_2x.png") beside the test runner in the build folder, so that a person
// can look at all nineteen at once; a twentieth cell shows a switched-off slot. Also checks that
// every label's text fits its label and the slot plate and overlaps no other text.

#include "editor/DisplayScale.h"
#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"
#include "editor/FXUnitSelectorNames.h"
#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelFactory.h"
#include "editor/rack/FXRackSlotView.h"
#include "tests/editor/WidgetTestSupport.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace widget_test;

namespace
{
    constexpr int cellWidth = 240, cellHeight = 230, columns = 5, rows = 4;

    /** A slot as a rack row shows it: the row's plate, the selector, the on/off switch, the
        unit's panel and the move handle. */
    class PanelCell : public FXRackSlotView
    {
    public:
        PanelCell (int type, bool isBypassed)
        {
            setBackgroundImage (loadEmbeddedImage ("pre_insert_background"));
            shadow = juce::DropShadow (juce::Colour (0x80000000), 3, { 1, 0 });
            setUnitType (type);
            setBypassed (isBypassed);
            setSize (259, 215);
        }
    };

    class PanelGallery : public juce::Component
    {
    public:
        PanelGallery()
        {
            for (int i = 0; i < columns * rows; ++i)
            {
                const bool extra = i == FXUnitType::numTypes;
                auto cell = std::make_unique<PanelCell> (extra ? FXUnitType::delay : i, extra);
                cell->setTopLeftPosition (8 + (i % columns) * cellWidth, 8 + (i / columns) * cellHeight);
                addAndMakeVisible (*cell);
                cells.push_back (std::move (cell));
            }

            setSize (columns * cellWidth + 16, rows * cellHeight + 16);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3b3a35)); }

        std::vector<std::unique_ptr<PanelCell>> cells;
    };

    void renderPanelGallery (float scale, const char* fileName)
    {
        ScopedDisplayScaleOverride display (scale);
        PanelGallery gallery;

        const auto reread = writeGalleryPicture (gallery, scale, fileName);
        ASSERT_TRUE (reread.isValid());
        EXPECT_EQ (reread.getWidth(), gallery.getWidth() * (scale > 1.0f ? 2 : 1));
    }

    /** Where a label's text lands in the panel, one rectangle per line: the label's text area
        (its border taken off), the text's width as the label's font measures it, placed by its
        justification; a label of two line heights wraps its words onto two lines. */
    std::vector<juce::Rectangle<float>> textLines (const juce::Label& label, bool& fits)
    {
        const auto font = label.getFont();
        const auto area = label.getBorderSize().subtractedFrom (label.getBounds()).toFloat();
        const int maxLines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));

        juce::StringArray lines;
        juce::String current;

        for (auto& word : juce::StringArray::fromTokens (label.getText(), " ", ""))
        {
            const auto candidate = current.isEmpty() ? word : current + " " + word;

            if (current.isNotEmpty() && font.getStringWidthFloat (candidate) > area.getWidth() && lines.size() + 1 < maxLines)
            {
                lines.add (current);
                current = word;
            }
            else
            {
                current = candidate;
            }
        }

        if (current.isNotEmpty())
            lines.add (current);

        fits = true;
        std::vector<juce::Rectangle<float>> result;
        const float top = area.getCentreY() - font.getHeight() * (float) lines.size() * 0.5f;

        for (int i = 0; i < lines.size(); ++i)
        {
            const float w = font.getStringWidthFloat (lines[i]);
            fits = fits && w <= area.getWidth();
            const auto j = label.getJustificationType();
            const float x = j.testFlags (juce::Justification::left) ? area.getX()
                          : j.testFlags (juce::Justification::right) ? area.getRight() - w
                          : area.getCentreX() - w * 0.5f;
            result.push_back ({ x, top + font.getHeight() * (float) i, w, font.getHeight() });
        }

        return result;
    }
}

TEST (UnitPanelGallery, RendersAllPanelsAtOneAndTwoTimes)
{
    renderPanelGallery (1.0f, "unit_panel_gallery.png");
    renderPanelGallery (2.0f, "unit_panel_gallery_2x.png");
}

TEST (UnitPanelGallery, EveryLabelFitsAndOverlapsNoOtherText)
{
    for (int type = 0; type < FXUnitType::numTypes; ++type)
    {
        PanelCell cell (type, false);
        auto& panel = dynamic_cast<PivrelInsertView&> (*cell.getPanel());
        std::vector<std::pair<juce::String, juce::Rectangle<float>>> texts;

        for (int i = 0; i < panel.getNumControls(); ++i)
        {
            for (int k = 0; k < panel.getNumLabels (i); ++k)
            {
                auto& label = *panel.getLabel (i, k);

                if (label.getText().isEmpty())
                    continue;

                bool fits = false;
                for (auto& line : textLines (label, fits))
                {
                    // In slot coordinates: the panel sits 34 pixels down, under the selector row.
                    const auto inSlot = line.translated (0.0f, 34.0f);
                    EXPECT_TRUE (juce::Rectangle<float> (0, 28, 225, 187).contains (inSlot))
                        << "type " << type << " \"" << label.getText() << "\" leaves the plate: " << inSlot.toString();

                    for (auto& other : texts)
                        EXPECT_FALSE (other.second.intersects (line))
                            << "type " << type << " \"" << label.getText() << "\" overlaps \"" << other.first << "\"";

                    texts.push_back ({ label.getText(), line });
                }

                EXPECT_TRUE (fits) << "type " << type << " \"" << label.getText() << "\" is cut off in " << label.getBounds().toString();
            }

            // No text runs under another control.
            for (int j = 0; j < panel.getNumControls(); ++j)
                for (auto& t : texts)
                    EXPECT_FALSE (panel.getControl (j)->getBounds().toFloat().reduced (2.0f).intersects (t.second))
                        << "type " << type << " \"" << t.first << "\" under control " << j;
        }
    }
}
