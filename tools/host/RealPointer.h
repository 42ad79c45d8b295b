#pragma once

#include <X11/Xlib.h>

#include <dlfcn.h>

/** The X server's own pointer, moved and pressed through the X test extension (libXtst, opened at
    run time) on a given connection, as a hand moves and presses it: what it presses, the server
    holds down until it lets go, and sends where a hand's press would go (to the window that took
    the press, for as long as that window stays viewable). Every press must be let go again, or
    the server's button stays down for every later client. */
class RealPointer
{
public:
    explicit RealPointer (Display* connection) : display (connection)
    {
        library = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
            return;

        motion = reinterpret_cast<int (*) (Display*, int, int, int, unsigned long)> (dlsym (library, "XTestFakeMotionEvent"));
        button = reinterpret_cast<int (*) (Display*, unsigned int, Bool, unsigned long)> (dlsym (library, "XTestFakeButtonEvent"));
    }

    ~RealPointer()
    {
        if (library != nullptr)
            dlclose (library);
    }

    RealPointer (const RealPointer&) = delete;
    RealPointer& operator= (const RealPointer&) = delete;

    bool isAvailable() const noexcept { return display != nullptr && motion != nullptr && button != nullptr; }

    enum class Button { stays, press, letGo };

    /** Moves the pointer to a point of a window, in its pixels (the point may lie outside it), then
        presses or lets go of the left button there, or neither. */
    void at (Window window, int x, int y, Button what)
    {
        if (! isAvailable())
            return;

        Window child = 0;
        int rootX = 0, rootY = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        motion (display, -1, rootX, rootY, 0);

        if (what != Button::stays)
            button (display, Button1, what == Button::press ? True : False, 0);

        XFlush (display);
    }

private:
    Display* display;
    void* library = nullptr;
    int (*motion) (Display*, int, int, int, unsigned long) = nullptr;
    int (*button) (Display*, unsigned int, Bool, unsigned long) = nullptr;
};
