#include "platform/TransientWindow.h"

#include "platform/UsesX11.h"

#include <cstdlib>

#if PIVREL_USES_X11
namespace
{
    using XWindow = unsigned long;
    using XAtom = unsigned long;

    /** The few libX11 functions used here, looked up in the library opened for the call. */
    struct Xlib
    {
        explicit Xlib (void* library)
            : openDisplay (reinterpret_cast<void* (*) (const char*)> (dlsym (library, "XOpenDisplay"))),
              closeDisplay (reinterpret_cast<int (*) (void*)> (dlsym (library, "XCloseDisplay"))),
              internAtom (reinterpret_cast<XAtom (*) (void*, const char*, int)> (dlsym (library, "XInternAtom"))),
              queryTree (reinterpret_cast<int (*) (void*, XWindow, XWindow*, XWindow*, XWindow**, unsigned int*)> (dlsym (library, "XQueryTree"))),
              getWindowProperty (reinterpret_cast<int (*) (void*, XWindow, XAtom, long, long, int, XAtom, XAtom*, int*,
                                                           unsigned long*, unsigned long*, unsigned char**)> (dlsym (library, "XGetWindowProperty"))),
              setTransientForHint (reinterpret_cast<int (*) (void*, XWindow, XWindow)> (dlsym (library, "XSetTransientForHint"))),
              sync (reinterpret_cast<int (*) (void*, int)> (dlsym (library, "XSync"))),
              free (reinterpret_cast<int (*) (void*)> (dlsym (library, "XFree")))
        {
        }

        bool isComplete() const noexcept
        {
            return openDisplay != nullptr && closeDisplay != nullptr && internAtom != nullptr && queryTree != nullptr
                && getWindowProperty != nullptr && setTransientForHint != nullptr && sync != nullptr && free != nullptr;
        }

        void* (*openDisplay) (const char*);
        int (*closeDisplay) (void*);
        XAtom (*internAtom) (void*, const char*, int);
        int (*queryTree) (void*, XWindow, XWindow*, XWindow*, XWindow**, unsigned int*);
        int (*getWindowProperty) (void*, XWindow, XAtom, long, long, int, XAtom, XAtom*, int*, unsigned long*,
                                  unsigned long*, unsigned char**);
        int (*setTransientForHint) (void*, XWindow, XWindow);
        int (*sync) (void*, int);
        int (*free) (void*);
    };

    /** The window's parent, or 0 when it has none (the root) or is gone; root gets the root window. */
    XWindow parentOf (const Xlib& x, void* display, XWindow window, XWindow& root)
    {
        XWindow parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (x.queryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;

        if (children != nullptr)
            x.free (children);

        return parent;
    }

    bool isManaged (const Xlib& x, void* display, XWindow window, XAtom wmState)
    {
        constexpr int success = 0;
        constexpr XAtom anyPropertyType = 0;
        XAtom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        if (x.getWindowProperty (display, window, wmState, 0, 2, 0, anyPropertyType, &type, &format, &count,
                                 &remaining, &data) != success)
            return false;

        if (data != nullptr)
            x.free (data);

        return type != 0;
    }

    /** The owner's top-level window: the first managed window on the way up, else the child of
        the root window; 0 when the window is gone. */
    XWindow topLevelOf (const Xlib& x, void* display, XWindow window)
    {
        const auto wmState = x.internAtom (display, "WM_STATE", 1);

        for (;;)
        {
            if (wmState != 0 && isManaged (x, display, window, wmState))
                return window;

            XWindow root = 0;
            const auto parent = parentOf (x, display, window, root);

            if (parent == 0)
                return 0;

            if (parent == root)
                return window;

            window = parent;
        }
    }
}
#endif

namespace
{
   #if PIVREL_USES_X11
    /** Calls work with libX11 and a connection of its own to the display JUCE uses; answers what
        work answered, or fallback without libX11 or an X server. */
    template <typename Result, typename Work>
    Result withDisplay (Result fallback, Work&& work)
    {
        auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
            return fallback;

        auto result = fallback;

        if (const Xlib x (library); x.isComplete())
        {
            // The same display JUCE opens.
            const char* name = std::getenv ("DISPLAY");

            if (auto* display = x.openDisplay (name != nullptr && *name != 0 ? name : ":0.0"))
            {
                result = work (x, display);
                x.closeDisplay (display);
            }
        }

        dlclose (library);
        return result;
    }
   #endif
}

unsigned long topLevelWindowHolding (unsigned long window)
{
   #if PIVREL_USES_X11
    if (window == 0)
        return 0;

    return withDisplay<XWindow> (0, [window] (const Xlib& x, void* display) { return topLevelOf (x, display, window); });
   #else
    return 0;
   #endif
}

bool makeTransientForTopLevelOf (unsigned long window, unsigned long windowInsideOwner)
{
   #if PIVREL_USES_X11
    if (window == 0 || windowInsideOwner == 0)
        return false;

    return withDisplay (false, [window, windowInsideOwner] (const Xlib& x, void* display)
    {
        const auto owner = topLevelOf (x, display, windowInsideOwner);

        if (owner == 0 || owner == window)
            return false;

        x.setTransientForHint (display, window, owner);
        x.sync (display, 0);
        return true;
    });
   #else
    return false;
   #endif
}
