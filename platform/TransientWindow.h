#pragma once

/** Marks a top-level window as a transient of the top-level window that holds another one (X11's
    WM_TRANSIENT_FOR), so that a window manager keeps it above that window and with it, as it does
    with a dialog of an application: a plug-in's dialog above the host window its editor lies in.

    The owner's top-level window is found by walking up from the given window: the first window that
    a window manager manages (it carries WM_STATE), or without a window manager the child of the
    root window. Works on a connection of its own to the display JUCE uses ($DISPLAY, or ":0.0"),
    through libxcb opened at run time (OwnXConnection), whose errors come back as answers: a window
    that goes away while it is asked about (the host may close windows on a thread of its own)
    reaches no X error handler of the process. Without libxcb or an X server it does nothing. Mark a
    window before it is shown, as window managers read the hint when a window is mapped. Both ids
    are X window ids (a JUCE peer's native handle). Any thread; answers whether the hint was set:
    false also when either window went away before it was.
*/
bool makeTransientForTopLevelOf (unsigned long window, unsigned long windowInsideOwner);

/** The top-level window that holds the given window, found by the same walk: the host window that
    a plug-in's editor lies in. 0 when the window is gone (also when it or a window above it goes
    during the walk), or without libxcb or an X server. Ask only about a window that exists (a peer
    that is alive): an id is reused once its window goes. Any thread. */
unsigned long topLevelWindowHolding (unsigned long window);
