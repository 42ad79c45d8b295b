#include "tests/editor/window/RealWindow.h"

#include <cstdlib>
#include <dlfcn.h>

namespace juce
{
    // The framework's own step of its message loop: dispatches one pending message, or returns
    // false when there is none and the flag asks not to wait.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** A bare X server (Xvfb without a window manager) has not interned the window-manager atoms
        that JUCE looks up without creating them, and JUCE then sets window properties with atom
        0, which the server rejects with a fatal BadAtom error. Interning them on a connection of
        our own, before JUCE opens its display, gives them ids for the life of the server. This
        runs at load time because any earlier test may already make JUCE open the display. */
    const bool windowManagerAtomsInterned = []
    {
        const char* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == 0)
            return false;

        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Flush = int (*) (void*);
        auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
        auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");
        auto flush = (Flush) dlsym (x11, "XFlush");

        if (openDisplay == nullptr || internAtom == nullptr || flush == nullptr)
            return false;

        // Kept open: atoms live until the server resets, which happens only when its last
        // client disconnects.
        auto* connection = openDisplay (nullptr);

        if (connection == nullptr)
            return false;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                            "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS",
                            "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS",
                            "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" })
            internAtom (connection, name, 0);

        flush (connection);
        return true;
    }();
}

namespace window_test
{
    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    void deliverPendingMessages()
    {
        const auto end = juce::Time::getMillisecondCounter() + 1000;

        while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < end)
        {
        }
    }

    bool RealWindow::open (int width, int height)
    {
        content.setSize (width, height);
        content.addToDesktop (0);
        content.setVisible (true);
        peer = content.getPeer();
        time = juce::Time::currentTimeMillis();
        return peer != nullptr;
    }

    void RealWindow::close()
    {
        if (content.isOnDesktop())
            content.removeFromDesktop();

        peer = nullptr;
    }

    void RealWindow::mouse (juce::Point<float> at, juce::ModifierKeys mods, int step)
    {
        time += step;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
    }

    void RealWindow::wheel (juce::Point<float> at, float deltaY)
    {
        time += 40;
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, details);
    }
}
