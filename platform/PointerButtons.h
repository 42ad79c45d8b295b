#pragma once

/** The mouse buttons as the X server holds them now, beside what the framework has heard.

    The question is asked on the framework's own connection to the display, about the root window
    alone (which always exists, so the question can raise no X error whatever the plug-in's windows
    have become). It is a round trip: every event the server sent before its answer is in the
    framework's queue by then, so a release the framework has not handled yet is seen waiting
    there and never taken for one that went elsewhere.

    Message thread only; where the plug-in's windows are not X11 windows, or the framework has no
    display, the answer is always unknown.
*/
enum class PointerButtons
{
    unknown,         ///< nothing could be asked
    held,            ///< the server holds a mouse button down
    releaseWaiting,  ///< no button is down, and a release of button 1, 2 or 3 waits in the
                     ///< framework's queue (a wheel notch's release, of button 4 or up, does not count)
    released         ///< no button is down and no such release waits: whatever release there was went
                     ///< to another window
};

/** Asks the server. The round trip may take events from the connection into the framework's queue,
    where nothing wakes the framework for them: call handOverQueuedWindowEvents() once done with
    what the answers lead to. */
PointerButtons askPointerButtons();

/** Has the framework handle, now, the events waiting in its queue of the display connection. */
void handOverQueuedWindowEvents();
