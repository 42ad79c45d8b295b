// Renders the browser inside the real window, in the large and the compact layout, with the line
// that tells why an action failed and with the save-as form's hint under its plate, into
// "browser_message_gallery.png" (and "browser_message_gallery_2x.png") beside the test runner, so
// that a person can judge whether the words fit the browser's look.

#include "editor/DisplayScale.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace browser_test;

namespace
{
    // Space kept around the browser's bounds on each side of a picture, in the window's units
    // before the scale f.
    constexpr int margin = 16;

    /** The part of the window around the open browser. */
    juce::Image renderAroundBrowser (PivrelAudioProcessorEditor& editor, int f)
    {
        // The browser's bounds in the editor's coordinates, grown by the margin; only this part of
        // the window is drawn.
        const auto area = editor.presetController.view.getBounds().expanded (margin);
        // The image is f times the area's size, so at f = 2 a 402 by 367 area makes an 804 by 734
        // picture.
        juce::Image image (juce::Image::ARGB, area.getWidth() * f, area.getHeight() * f, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) f));
        // The origin is set under the scale, so the area's top left corner lands on pixel (0, 0)
        // at either factor.
        g.setOrigin (-area.getX(), -area.getY());
        editor.paintEntireComponent (g, true);
        return image;
    }

    void renderGallery (float scale, const char* fileName)
    {
        ScopedDisplayScaleOverride display (scale);
        // Any scale above 1 draws at twice the size, so 1.5 would draw as 2; 1 and below draw at
        // 1.
        const int f = scale > 1.0f ? 2 : 1;
        std::vector<juce::Image> cells;

        // The large layout gives cells 0 to 2 and the compact one cells 3 to 5, which become the
        // gallery's two rows.
        for (const bool compact : { false, true })
        {
            // Each layout gets a fixture of its own, so the preset files are written again for
            // each.
            editor_test::EditorFixture fixture;

            // Twelve names fill the preset column with entries of differing length; every file
            // holds the same preset, made from distinctPreset (3).
            for (auto* name : { "Warm Tape Echo", "Dotted Eighth Ping-Pong", "Frozen Shimmer", "Slow Chorus Wash",
                                "Lo-Fi Slapback", "Octave Cloud", "Long Tail", "Seasick", "Quarter Repeats", "Tape Wobble",
                                "Triplet Pan", "Verse" })
                writeFile (fixture.folders.userRoot().getChildFile (juce::String (name) + ".pivrelpreset"),
                           presetFile (presetForm (distinctPreset (3))));

            fixture.open();
            auto& editor = *fixture.editor;
            editor.compactLayout = compact;
            // The flag alone changes nothing on screen until updateLayoutMode lays the editor out
            // again.
            editor.updateLayoutMode();

            auto& view = editor.presetController.view;
            view.open();
            view.showFolder (fixture.processor->getPresetLibrary().getNumFolders() - 1);

            // A usual failure fits whole; a name too long for the line loses its middle, never the reason.
            view.showFailure ("Could not save", "Dotted Eighth Ping-Pong", "\"User Presets\" is a file, not a folder");
            EXPECT_EQ (view.messageLine.getText(), "Could not save \"Dotted Eighth Ping-Pong\": \"User Presets\" is a file, not a folder");

            const auto line = view.messageLine.getBounds();
            // The region of the columns inside the view: 19 units in from the left and right, 70
            // from the top and 21 from the bottom, since 70 + (height - 91) = height - 21.
            const juce::Rectangle<int> columns (19, 70, view.getWidth() - 38, view.getHeight() - 91);
            EXPECT_TRUE (columns.contains (line)) << line.toString();
            // The text must fit even at the narrowest scale the line may use, with 16 units of the
            // line's width left spare.
            const auto fits = [&] { return view.messageLine.font.getStringWidthFloat (view.messageLine.getText()) * PMMessageLine::narrowestScale
                                           <= (float) line.getWidth() - 16.0f; };
            EXPECT_TRUE (fits());
            cells.push_back (renderAroundBrowser (editor, f));

            // The long name is shortened, yet the check below shows that the reason at the end of
            // the line stays whole.
            view.showFailure ("Could not save", "Lo-Fi Slapback With A Rather Long Name For The Column", "the folder is read-only");
            EXPECT_TRUE (fits());
            EXPECT_TRUE (view.messageLine.getText().endsWith ("\": the folder is read-only"));
            EXPECT_TRUE (view.messageLine.getText().startsWith ("Could not save \"Lo-Fi"));
            cells.push_back (renderAroundBrowser (editor, f));

            view.saveAsClicked();
            // A name that starts with a dot makes the form show a hint under the name plate.
            view.saveAsOverlay.nameInput.setText (".hidden", false);
            view.saveAsOverlay.updateButtons();
            EXPECT_FALSE (view.saveAsOverlay.hint.isEmpty());
            // This hint is measured at the form's width less 16 units, whatever hint ".hidden"
            // brought up.
            EXPECT_LE (view.saveAsOverlay.hintFont.getStringWidthFloat ("A name cannot contain \"/\" or \"\\\""),
                       (float) view.saveAsOverlay.getWidth() - 16.0f);
            cells.push_back (renderAroundBrowser (editor, f));

            // The browser is closed before the fixture goes, so the next layout begins with a
            // closed browser.
            view.close();
        }

        // Every cell takes the first cell's size; cell i goes to column i % 3 and row i / 3, so
        // cell 4 sits in column 1 of row 1.
        const int w = cells[0].getWidth(), h = cells[0].getHeight();
        juce::Image gallery (juce::Image::ARGB, 3 * w, 2 * h, true);

        {
            // The Graphics lives in its own scope, so it is gone before the gallery is written.
            juce::Graphics g (gallery);

            for (size_t i = 0; i < cells.size(); ++i)
                g.drawImageAt (cells[i], (int) (i % 3) * w, (int) (i / 3) * h);
        }

        // The picture is read back after writing; a width of three cells shows that the whole
        // gallery reached the file.
        const auto reread = writeGalleryPicture (gallery, fileName);
        ASSERT_TRUE (reread.isValid());
        EXPECT_EQ (reread.getWidth(), 3 * w);
    }
}

TEST (BrowserMessageGallery, RendersTheMessageLineAndTheNameHintInBothLayouts)
{
    renderGallery (1.0f, "browser_message_gallery.png");
}

TEST (BrowserMessageGallery, RendersTheHighDensityPicture)
{
    renderGallery (2.0f, "browser_message_gallery_2x.png");
}
