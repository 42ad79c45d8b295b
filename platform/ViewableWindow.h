#pragma once

/** Whether an X window is viewable now: mapped, and every window above it up to the root mapped
    too. A window inside a host's window stops being viewable when the host unmaps (hides) its own
    window, which the window itself is never told.

    Asks the display JUCE uses ($DISPLAY, or ":0.0"), on a connection of its own that is opened at
    the first call and kept for the process; libX11 is opened at run time. The window must exist
    (a JUCE peer's native handle while the peer lives): asking about a destroyed window is an X
    error, which the host's error handler answers. Answers true when it cannot tell (no libX11,
    no X server). Message thread only.
*/
bool isWindowViewable (unsigned long window);
