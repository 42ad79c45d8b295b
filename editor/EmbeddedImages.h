#pragma once

#include "editor/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <future>
#include <system_error>

/** Loads the embedded picture of an image name ("small_knob_on", "background", ...).

    The 2x variant (resource name + "2x_png") is chosen when the primary display's scale is
    above 1, else the 1x variant (+ "_png"); forceTriple asks for "3x_png", which the table
    does not hold.

    While any EmbeddedImageHold is alive, each embedded picture is decoded once for the whole
    process and every later load shares that decoded picture (so a second editor opens without
    decoding anything); the pictures are released when the last hold goes. Without a hold, loads
    go through juce::ImageCache keyed by the data address, so repeated loads share one decoded
    picture while it stays cached there.

    Returns a null image for a name that is not in the table (and for every forced 3x
    request); nothing is reported. Thread-safe.
*/
juce::Image loadEmbeddedImage (const char* name, bool forceTriple = false);

/** The resource name loadEmbeddedImage reads for an image name on the primary display now
    ("background" gives "background_png" or "background2x_png"). Message thread. */
juce::String getEmbeddedImageResourceName (const char* name, bool forceTriple = false);

/** Loads the embedded picture of a resource name as loadEmbeddedImage does, without looking at
    the display. Thread-safe. */
juce::Image loadEmbeddedImageResource (const juce::String& resourceName);

/** Loads an embedded picture found by its resource, decoded and shared as loadEmbeddedImage
    does. Returns a null image for an invalid resource. Thread-safe. */
juce::Image loadEmbeddedImage (const EmbeddedResource& resource);

/** Decodes one embedded picture on a thread of its own while its creator gets on with other
    work, for the large pictures that would otherwise hold up opening the window.

    Create it on the message thread (it resolves the picture for the display there); get() waits
    for the picture and may be called once. Destroying it waits for the thread. */
class EmbeddedImagePrefetch
{
public:
    explicit EmbeddedImagePrefetch (const char* name);
    ~EmbeddedImagePrefetch();

    juce::Image get();

    EmbeddedImagePrefetch (const EmbeddedImagePrefetch&) = delete;
    EmbeddedImagePrefetch& operator= (const EmbeddedImagePrefetch&) = delete;

private:
    juce::String resourceName;
    std::future<juce::Image> pending;
};

/** Keeps the process-wide store of decoded embedded pictures alive for its lifetime (each
    editor holds one). Creating and destroying holds is thread-safe. */
class EmbeddedImageHold
{
public:
    EmbeddedImageHold();
    ~EmbeddedImageHold();

    /** How many decoded pictures the store holds right now. */
    static int getNumStoredImages();

    EmbeddedImageHold (const EmbeddedImageHold&) = delete;
    EmbeddedImageHold& operator= (const EmbeddedImageHold&) = delete;
};

/** Draws an embedded picture with its top-left corner at (x, y), covering its logical size:
    on a high-density display the picture (a 2x one) is drawn at half its pixel size.

    Sets opacity on g first; it stays set after the call. A null image draws nothing. */
void drawImageAt (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity);

/** Draws an embedded picture rotated by angle (radians, positive turns clockwise on screen)
    about its own centre, scaled by scale / d (d = 2 on a high-density display, else 1), with
    the picture's centre landing on (centreX, centreY).

    Sets opacity on g first; it stays set after the call. A null image draws nothing. When
    no transform is needed the picture is placed at whole pixels (truncated toward zero). */
void drawRotatedImage (juce::Graphics& g, const juce::Image& image, float centreX, float centreY,
                       float opacity, float scale, float angle);
