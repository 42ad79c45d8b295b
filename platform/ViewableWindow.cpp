/*
 * Answers whether an X window is viewable by asking the X server on the process's own connection.
 * Connection opens libX11 at run time, binds XOpenDisplay and XGetWindowAttributes, opens the
 * display and closes both when destroyed. isWindowViewable keeps one instance, made at its first
 * call, and forwards each question to it.
 */
#include "platform/ViewableWindow.h"

#include "platform/UsesX11.h"

#include <cstdlib>

#if PIVREL_USES_X11
 #include <X11/Xlib.h>
#endif

#if PIVREL_USES_X11
namespace
{
    /** The connection and the one libX11 function the question needs; open for the process once
        made (closed when the library holding this code is unloaded). */
    class Connection
    {
    public:
        Connection()
        {
            library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

            if (library == nullptr)
                return;

            auto openDisplay = reinterpret_cast<Display* (*) (const char*)> (dlsym (library, "XOpenDisplay"));
            getWindowAttributes = reinterpret_cast<Status (*) (Display*, Window, XWindowAttributes*)> (dlsym (library, "XGetWindowAttributes"));

            // A missing symbol leaves display null, so every later question answers true.
            if (openDisplay == nullptr || getWindowAttributes == nullptr)
                return;

            // The same display JUCE opens.
            const char* name = std::getenv ("DISPLAY");
            display = openDisplay (name != nullptr && *name != 0 ? name : ":0.0");
        }

        ~Connection()
        {
            if (display != nullptr)
                if (auto closeDisplay = reinterpret_cast<int (*) (Display*)> (dlsym (library, "XCloseDisplay")))
                    closeDisplay (display);

            if (library != nullptr)
                dlclose (library);
        }

        Connection (const Connection&) = delete;
        Connection& operator= (const Connection&) = delete;

        bool isViewable (Window window) const
        {
            // No connection or window id 0: the question is not asked and the answer is true.
            if (display == nullptr || window == 0)
                return true;

            XWindowAttributes attributes {};
            // A zero Status means the query failed, which also answers true; otherwise only
            // IsViewable counts, so IsUnmapped and IsUnviewable both give false.
            return getWindowAttributes (display, window, &attributes) == 0 || attributes.map_state == IsViewable;
        }

    private:
        void* library = nullptr;
        Display* display = nullptr;
        Status (*getWindowAttributes) (Display*, Window, XWindowAttributes*) = nullptr;
    };
}
#endif

bool isWindowViewable (unsigned long window)
{
   #if PIVREL_USES_X11
    // A function-local static is built once, at the first call; it is destroyed when the library
    // unloads or the process exits.
    static const Connection connection;
    return connection.isViewable ((Window) window);
   #else
    (void) window;
    return true;
   #endif
}
