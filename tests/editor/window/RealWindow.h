#pragma once

#include "tests/support/PendingMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace window_test
{
    /** True when the desktop has a display: the runner runs under xvfb-run (or on a desktop). */
    bool hasDisplay();

    using test_support::deliverPendingMessages;

    /** Delivers messages (and with them the X server's events) for a while, as a host's message
        loop would. */
    inline void pump (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            deliverPendingMessages();
            juce::Thread::sleep (2);
        }
    }

    /** The popup menu window on the desktop, while one shows (the framework names it "menu"). */
    inline juce::Component* findMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                return c;

        return nullptr;
    }

    /** Pumps until the condition holds or the time runs out; returns the condition. */
    template <typename Condition>
    bool pumpUntil (Condition condition, int milliseconds = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            pump (10);

        return condition();
    }

    /** A top-level window on the desktop whose children the test adds to `content`, driven
        through the peer's own event dispatch rather than by calling the handlers directly.

        The event clock advances by `step` milliseconds per mouse event: a press and release
        closer than 300 ms make a click, further apart a long press. */
    class RealWindow
    {
    public:
        RealWindow() = default;
        ~RealWindow()                                  { close(); }

        /** Sizes the content, puts it on the desktop and shows it; false when it got no peer. */
        bool open (int width, int height);
        void close();

        void mouse (juce::Point<float> at, juce::ModifierKeys mods, int step = 40);
        void wheel (juce::Point<float> at, float deltaY);

        /** Moves the pointer to a point of the window, presses and releases the left button there,
            then delivers the messages the click posted. */
        void click (juce::Point<float> at);
        void key (const juce::KeyPress& key)           { peer->handleKeyPress (key); }

        /** Moves the event clock on, e.g. so that the next press starts a new click. */
        void wait (int milliseconds)                   { time += milliseconds; }

        juce::Component content;
        juce::ComponentPeer* peer = nullptr;

    private:
        juce::int64 time = 0;

        JUCE_DECLARE_NON_COPYABLE (RealWindow)
    };

    /** Real pointer input through the X server's test extension, on a connection of its own (libX11
        and libXtst opened at run time): what it presses, the server holds down until it lets go. */
    class FakePointer
    {
    public:
        FakePointer();
        ~FakePointer();

        bool isAvailable() const noexcept { return connection != nullptr; }

        void moveTo (juce::Point<int> screen);
        void press (bool down);

        /** Turns the wheel one notch down, where the pointer is: a press and a release of button 5,
            as the server makes them. */
        void notch();

        /** Unmaps or maps a window's own X window, as a host does to the window a plug-in's editor
            lies in; the framework is not told. */
        void setMapped (juce::ComponentPeer& window, bool mapped);

        /** Returns once the server has handled everything sent so far. */
        void sync();

    private:
        void* x11 = nullptr;
        void* xtst = nullptr;
        void* connection = nullptr;
        int (*flush) (void*) = nullptr;
        int (*syncDisplay) (void*, int) = nullptr;
        int (*mapWindow) (void*, unsigned long) = nullptr;
        int (*unmapWindow) (void*, unsigned long) = nullptr;
        int (*motion) (void*, int, int, int, unsigned long) = nullptr;
        int (*button) (void*, unsigned int, int, unsigned long) = nullptr;

        JUCE_DECLARE_NON_COPYABLE (FakePointer)
    };
}
