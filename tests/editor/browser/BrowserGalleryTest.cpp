// Renders the open preset browser into "browser_gallery.png" (and "browser_gallery_2x.png") beside
// the test runner in the build folder: the header strip over the panel listing presets, the
// save-as form and the delete confirmation, each over the dimmed window, so that a person can
// judge the whole browser at once.

#include "editor/DisplayScale.h"
#include "editor/EmbeddedImages.h"
#include "tests/editor/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace browser_test;

namespace
{
    /** A library with a few named folders and presets, the current one in the root user folder. */
    struct GalleryLibrary
    {
        // Writes 14 factory presets across five folders, five user presets and one in a user
        // subfolder. The seed counts 1 to 20, so each preset gets its own distinct contents.
        GalleryLibrary()
        {
            const auto factory = folders.factoryRoot();
            const auto user = folders.userRoot();

            const std::pair<const char*, std::vector<const char*>> factoryFolders[] {
                { "01_Basic", { "01_1st", "02_2nd", "03_4th", "04_8th Dotted" } },
                { "02_Clean Echoes", { "01_Slapback", "02_Quarter Repeats", "03_Long Tail" } },
                { "03_Modulated", { "01_Tape Wobble", "02_Chorus Echo", "03_Seasick" } },
                { "04_Rhythmic", { "01_Ping-Pong", "02_Triplet Pan" } },
                { "05_Textures", { "01_Frozen Pad", "02_Octave Cloud" } },
            };

            int seed = 0;

            for (const auto& [folder, names] : factoryFolders)
                for (auto* name : names)
                    writeFile (factory.getChildFile (folder).getChildFile (juce::String (name) + ".pivrelpreset"),
                               presetFile (presetForm (distinctPreset (++seed))));

            for (auto* name : { "Warm Tape Echo", "Dotted Eighth Ping-Pong", "Frozen Shimmer", "Slow Chorus Wash",
                                "Lo-Fi Slapback With A Rather Long Name For The Column" })
                writeFile (user.getChildFile (juce::String (name) + ".pivrelpreset"), presetFile (presetForm (distinctPreset (++seed))));

            writeFile (user.getChildFile ("01_Live Set/Verse.pivrelpreset"), presetFile (presetForm (distinctPreset (++seed))));

            // Must come before setCurrentPreset, since the folder count is read from the rescanned
            // library.
            library.rescan();
            // Picks the first preset of the last folder the library reports.
            library.setCurrentPreset (library.getNumFolders() - 1, 0);
        }

        // Members are built in declaration order, so the temporary folders and the factory
        // directory exist before the library is constructed.
        ScopedTemporaryDataFolders folders;
        bool factoryFolderMade = folders.factoryRoot().createDirectory().wasOk();
        PresetLibrary library;
    };

    // Three 400-by-400 cells side by side make a 1200-by-400 picture.
    constexpr int cellWidth = 400, cellHeight = 400, galleryWidth = 3 * cellWidth, galleryHeight = cellHeight;

    /** One browser as the window shows it: its strip above, the panel open below. */
    struct Cell
    {
        explicit Cell (GalleryLibrary& lib)
        {
            auto dialogs = std::make_unique<FakeDialogs>();
            // The controller receives the address of provider, which is declared before it and so
            // is destroyed after it. The library passed in has to outlive the cell.
            controller = std::make_unique<PresetManagerController> (&provider, &lib.library, PMRevealButtonStyle::forEditor(),
                                                                   std::move (dialogs));
            auto& view = controller->view;
            // The panel ends at y = 385, inside the 400-pixel cell.
            view.setBounds (15, 50, 370, 335);
            view.revealButton.setBounds (80, 14, 239, 25);
            controller->refreshView();
            view.open();
        }

        FakeProvider provider;
        std::unique_ptr<PresetManagerController> controller;
    };

    void paintCell (juce::Graphics& g, Cell& cell, int x)
    {
        // Restores the origin and clip on return, so each cell starts from the untouched context.
        // The clip keeps a cell from painting into its neighbour.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, 0);
        g.reduceClipRegion (0, 0, cellWidth, cellHeight);

        const auto background = loadEmbeddedImage ("background");
        g.drawImage (background, juce::Rectangle<float> (0.0f, 0.0f, (float) cellWidth, (float) cellHeight),
                     juce::RectanglePlacement::fillDestination);

        // The preset plate under the strip, as the window draws it.
        auto& view = cell.controller->view;
        g.setColour (juce::Colour (0xff25241f));
        // The strip's bounds reduced by 23 on each side: 80, 14, 239, 25 becomes 103, 14, 193, 25.
        g.fillRoundedRectangle (view.revealButton.getBounds().toFloat().reduced (23.0f, 0.0f), 3.0f);

        {
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin (view.revealButton.getPosition());
            view.revealButton.paintEntireComponent (g, true);
        }

        g.setColour (juce::Colour (0x99000000));
        // Dims the background and the strip, but not the panel, which is painted after it.
        g.fillRect (0, 0, cellWidth, cellHeight);

        juce::Graphics::ScopedSaveState s (g);
        g.setOrigin (view.getPosition());
        view.paintEntireComponent (g, true);
    }

    void renderGallery (float scale, const char* fileName)
    {
        ScopedDisplayScaleOverride display (scale);
        GalleryLibrary lib;

        Cell listing (lib), saveAs (lib), confirm (lib);
        // Each cell is driven into a different state: listing stays plain, saveAs opens the
        // save-as form, and confirm asks to delete.
        saveAs.controller->view.saveAsClicked();
        saveAs.controller->view.saveAsOverlay.nameInput.setText ("Warm Tape Echo 2", false);
        // The text is set without a change message, so the buttons are brought in line with it by
        // this direct call.
        saveAs.controller->view.saveAsOverlay.updateButtons();
        confirm.controller->view.deleteRequested (1, 1);

        const int f = scale > 1.0f ? 2 : 1;
        juce::Image image (juce::Image::ARGB, galleryWidth * f, galleryHeight * f, true);

        {
            juce::Graphics g (image);
            // All three cells are painted in 400-pixel units, and the transform doubles them at
            // scale 2.
            g.addTransform (juce::AffineTransform::scale ((float) f));
            paintCell (g, listing, 0);
            paintCell (g, saveAs, cellWidth);
            paintCell (g, confirm, 2 * cellWidth);
        }

        const auto reread = writeGalleryPicture (image, fileName);
        ASSERT_TRUE (reread.isValid());
        EXPECT_EQ (reread.getWidth(), galleryWidth * f);
        EXPECT_EQ (reread.getHeight(), galleryHeight * f);

        // The panel's plate is opaque dark grey under the preset column.
        EXPECT_EQ (reread.getPixelAt ((15 + 185) * f, (50 + 320) * f).getAlpha(), 255);

        // The two cells showing an overlay are closed while the library they use still exists.
        saveAs.controller->view.close();
        confirm.controller->view.close();
    }
}

TEST (BrowserGallery, RendersTheOpenBrowserWithItsOverlays)
{
    // Renders the browser at scale 1.
    renderGallery (1.0f, "browser_gallery.png");
}

TEST (BrowserGallery, RendersTheHighDensityPicture)
{
    // Renders the browser at scale 2, where the picture is 2400 by 800.
    renderGallery (2.0f, "browser_gallery_2x.png");
}
