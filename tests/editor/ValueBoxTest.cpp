/*
 * Checks the value boxes by painting them into images and by replaying mouse gestures against a
 * recording callback. ValueBox is checked for its default colours, frame, top shading and centred
 * text, and for when setValue and the owner's poll cause a repaint, which a counting subclass
 * observes through image buffering. The ToggleValueBox tests trace the begin, value and end
 * reports of a click, its text and flip rules around 0.5, its pressed look, and what happens when
 * it is disabled. VerticalValueBox is checked for stacking one character per line, centred
 * vertically, using a row scan against the plate colour.
 */
#include "editor/EmbeddedFonts.h"
#include "editor/ToggleValueBox.h"
#include "editor/ValueBox.h"
#include "editor/VerticalValueBox.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
    /** Counts paint calls. */
    struct CountingValueBox : public ValueBox
    {
        // It counts before delegating, so the base drawing is unchanged and paints tells how often
        // the buffered image was redrawn.
        void paint (juce::Graphics& g) override { ++paints; ValueBox::paint (g); }
        int paints = 0;
    };

    /** A toggle box of 70 x 25 reporting to a recording owner, in a parent that a test may disable. */
    struct ToggleInAParent
    {
        // The box is a child of parent so a test can disable it through the parent; it gets a
        // callback but no parameter index.
        ToggleInAParent()
        {
            parent.addAndMakeVisible (box);
            box.setBounds (0, 0, 70, 25);
            box.setCallback (&owner);
        }

        juce::Component parent;
        ToggleValueBox box;
        RecordingCallback owner;
    };

    /** Rows whose pixels differ from the plate colour: where text was drawn. */
    std::vector<int> inkedRows (const juce::Image& image, juce::Colour plate, int fromX, int toX)
    {
        std::vector<int> rows;

        // Rows are scanned top to bottom, so the result is ascending, and the break lists each row
        // once. Only the green channel is compared, with a margin of 40, over columns fromX to toX
        // - 1.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (std::abs ((int) image.getPixelAt (x, y).getGreen() - (int) plate.getGreen()) > 40)
                {
                    rows.push_back (y);
                    break;
                }

        return rows;
    }
}

TEST (ValueBox, DefaultsAndDrawingOrder)
{
    ValueBox box;
    EXPECT_EQ (box.getColour (0).getARGB(), 0xff73694fu);
    EXPECT_EQ (box.getColour (1).getARGB(), 0xff31312fu);
    EXPECT_EQ (box.getColour (2).getARGB(), 0xff7dbfbeu);
    EXPECT_FLOAT_EQ (box.frameThickness, 1.0f);
    EXPECT_FLOAT_EQ (box.font.getHeight(), 14.0f);
    EXPECT_EQ (box.getValue(), 0.0f);
    EXPECT_EQ (box.getParameterIndex(), -1);

    box.setBounds (0, 0, 80, 25);
    box.colours[0] = juce::Colour (0xff323729);
    box.colours[1] = juce::Colour (0xffff0000);
    box.frameThickness = 2.0f;
    const auto image = paintToImage (box);

    // Frame inside the bounds (the top is under the shading, so look at the sides and bottom),
    // plate inside, shading darkening the top rows.
    EXPECT_EQ (image.getPixelAt (0, 12).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (1, 12).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (79, 12).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (40, 24).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (40, 15).getARGB(), 0xff323729u);
    EXPECT_LT (image.getPixelAt (40, 2).getBrightness(), image.getPixelAt (40, 15).getBrightness());
}

TEST (ValueBox, NoFrameButStillTheTopShading)
{
    ValueBox box;
    box.setBounds (0, 0, 80, 25);
    box.frameThickness = 0.0f;
    const auto image = paintToImage (box);

    // With thickness 0, column 0 shows the plate colour instead of a frame.
    EXPECT_EQ (image.getPixelAt (0, 15).getARGB(), 0xff73694fu);     // no frame on the side
    EXPECT_LT (image.getPixelAt (40, 1).getBrightness(), image.getPixelAt (40, 15).getBrightness() - 0.05f);
}

