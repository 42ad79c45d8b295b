#include "platform/TransientWindow.h"

#include "platform/OwnXConnection.h"

#if PIVREL_USES_X11
namespace
{
    /** The owner's top-level window: the first managed window on the way up (it carries
        WM_STATE), else the child of the root window; 0 when the window is gone, also when it goes
        while the walk is under way. */
    xcb_window_t topLevelOf (const OwnXConnection& x, xcb_window_t window)
    {
        const auto wmState = x.existingAtom ("WM_STATE");

        for (;;)
        {
            if (wmState != XCB_NONE)
            {
                const auto managed = x.hasProperty (window, wmState);

                if (! managed.has_value())
                    return 0;

                if (*managed)
                    return window;
            }

            const auto tree = x.treeOf (window);

            if (! tree.has_value() || tree->parent == 0)
                return 0;

            if (tree->parent == tree->root)
                return window;

            window = tree->parent;
        }
    }
}
#endif

unsigned long topLevelWindowHolding (unsigned long window)
{
   #if PIVREL_USES_X11
    if (window == 0)
        return 0;

    const OwnXConnection x;
    return x.isOpen() ? topLevelOf (x, (xcb_window_t) window) : 0;
   #else
    return 0;
   #endif
}

bool makeTransientForTopLevelOf (unsigned long window, unsigned long windowInsideOwner)
{
   #if PIVREL_USES_X11
    if (window == 0 || windowInsideOwner == 0)
        return false;

    const OwnXConnection x;

    if (! x.isOpen())
        return false;

    const auto owner = topLevelOf (x, (xcb_window_t) windowInsideOwner);

    if (owner == 0 || owner == window)
        return false;

    // What XSetTransientForHint sends: the owner's id as WM_TRANSIENT_FOR, of type WINDOW.
    return x.setProperty ((xcb_window_t) window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, owner);
   #else
    return false;
   #endif
}
