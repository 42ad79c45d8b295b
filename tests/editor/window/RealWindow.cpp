#include "tests/editor/window/RealWindow.h"

#include "platform/WindowManagerAtoms.h"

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
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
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
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, details);
    }
}
