// The window zoom menu against a real settings file in a temporary home. Every test restores the
// desktop's global scale factor, which is process-wide.

#include "editor/BVWindowZoom.h"
#include "processor/BVGlobalSettings.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <memory>

using namespace widget_test;

namespace
{
    // Members are built in declaration order, so the settings object opens only after the
    // temporary folders are in place, and the global scale is restored last, after the menu and
    // its parent are gone.
    struct WindowZoom : public ::testing::Test
    {
        WindowZoom()
        {
            // An opened menu's plate is expected to cover exactly this area (see the pick test).
            parent.setSize (1224, 720);
        }

        /** Stores a "Zoom" text as the plug-in's settings file holds it, then opens the settings
            as the processor does. */
        void storeZoom (const juce::String& text)
        {
            {
                // The writer lives only in this block and goes out of scope once the file is
                // saved. A failed save ends this helper only; the calling test goes on.
                BVGlobalSettings writer ("Pivrel");
                writer.setValue (BVGlobalSettings::zoomKey, text);
                ASSERT_TRUE (writer.save());
            }

            // A fresh object reads the value back from the file, as a reopening processor would,
            // and replaces the fixture's settings.
            settings = std::make_unique<BVGlobalSettings> ("Pivrel");
        }

        float scale() const { return juce::Desktop::getInstance().getGlobalScaleFactor(); }

        ScopedGlobalScaleRestore globalScale;
        ScopedTemporaryDataFolders folders;
        std::unique_ptr<BVGlobalSettings> settings = std::make_unique<BVGlobalSettings> ("Pivrel");
        juce::Component parent;
        BVWindowZoom zoom;
    };
}

