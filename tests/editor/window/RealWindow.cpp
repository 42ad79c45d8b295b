/*
 * Implements the two test drivers. RealWindow puts a bare component on the desktop and feeds its
 * peer mouse and wheel events, stamped by its own clock. FakePointer loads libX11 and libXtst at
 * run time and sends real pointer events through the server on a connection of its own. A static
 * WindowManagerAtoms is built at load time. FakePointer's calls go through function pointers and a
 * connection that stay null when loading failed, so they depend on isAvailable() being true.
 */
#include "tests/editor/window/RealWindow.h"

#include "platform/WindowManagerAtoms.h"

#include <cstdlib>
#include <dlfcn.h>

namespace
{
    /** A bare X server (Xvfb without a window manager) has not interned the window-manager atoms
        that JUCE looks up without creating them, and JUCE then sets window properties with atom
        0, which the server rejects with a fatal BadAtom error. They are interned at load time,
        since any earlier test may already make JUCE open the display. */
    const WindowManagerAtoms windowManagerAtoms;
}

namespace window_test
{
    bool hasDisplay()
    {
        // With no X display, the desktop has no primary display.
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    bool RealWindow::open (int width, int height)
    {
        content.setSize (width, height);
        // Style flags 0 give a bare top-level window with no title bar.
        content.addToDesktop (0);
        content.setVisible (true);
        peer = content.getPeer();
        // Event stamps start from the moment the window opens.
        time = juce::Time::currentTimeMillis();
        return peer != nullptr;
    }

    // Calling this again after an earlier close skips the removal and only clears peer.
    void RealWindow::close()
    {
        if (content.isOnDesktop())
            content.removeFromDesktop();

        peer = nullptr;
    }

    void RealWindow::mouse (juce::Point<float> at, juce::ModifierKeys mods, int step)
    {
        // With the default step of 40, a press followed by a release is 40 ms apart, within the
        // 300 ms that makes a click.
        time += step;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
    }

    void RealWindow::click (juce::Point<float> at)
    {
        mouse (at, {});
        mouse (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        mouse (at, {});
        deliverPendingMessages();
    }

    void RealWindow::wheel (juce::Point<float> at, float deltaY)
    {
        time += 40;
        // The zeroed details leave only deltaY set.
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, details);
    }

    FakePointer::FakePointer()
    {
        const char* display = std::getenv ("DISPLAY");

        // An unset or empty DISPLAY leaves connection null, so isAvailable() reports false.
        if (display == nullptr || *display == 0)
            return;

        x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr || xtst == nullptr)
            return;

        auto openDisplay = (void* (*) (const char*)) dlsym (x11, "XOpenDisplay");
        flush = (int (*) (void*)) dlsym (x11, "XFlush");
        syncDisplay = (int (*) (void*, int)) dlsym (x11, "XSync");
        mapWindow = (int (*) (void*, unsigned long)) dlsym (x11, "XMapWindow");
        unmapWindow = (int (*) (void*, unsigned long)) dlsym (x11, "XUnmapWindow");
        motion = (int (*) (void*, int, int, int, unsigned long)) dlsym (xtst, "XTestFakeMotionEvent");
        button = (int (*) (void*, unsigned int, int, unsigned long)) dlsym (xtst, "XTestFakeButtonEvent");

        // If any symbol is missing, the display is never opened; passing nullptr opens the one
        // named by DISPLAY.
        if (openDisplay != nullptr && flush != nullptr && syncDisplay != nullptr && mapWindow != nullptr
            && unmapWindow != nullptr && motion != nullptr && button != nullptr)
            connection = openDisplay (nullptr);
    }

    FakePointer::~FakePointer()
    {
        // XCloseDisplay is looked up only here, and the connection is closed before the libraries
        // are unloaded.
        if (connection != nullptr)
            if (auto closeDisplay = (int (*) (void*)) dlsym (x11, "XCloseDisplay"))
                closeDisplay (connection);

        for (auto* library : { xtst, x11 })
            if (library != nullptr)
                dlclose (library);
    }

    void FakePointer::moveTo (juce::Point<int> screen)
    {
        // Screen -1 means the pointer's current screen, and a delay of 0 sends the event at once.
        motion (connection, -1, screen.x, screen.y, 0);
        flush (connection);
    }

    void FakePointer::press (bool down)
    {
        // Button 1 is the left button.
        button (connection, 1, down ? 1 : 0, 0);
        flush (connection);
    }

    void FakePointer::notch()
    {
        // By X convention, button 5 is one notch of the wheel turned down.
        button (connection, 5, 1, 0);
        button (connection, 5, 0, 0);
        flush (connection);
    }

    void FakePointer::setMapped (juce::ComponentPeer& window, bool mapped)
    {
        // The peer's native handle is its X window id, converted through a pointer-sized integer.
        const auto id = (unsigned long) (juce::pointer_sized_uint) window.getNativeHandle();
        (mapped ? mapWindow : unmapWindow) (connection, id);
        flush (connection);
    }

    void FakePointer::sync()
    {
        // Unlike flush, this waits for the server's reply; discard 0 keeps any queued events.
        syncDisplay (connection, 0);
    }
}
