// Renders the delay section's two sliders into "slider_gallery.png" and "slider_gallery2x.png"
// beside the test runner in the build folder, so that a person can look at them: on the left
// where the large layout puts them, over the window's background; on the right one slider in
// each of its states (synced, at either end, disabled, while the user types).

#include "editor/BVImage.h"
#include "editor/DisplayScale.h"
#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"
#include "editor/PivrelSyncSlider.h"
#include "tests/editor/SliderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace slider_test;

namespace
{
    /** Where the window's delay-section crop starts, in window coordinates. */
    constexpr int cropX = 985, cropY = 152;

    class SliderGallery : public juce::Component
    {
    public:
        SliderGallery()
        {
            setSize (450, 380);

            // The window's background and section plate around the delay section.
            auto background = loadEmbeddedImage ("background");
            const int f = isHighDensityDisplay() ? 2 : 1;
            addPicture (background, { -cropX, -cropY, background.getWidth() / f, background.getHeight() / f });
            auto overlay = loadEmbeddedImage ("section_overlay");
            addPicture (overlay, { 989 - cropX, 167 - cropY, overlay.getWidth() / f, overlay.getHeight() / f });

            addCaption ("DELAY TIME", { 1005 - cropX, 172 - cropY, 104, 24 });
            addCaption ("FEEDBACK", { 1005 - cropX, 269 - cropY, 104, 24 });

            auto& time = addSlider<PivrelSyncSlider> ({ 1005 - cropX, 195 - cropY, 182, 62 }, "ms", 4000.0, 0.125f);
            time.setSyncMode (false, false);
            addSlider<PivrelSlider> ({ 1005 - cropX, 292 - cropY, 182, 62 }, "%", 200.0, 0.175f);

            // The states, on a plain plate of the section's colour.
            plate = { 240, 0, 210, 380 };

            auto& synced = addSlider<PivrelSyncSlider> ({ 254, 8, 182, 62 }, "ms", 4000.0, 0.0f);
            synced.setSyncMode (true, false);
            synced.setNormalisedValue (0.6f);   // "8th ."

            addSlider<PivrelSlider> ({ 254, 80, 182, 62 }, "%", 200.0, 0.0f);
            addSlider<PivrelSlider> ({ 254, 152, 182, 62 }, "%", 200.0, 1.0f);

            auto& disabled = addSlider<PivrelSlider> ({ 254, 224, 182, 62 }, "%", 200.0, 0.5f);
            disabled.setEnabled (false);

            auto& typing = addSlider<PivrelSyncSlider> ({ 254, 296, 182, 62 }, "ms", 4000.0, 0.3f);
            textBox (typing).showEditor();

            if (auto* editor = textBox (typing).getCurrentTextEditor())
            {
                editor->setText ("375 ms", false);
                editor->setHighlightedRegion ({ 0, 3 });
            }
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff1b1b19));
            g.setColour (juce::Colour (0xff44423a));
            g.fillRect (plate);
        }

        juce::Rectangle<int> plate;

    private:
        void addPicture (const juce::Image& image, juce::Rectangle<int> bounds)
        {
            auto picture = std::make_unique<BVImage>();
            picture->image = image;
            picture->setBounds (bounds);
            addAndMakeVisible (*picture);
            children.push_back (std::move (picture));
        }

        void addCaption (const juce::String& text, juce::Rectangle<int> bounds)
        {
            auto label = std::make_unique<juce::Label>();
            label->setText (text, juce::dontSendNotification);
            label->setFont (EmbeddedFonts::makeFont (EmbeddedFonts::overpassLight(), 18.0f, 0.1f));
            label->setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));
            label->setJustificationType (juce::Justification::centred);
            label->setBounds (bounds);
            addAndMakeVisible (*label);
            children.push_back (std::move (label));
        }

        template <typename SliderType>
        SliderType& addSlider (juce::Rectangle<int> bounds, const char* unit, double maximum, float value)
        {
            auto slider = std::make_unique<SliderType>();
            setUpLikeTheEditor (*slider, nullptr, unit, maximum, bounds.getWidth(), bounds.getHeight());
            slider->setNormalisedValue (value);
            slider->setTopLeftPosition (bounds.getPosition());
            addAndMakeVisible (*slider);
            auto& ref = *slider;
            children.push_back (std::move (slider));
            return ref;
        }

        std::vector<std::unique_ptr<juce::Component>> children;
    };

    /** Paints the gallery at a scale, writes it as a PNG beside the test runner and returns the
        picture read back from the file. */
    juce::Image render (float scale, const char* fileName)
    {
        ScopedDisplayScaleOverride display (scale);
        SliderGallery gallery;
        return widget_test::writeGalleryPicture (gallery, scale, fileName);
    }
}

TEST (SliderGallery, WritesTheSlidersAtOneAndTwoTimesScale)
{
    const auto single = render (1.0f, "slider_gallery.png");
    const auto twice = render (2.0f, "slider_gallery2x.png");
    ASSERT_TRUE (single.isValid()) << "slider_gallery.png written and read back";
    ASSERT_TRUE (twice.isValid()) << "slider_gallery2x.png written and read back";

    ASSERT_EQ (twice.getWidth(), 2 * single.getWidth());

    // The 2x picture is the 1x one drawn finer, not shifted: the thumb of the slider at 0 covers
    // the same logical spot in both (logical x 254 + 7, track row y 80 + 46).
    for (auto p : { juce::Point<int> (261, 126), juce::Point<int> (258, 110), juce::Point<int> (264, 138) })
    {
        const auto a = single.getPixelAt (p.x, p.y);
        const auto b = twice.getPixelAt (2 * p.x, 2 * p.y);
        EXPECT_NEAR (a.getBrightness(), b.getBrightness(), 0.2f) << p.toString();
    }
}
