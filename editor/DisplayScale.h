#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The scale factor of the primary display, read in one guarded place.

    Every editor decision that depends on "the primary display's scale" (which picture
    variant to load, how large a picture is drawn) goes through primaryDisplayScale().
    Without a primary display (a headless machine, or before the desktop knows its
    screens) the scale is 1. Tests replace the answer with a ScopedDisplayScaleOverride.

    Message thread only.
*/
float primaryDisplayScale();

/** True when the primary display is a high-density one (scale above 1), the condition
    under which the 2x pictures are loaded and drawn at half their pixel size. */
bool isHighDensityDisplay();

/** While alive, primaryDisplayScale() returns the given scale instead of asking the
    desktop. Overrides nest; the previous one comes back when this one is destroyed.
    Meant for tests (for example 2.0 and 1.5 on a machine without a display). */
class ScopedDisplayScaleOverride
{
public:
    explicit ScopedDisplayScaleOverride (float scale);
    ~ScopedDisplayScaleOverride();

    ScopedDisplayScaleOverride (const ScopedDisplayScaleOverride&) = delete;
    ScopedDisplayScaleOverride& operator= (const ScopedDisplayScaleOverride&) = delete;

private:
    float previous;
};
