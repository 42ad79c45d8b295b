#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser's pictures, decoded from their embedded PNG data as the window's other
    pictures are (so each is decoded once while an editor is open, or while JUCE's image cache
    keeps it).

    Every browser picture has twice the pixel size at which it is shown, whatever the display;
    the components draw them into rectangles of half their size. A name that is not embedded
    gives a null image. Message thread only.
*/
namespace BrowserPictures
{
    /** The picture stored as "<name>.png" (for example "pm_save_as", "pm_bin_pressed"). */
    juce::Image get (const char* name);
}
