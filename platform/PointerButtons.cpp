#include "platform/UsesX11.h"

// The framework's own connection and its run-time bound libX11 functions.
#if PIVREL_USES_X11
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#if PIVREL_USES_X11
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

#include "platform/PointerButtons.h"

#include <optional>

#if PIVREL_USES_X11
namespace
{
    ::Display* frameworkDisplay()
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        return system != nullptr && system->isX11Available() ? system->getDisplay() : nullptr;
    }

    /** A predicate for XCheckIfEvent that takes no event: it only notes a release it passes of a
        button that can hold a press (1 to 3), so the queue is looked through and left as it was.
        Buttons 4 and up are a wheel's notches and the like, each a press and its release at once:
        such a release ends no press, and one that waits says nothing of a release that was lost. */
    Bool notesARelease (::Display*, XEvent* event, XPointer found)
    {
        if (event->type == ButtonRelease && event->xbutton.button >= Button1 && event->xbutton.button <= Button3)
            *reinterpret_cast<bool*> (found) = true;

        return False;
    }

    using Predicate = Bool (*) (::Display*, XEvent*, XPointer);

    /** Whether a button release waits in the connection's queue, which is looked through with
        XCheckIfEvent of the libX11 the framework loaded (not among the functions it binds, and
        looked up each time: the framework may unload the library when its last window goes);
        nothing when it cannot be looked through. */
    std::optional<bool> aReleaseWaits (::Display* display)
    {
        auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);

        if (library == nullptr)
            return {};

        std::optional<bool> answer;

        if (auto lookThrough = reinterpret_cast<Bool (*) (::Display*, XEvent*, Predicate, XPointer)> (dlsym (library, "XCheckIfEvent")))
        {
            bool found = false;
            XEvent ignored;
            lookThrough (display, &ignored, notesARelease, reinterpret_cast<XPointer> (&found));
            answer = found;
        }

        dlclose (library);
        return answer;
    }
}
#endif

PointerButtons askPointerButtons()
{
   #if PIVREL_USES_X11
    auto* display = frameworkDisplay();

    if (display == nullptr)
        return PointerButtons::unknown;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x0 = 0, y0 = 0;
    unsigned int mask = 0;

    if (x.xQueryPointer (display, x.xRootWindow (display, x.xDefaultScreen (display)), &root, &child,
                         &rootX, &rootY, &x0, &y0, &mask) == False)
        return PointerButtons::unknown;

    if ((mask & (Button1Mask | Button2Mask | Button3Mask)) != 0)
        return PointerButtons::held;

    const auto releaseWaits = aReleaseWaits (display);

    if (! releaseWaits.has_value())
        return PointerButtons::unknown;

    return *releaseWaits ? PointerButtons::releaseWaiting : PointerButtons::released;
   #else
    return PointerButtons::unknown;
   #endif
}

void handOverQueuedWindowEvents()
{
   #if PIVREL_USES_X11
    auto* display = frameworkDisplay();

    if (display == nullptr)
        return;

    int connection = -1;

    {
        auto& x = *juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        if (x.xEventsQueued (display, QueuedAlready) > 0)
            connection = x.xConnectionNumber (display);
    }

    // The framework's own handler of the connection: it handles everything queued, then returns.
    if (connection >= 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
   #endif
}