// The accepted range runs from 20 to 300, as the next test's 19 and 301 show. The exact stored
// factor is applied, while the row shown is the nearest item: 124.6 applies 1.246 and marks 125%.
// Values no item sits near, such as 20 and 300, still apply but leave 100% marked.
TEST_F (WindowZoom, storedZoomSelectsItsItemAndAppliesItsFactor)
{
    struct Case { const char* stored; const char* selected; float factor; };
    const Case cases[] = {
        { "150",   "150%", 1.5f },
        { "124.6", "125%", 1.246f },
        { "20",    "100%", 0.2f },
        { "300",   "100%", 3.0f },
        { "75",    "75%",  0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Resetting the scale before each case means the checks see only what this case's init
        // applied.
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        storeZoom (c.stored);

        // Each case gets a new menu, initialised against the settings just reopened.
        BVWindowZoom menu;
        menu.init (&parent, settings.get());

        ASSERT_GE (menu.getSelectedIndex(), 0);
        EXPECT_EQ (menu.items[menu.getSelectedIndex()].label, c.selected);
        EXPECT_FLOAT_EQ (scale(), c.factor);
        EXPECT_FLOAT_EQ (menu.currentFactor, c.factor);
        // Init places the zoom button in the parent and leaves the list closed.
        EXPECT_EQ (menu.zoomButton.getParentComponent(), &parent);
        EXPECT_FALSE (menu.isOpen());
    }
}

// Values just outside 20..300, an empty text, a non-number and a negative all read as 1. They mark
// 100% and leave the preset 1.25 scale untouched.
TEST_F (WindowZoom, storedValuesOutsideTheRangeOrNotNumbersLeaveTheScaleAlone)
{
    for (const char* stored : { "19", "301", "", "abc", "-150" })
    {
        SCOPED_TRACE (stored);
        juce::Desktop::getInstance().setGlobalScaleFactor (1.25f);
        storeZoom (stored);

        BVWindowZoom menu;
        menu.init (&parent, settings.get());

        EXPECT_EQ (menu.items[menu.getSelectedIndex()].label, "100%");
        EXPECT_FLOAT_EQ (menu.loadZoomFactor(), 1.0f);
        EXPECT_FLOAT_EQ (scale(), 1.25f);   // untouched
    }
}

// With no stored key, 100% is marked and the scale set before init stays.
TEST_F (WindowZoom, noStoredZoomSelectsOneHundredAndSetsNothing)
{
    juce::Desktop::getInstance().setGlobalScaleFactor (1.75f);
    zoom.init (&parent, settings.get());

    EXPECT_EQ (zoom.items[zoom.getSelectedIndex()].label, "100%");
    EXPECT_FLOAT_EQ (scale(), 1.75f);
}

TEST_F (WindowZoom, pickingAnItemStoresSavesAppliesAndCloses)
{
    zoom.init (&parent, settings.get());
    int applied = 0;
    zoom.onZoomApplied = [&] { ++applied; };

    // The press at (9, 9) lies inside the 18 × 18 button.
    zoom.zoomButton.setBounds (11, 11, 18, 18);
    click (zoom.zoomButton, { 9.0f, 9.0f });
    ASSERT_TRUE (zoom.isOpen());
    EXPECT_EQ (zoom.plate.getParentComponent(), &parent);
    EXPECT_EQ (zoom.plate.getBounds(), parent.getLocalBounds());
    // A higher child index puts the menu in front of the plate, so its rows get the presses and
    // not the plate.
    EXPECT_GT (parent.getIndexOfChildComponent (&zoom), parent.getIndexOfChildComponent (&zoom.plate));

    // Rows are 80 × 20 in these bounds, so (40, 10) falls in row 0, the 75% item.
    zoom.setBounds (11, 33, 80, 120);
    click (zoom.items[0], { 40.0f, 10.0f });

    EXPECT_FLOAT_EQ (scale(), 0.75f);
    EXPECT_EQ (applied, 1);
    EXPECT_FALSE (zoom.isOpen());
    EXPECT_EQ (zoom.plate.getParentComponent(), nullptr);

    for (int i = 0; i < BVWindowZoom::numItems; ++i)
        EXPECT_EQ (zoom.items[i].selected, i == 0) << i;

    // Saved at once, not after the file's usual delay.
    EXPECT_EQ (zoomSavedOnDisk(), "75");
}

TEST_F (WindowZoom, pressesThatDoNotPickChangeNothing)
{
    zoom.init (&parent, settings.get());
    zoom.setBounds (11, 33, 80, 120);

    // The list lays its rows out 20 pixels apart.
    for (int i = 0; i < BVWindowZoom::numItems; ++i)
        EXPECT_EQ (zoom.items[i].getBounds(), juce::Rectangle<int> (0, 20 * i, 80, 20));

    zoom.showMenu();

    // Pressed, moved off the row, released: no pick, the row is drawn black again.
    auto& row = zoom.items[3];
    // While held, the row is drawn grey; the release at y 30 lies below the row's 20-pixel height,
    // so nothing is picked.
    row.mouseDown (mouseAt (row, { 10.0f, 10.0f }, leftButton()));
    EXPECT_TRUE (row.pressed);
    EXPECT_EQ (paintToImage (row).getPixelAt (2, 2), juce::Colour (0xff555555));
    row.mouseUp (mouseAt (row, { 10.0f, 30.0f }));
    EXPECT_FALSE (row.pressed);
    EXPECT_EQ (paintToImage (row).getPixelAt (2, 2), juce::Colour (0xff000000));
    EXPECT_TRUE (zoom.isOpen());

    // The selected row ignores the mouse and the menu stays open.
    click (zoom.items[1], { 10.0f, 10.0f });
    EXPECT_TRUE (zoom.isOpen());
    EXPECT_FALSE (zoom.items[1].pressed);

    // A press on the plate closes it.
    zoom.plate.mouseDown (mouseAt (zoom.plate, { 600.0f, 400.0f }, leftButton()));
    EXPECT_FALSE (zoom.isOpen());
    EXPECT_EQ (zoom.getSelectedIndex(), 1);
    // The saved member is the scale in force when the fixture was built.
    EXPECT_FLOAT_EQ (scale(), globalScale.saved);

    // Nothing was written: the file and the in-memory settings both still lack the key and give
    // the fallback "none".
    EXPECT_EQ (zoomSavedOnDisk(), "none");
    EXPECT_EQ (settings->getValue (BVGlobalSettings::zoomKey, "none"), "none");
}

TEST_F (WindowZoom, theButtonShowsItsPressedPictureOnlyWhileHeld)
{
    zoom.init (&parent, settings.get());
    auto& button = zoom.zoomButton;
    button.setBounds (11, 11, 18, 18);
    ASSERT_TRUE (button.pressedImage.isValid());
    ASSERT_TRUE (button.normalImage.isValid());

    const auto atRest = paintToImage (button);
    button.mouseDown (mouseAt (button, { 9.0f, 9.0f }, leftButton()));
    const auto held = paintToImage (button);
    // x 40 lies outside the 18-pixel-wide button, so the release opens nothing.
    button.mouseUp (mouseAt (button, { 40.0f, 9.0f }));   // released outside: does not open
    const auto afterwards = paintToImage (button);

    // Total alpha over all pixels measures how much of the glyph is drawn.
    auto coverage = [] (const juce::Image& image)
    {
        int sum = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getAlpha();

        return sum;
    };

    EXPECT_FALSE (zoom.isOpen());
    EXPECT_GT (coverage (atRest), 0);
    EXPECT_LT (coverage (held), coverage (atRest) * 3 / 4);   // the pressed glyph is about half as opaque
    // Once released, the button is drawn exactly as at rest.
    EXPECT_EQ (coverage (afterwards), coverage (atRest));
}
