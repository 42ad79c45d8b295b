/*
 * Maps a picture name to its embedded resource name.
 */
#include "editor/browser/BrowserPictures.h"

#include "editor/EmbeddedImages.h"

juce::Image BrowserPictures::get (const char* name)
{
    // Appends "_png" to the name, so "pm_save_as" is looked up as "pm_save_as_png".
    return loadEmbeddedImageResource (juce::String (name) + "_png");
}
