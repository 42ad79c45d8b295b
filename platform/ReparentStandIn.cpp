#include "platform/ReparentStandIn.h"

#include "platform/OwnXConnection.h"

#if PIVREL_USES_X11
namespace
{
    /** The stand-in, the holder it is kept in, and the connection that owns both: they go when the
        connection closes. */
    struct StandIn
    {
        OwnXConnection x;
        xcb_window_t holder = 0, window = 0;

        /** Passes the stand-in through a host window (both made at the first pass, on the root). */
        void passThrough (xcb_window_t hostWindow, xcb_window_t root)
        {
            if (holder == 0)
                holder = x.createHiddenWindow (root);

            if (holder != 0 && window == 0)
                window = x.createHiddenWindow (holder);

            if (window == 0)
                return;

            if (x.reparent (window, hostWindow) && x.reparent (window, holder))
                return;

            // The host window went meanwhile, and with it the stand-in if it was inside: the next
            // pass makes a new one.
            if (! x.treeOf (window).has_value())
                window = 0;
        }
    };
}
#endif

void passStandInThroughParentOf (unsigned long window)
{
   #if PIVREL_USES_X11
    if (window == 0)
        return;

    // Made on first use and kept until the library is unloaded: a host may act on the stand-in's
    // id for as long as it keeps any instance of the plug-in.
    static StandIn standIn;

    if (! standIn.x.isOpen())
        return;

    const auto tree = standIn.x.treeOf ((xcb_window_t) window);

    if (tree.has_value() && tree->parent != 0 && tree->parent != tree->root)
        standIn.passThrough (tree->parent, tree->root);
   #else
    (void) window;
   #endif
}
