// Renders the three rack rows as the large layout stacks them, "rack_row_gallery.png" (and
// "_2x") beside the test runner: the Pre row with units, the Loop row caught in the middle of a
// drag (the lifted slot's shadow, the covered neighbour dimmed), the Post row with a switched-off
// slot and the multiband gate's moved handle.

#include "editor/DisplayScale.h"
#include "editor/EmbeddedImages.h"
#include "editor/rack/FXRackView.h"
#include "tests/editor/WidgetTestSupport.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <memory>

using namespace widget_test;

namespace
{
    class RowGallery : public juce::Component
    {
    public:
        RowGallery()
        {
            const char* pictures[] = { "pre_insert_background", "peri_insert_background", "post_insert_background" };
            const int units[3][4] = { { FXUnitType::delay, FXUnitType::chorus, FXUnitType::empty, FXUnitType::filter },
                                      { FXUnitType::tapeSaturation, FXUnitType::reverb, FXUnitType::panner, FXUnitType::empty },
                                      { FXUnitType::compressor, FXUnitType::multibandGate, FXUnitType::pitchShift, FXUnitType::bitCrush } };

            for (int r = 0; r < 3; ++r)
            {
                rows[r] = std::make_unique<FXRackView> (r, loadEmbeddedImage (pictures[r]));
                addAndMakeVisible (*rows[r]);
                rows[r]->setBounds (20, 12 + 240 * r, 952, 230);

                for (int s = 0; s < 4; ++s)
                {
                    auto* slot = rows[r]->getSlot (s);
                    slot->getUnitSelector().setSelectedId (units[r][s] + 1, juce::sendNotificationSync);
                    slot->setBypassed (units[r][s] == FXUnitType::empty || (r == 2 && s == 2));
                }
            }

            // Lift the Loop row's first slot and hold it over most of its neighbour.
            auto& loop = *rows[1];
            const juce::Point<float> from (100, 120), to (280, 126);
            loop.mouseDown (mouseAt (loop, from, leftButton(), 1, from));
            loop.mouseDrag (mouseAt (loop, to, leftButton(), 1, from));

            setSize (992, 740);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff2b2a26));
            drawImageAt (g, loadEmbeddedImage ("background"), 0, 0, 1.0f);
        }

        std::unique_ptr<FXRackView> rows[3];
    };
}

TEST (RackRowGallery, RendersTheRowsAtOneAndTwoTimes)
{
    for (float scale : { 1.0f, 2.0f })
    {
        ScopedDisplayScaleOverride display (scale);
        RowGallery gallery;
        EXPECT_EQ (gallery.rows[1]->getSlot (1)->getAlpha(), 0.8f);

        const auto picture = writeGalleryPicture (gallery, scale, scale > 1.0f ? "rack_row_gallery_2x.png" : "rack_row_gallery.png");
        ASSERT_TRUE (picture.isValid());
    }
}