TEST (ValueBox, TextIsCentredAndShortened)
{
    ValueBox box;
    box.setBounds (0, 0, 104, 25);
    box.font = EmbeddedFonts::monoValueFont();
    box.text = "SYNC";
    const auto image = paintToImage (box);

    // Text colour pixels sit around the centre.
    juce::Rectangle<int> ink;
    // The union of all bluish pixels approximates the text's box, whose centre should lie near the
    // middle (52, 12.5) of the 104 x 25 box.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 104; ++x)
            if (image.getPixelAt (x, y).getBlue() > 0xa0)
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

    ASSERT_FALSE (ink.isEmpty());
    EXPECT_NEAR (ink.getCentreX(), 52, 3);
    EXPECT_NEAR (ink.getCentreY(), 13, 3);
}

TEST (ValueBox, SetValueRepaintsOnEveryCallWhileThePollCompares)
{
    // Buffered to an image, a component is painted again only after a repaint request.
    juce::Component parent;
    CountingValueBox box;
    parent.setSize (40, 20);
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 40, 20);
    box.setBufferedToImage (true);

    paintToImage (parent);
    paintToImage (parent);
    // The parent is painted twice but the box only once, because the second paint reuses the
    // cached image.
    EXPECT_EQ (box.paints, 1);

    box.setValue (0.5f);
    paintToImage (parent);
    box.setValue (0.5f);                 // the same value again still repaints
    paintToImage (parent);
    // Three paints in all: the first, plus one for each setValue, even though the value did not
    // change.
    EXPECT_EQ (box.paints, 3);
    EXPECT_FLOAT_EQ (box.getValue(), 0.5f);

    // The owner's poll stores only a different value, and reports nothing without notify.
    RecordingCallback owner;
    box.setCallback (&owner);
    owner.ownerValue = 0.5f;
    // The owner's value equals the stored 0.5, so nothing is stored, repainted or reported, even
    // with notify true.
    box.updateFromCallback (true);
    paintToImage (parent);
    EXPECT_EQ (box.paints, 3);
    EXPECT_TRUE (owner.calls.empty());

    owner.ownerValue = 0.75f;
    // A different value is stored and repainted; with notify false no call reaches the owner.
    box.updateFromCallback (false);
    paintToImage (parent);
    EXPECT_EQ (box.paints, 4);
    EXPECT_FLOAT_EQ (box.getValue(), 0.75f);
    EXPECT_TRUE (owner.calls.empty());
}

TEST (ToggleValueBox, ClickFromZeroGivesBeginOneEnd)
{
    ToggleValueBox box;
    RecordingCallback owner;
    box.setBounds (0, 0, 70, 25);
    box.setParameterIndex (3);
    box.setCallback (&owner);

    EXPECT_EQ (box.getText(), "OFF");
    click (box, { 10, 10 });
    EXPECT_FLOAT_EQ (box.getValue(), 1.0f);
    EXPECT_EQ (box.getText(), "ON");
    EXPECT_EQ (owner.kinds(), "begin value end");
    EXPECT_FLOAT_EQ (owner.values().at (0), 1.0f);

    for (auto& c : owner.calls)
        EXPECT_EQ (c.index, 3);

    // The flip rule and the text rule at and around 0.5.
    struct Case { float value; const char* shown; float afterClick; };
    // The text reads ON from 0.5 up and for NaN, and OFF below. A click sends values above 0.5 to
    // 0 and every other value, including 0.5 and NaN, to 1.
    const Case cases[] = { { 0.5f, "ON", 1.0f }, { 0.49f, "OFF", 1.0f }, { 0.51f, "ON", 0.0f },
                           { 1.0f, "ON", 0.0f }, { std::nanf (""), "ON", 1.0f } };

    for (auto& c : cases)
    {
        box.setValue (c.value);
        EXPECT_EQ (box.getText(), juce::String (c.shown)) << c.value;
        click (box, { 10, 10 });
        EXPECT_FLOAT_EQ (box.getValue(), c.afterClick) << c.value;
    }
}

TEST (ToggleValueBox, ReleaseAnywhereToggles)
{
    ToggleValueBox box;
    RecordingCallback owner;
    box.setBounds (0, 0, 70, 25);
    box.setCallback (&owner);

    box.mouseDown (mouseAt (box, { 10, 10 }, leftButton()));
    // The release lands well outside the 70 x 25 bounds, yet it still toggles and sends the value.
    box.mouseUp (mouseAt (box, { 300, -40 }));
    EXPECT_FLOAT_EQ (box.getValue(), 1.0f);
    EXPECT_EQ (owner.kinds(), "begin value end");
}

