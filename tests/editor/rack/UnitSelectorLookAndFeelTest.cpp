// The unit selector's look: its menu sign drawn from the box's size and enabled state, its font,
// and the popup items that mark the chosen unit with a dot.

#include "editor/EmbeddedFonts.h"
#include "editor/rack/UnitSelectorLookAndFeel.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
    juce::Image drawBox (juce::ComboBox& box, UnitSelectorLookAndFeel& lf)
    {
        juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics g (image);
        lf.drawComboBox (g, box.getWidth(), box.getHeight(), false, 0, 0, box.getWidth(), box.getHeight(), box);
        return image;
    }
}

TEST (UnitSelectorLookAndFeel, DrawsThreeBarsAtTheRightEndOnly)
{
    UnitSelectorLookAndFeel lf;
    juce::ComboBox box;
    box.setBounds (0, 0, 172, 22);
    box.addItem ("EMPTY", 1);
    box.setSelectedId (1, juce::dontSendNotification);

    const auto image = drawBox (box, lf);

    // Three 11 x 2 bars at x 153..163 and y 6, 10 and 14 (cy = 11); nothing else, no background.
    EXPECT_EQ (opaqueBounds (image), juce::Rectangle<int> (153, 6, 11, 10));
    EXPECT_EQ (image.getPixelAt (158, 6), juce::Colour (0xff31312f));
    EXPECT_EQ (image.getPixelAt (158, 11).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (158, 8).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (158, 15).getAlpha(), 255);

    // Drawing changes nothing on the box, not even for the "EMPTY" item.
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_EQ (box.getText(), "EMPTY");

    // A disabled box (or one inside a disabled parent) draws its sign faintly.
    juce::Component parent;
    parent.addChildComponent (box);
    parent.setEnabled (false);
    EXPECT_EQ (drawBox (box, lf).getPixelAt (158, 6).getAlpha(), 0x33);
}

TEST (UnitSelectorLookAndFeel, MarksTheChosenItemWithADot)
{
    UnitSelectorLookAndFeel lf;
    const juce::Rectangle<int> area (0, 0, 200, 24);
    const auto tick = UnitSelectorLookAndFeel::tickArea (area);
    const auto centre = tick.getCentre().roundToInt();

    auto paintItem = [&] (bool ticked)
    {
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        lf.drawPopupMenuItem (g, area, false, true, false, ticked, false, "DELAY", {}, nullptr, nullptr);
        return image;
    };

    const auto ticked = paintItem (true);
    const auto plain = paintItem (false);

    EXPECT_GT (ticked.getPixelAt (centre.x, centre.y).getAlpha(), 200);
    EXPECT_EQ (plain.getPixelAt (centre.x, centre.y).getAlpha(), 0);

    // The dot is small: six pixels across, inside the tick area.
    const auto dot = opaqueBounds (ticked.getClippedImage (tick.toNearestInt()));
    EXPECT_LE (dot.getWidth(), 7);
    EXPECT_GE (dot.getWidth(), 5);
}

TEST (UnitSelectorLookAndFeel, UsesTheSelectorFont)
{
    UnitSelectorLookAndFeel lf;
    juce::ComboBox box;
    const auto font = lf.getComboBoxFont (box);
    EXPECT_FLOAT_EQ (font.getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.025f);
    EXPECT_EQ (font.getTypefaceName(), EmbeddedFonts::overpassLight()->getName());
}
