// Every picture of the browser is embedded at twice the size at which it is shown.

#include "editor/browser/BrowserPictures.h"

#include <gtest/gtest.h>

TEST (BrowserPictures, EveryPictureIsEmbeddedAtItsPixelSize)
{
    // Each case pairs a picture's name with its width and height in pixels as embedded.
    struct Case { const char* name; int width, height; };
    // Buttons are 48 pixels high, captions 14, the bin 36 square and every frame tile 32 square.
    const Case cases[] {
        { "pm_save_as", 144, 48 }, { "pm_save_as_pressed", 144, 48 },
        { "pm_save", 106, 48 }, { "pm_save_pressed", 106, 48 }, { "pm_save_disabled", 106, 48 },
        { "pm_load", 120, 48 }, { "pm_load_pressed", 120, 48 },
        { "pm_export", 136, 48 }, { "pm_export_pressed", 136, 48 },
        { "pm_dialogue_delete", 96, 48 }, { "pm_dialogue_delete_pressed", 96, 48 },
        { "pm_dialogue_cancel", 96, 48 }, { "pm_dialogue_cancel_pressed", 96, 48 },
        { "pm_dialogue_save", 112, 48 }, { "pm_dialogue_save_pressed", 112, 48 }, { "pm_dialogue_save_disabled", 112, 48 },
        { "pm_dialogue_overwrite", 112, 48 }, { "pm_dialogue_overwrite_pressed", 112, 48 },
        { "pm_caption_category", 82, 14 }, { "pm_caption_preset", 60, 14 }, { "pm_caption_preset_name", 106, 14 },
        { "pm_bin", 36, 36 }, { "pm_bin_pressed", 36, 36 }, { "pm_bin_disabled", 36, 36 },
        { "pm_frame_top_left", 32, 32 }, { "pm_frame_top", 32, 32 }, { "pm_frame_top_right", 32, 32 },
        { "pm_frame_left", 32, 32 }, { "pm_frame_centre", 32, 32 }, { "pm_frame_right", 32, 32 },
        { "pm_frame_bottom_left", 32, 32 }, { "pm_frame_bottom", 32, 32 }, { "pm_frame_bottom_right", 32, 32 },
    };

    // A missing picture stops at its own case, and the case's name is printed beside the failure.
    for (const auto& c : cases)
    {
        const auto image = BrowserPictures::get (c.name);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }

    // The frame's centre is the panel's opaque 202020; its corner is clear shadow at the very edge.
    EXPECT_EQ (BrowserPictures::get ("pm_frame_centre").getPixelAt (16, 16), juce::Colour (0xff202020));
    // Only the corner pixel is checked, and it must be almost clear: its alpha below 0x10, out of
    // 0xff.
    EXPECT_LT (BrowserPictures::get ("pm_frame_top_left").getPixelAt (0, 0).getAlpha(), 0x10);
    // An unknown name gives an invalid image, not an empty or placeholder picture.
    EXPECT_FALSE (BrowserPictures::get ("pm_no_such_picture").isValid());
}