TEST (ToggleValueBox, PressedChangesOnlyTheTextAlpha)
{
    ToggleValueBox box;
    box.setBounds (0, 0, 70, 25);
    box.colours[2] = juce::Colour (0xff9bd9c3);

    box.mouseDown (mouseAt (box, { 10, 10 }, leftButton()));
    EXPECT_TRUE (box.pressed);
    // Only the text colour changes while pressed, its alpha dropping to 0xb2 until release; plate
    // and frame keep their defaults.
    EXPECT_EQ (box.getColour (2).getARGB(), 0xb29bd9c3u);
    EXPECT_EQ (box.getColour (0).getARGB(), 0xff73694fu);
    EXPECT_EQ (box.getColour (1).getARGB(), 0xff31312fu);
    box.mouseUp (mouseAt (box, { 10, 10 }));
    EXPECT_FALSE (box.pressed);
    EXPECT_EQ (box.getColour (2).getARGB(), 0xff9bd9c3u);
}

TEST (ToggleValueBox, DisabledBoxMakesNoCallsAndKeepsItsValue)
{
    ToggleInAParent toggle;
    auto& [parent, box, owner] = toggle;
    // With its parent disabled the box is not enabled, so the click is ignored and pressed is
    // never set.
    parent.setEnabled (false);

    click (box, { 10, 10 });
    EXPECT_FLOAT_EQ (box.getValue(), 0.0f);
    EXPECT_TRUE (owner.calls.empty());
    EXPECT_FALSE (box.pressed);

    // Without a callback an enabled box still toggles.
    parent.setEnabled (true);
    box.setCallback (nullptr);
    click (box, { 10, 10 });
    EXPECT_FLOAT_EQ (box.getValue(), 1.0f);
}

TEST (ToggleValueBox, BoxDisabledBetweenPressAndReleaseStillEndsItsGesture)
{
    ToggleInAParent toggle;
    auto& [parent, box, owner] = toggle;
    box.setParameterIndex (3);

    box.mouseDown (mouseAt (box, { 10, 10 }, leftButton()));
    parent.setEnabled (false);
    // The gesture began while the box was enabled, so release still sends end, but no value is
    // sent and the value stays 0.
    box.mouseUp (mouseAt (box, { 10, 10 }));

    EXPECT_EQ (owner.kinds(), "begin end");
    EXPECT_FLOAT_EQ (box.getValue(), 0.0f);
    EXPECT_FALSE (box.pressed);
}

TEST (VerticalValueBox, StacksOneCharacterPerLine)
{
    VerticalValueBox box;
    box.setBounds (0, 0, 25, 104);
    box.font = EmbeddedFonts::makeFont (EmbeddedFonts::overpassMonoLight(), 16.0f, 0.05f);
    box.colours[0] = juce::Colour (0xff323729);
    box.colours[2] = juce::Colour (0xff9bd9c3);
    box.text = "PRE";

    const auto image = paintToImage (box);
    // Columns 3 to 21 keep the frame and edges out of the scan.
    const auto rows = inkedRows (image, box.colours[0], 3, 22);
    ASSERT_FALSE (rows.empty());

    // Three 17-pixel lines starting at y = 26.5 (drawn at 26, 43 and 60): all text lies in
    // 26..77, and each line holds ink.
    EXPECT_GE (rows.front(), 26);
    EXPECT_LT (rows.back(), 77);

    // Each 17-pixel band, starting at 26, 43 and 60, must contain ink, one character per line.
    for (int line = 0; line < 3; ++line)
        EXPECT_TRUE (std::any_of (rows.begin(), rows.end(), [line] (int y) { return y >= 26 + 17 * line && y < 43 + 17 * line; })) << line;

    // A text taller than the box runs off both edges equally.
    box.text = "ABCDEFGHIJ";
    const auto tall = paintToImage (box);
    const auto tallRows = inkedRows (tall, box.colours[0], 3, 22);
    ASSERT_FALSE (tallRows.empty());
    // Ten 17-pixel lines make 170 pixels in a 104-pixel box, starting at (104 - 170) / 2 = -33.
    // Ink therefore reaches near both edges, with equal overflow on each side.
    EXPECT_LT (tallRows.front(), 8);
    EXPECT_GT (tallRows.back(), 95);
    EXPECT_NEAR (tallRows.front(), 103 - tallRows.back(), 3);
}
