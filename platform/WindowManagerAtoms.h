#pragma once

#include <memory>

class OwnXConnection;

/** Gives the X server the window-manager atoms that JUCE looks up without creating them.

    JUCE asks the server for atoms such as WM_PROTOCOLS and _NET_WM_WINDOW_TYPE with "only if it
    exists" and then sets window properties with whatever it got. A server with a window manager
    has them all; a bare one (Xvfb on a build machine, a minimal kiosk set-up) has none, JUCE then
    sets properties with atom 0, the server answers BadAtom, and Xlib's default error handler ends
    the host process. A plug-in must not replace the host's error handler, so instead this object
    interns the atoms on a connection of its own (OwnXConnection, whose errors never reach the
    process's error handlers) before JUCE looks them up, and waits for the server's answers.

    Atoms live until the server resets, which happens only when its last client disconnects; the
    connection therefore stays open for the object's lifetime. Without libxcb or an X server the
    object does nothing. Create it before JUCE opens its display (the plug-in does so when its
    library is loaded); any thread, but not concurrently with itself.
*/
class WindowManagerAtoms
{
public:
    /** Opens a connection to the display JUCE will use ($DISPLAY, or ":0.0" when unset) and
        interns every atom JUCE's windows look up. */
    WindowManagerAtoms();

    /** Closes the connection. */
    ~WindowManagerAtoms();

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

private:
    std::unique_ptr<OwnXConnection> connection;
};
