#include "tools/host/LeftOpen.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace juce
{
    // Dispatches the next message of JUCE's Linux message queue (juce_linux_Messaging.cpp), waiting
    // for one unless told to return at once; false when none was waiting.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace pivrel::hosting
{
namespace
{
    /** Where the large layout at 100 % shows what is clicked, in the plug-in's own units: the
        browser's action bar (Save As, Load, Export) lies across its top, the first row of its
        preset column carries the delete button at its right end, and the first slot of the Pre
        row has its unit selector at its top. */
    namespace Targets
    {
        constexpr float actionBarY = 77.0f;
        constexpr float saveAsX = 730.0f, loadX = 852.0f, exportX = 924.0f;
        constexpr float firstRowDeleteX = 939.0f, firstRowDeleteY = 128.0f;
        constexpr float firstUnitSelectorX = 174.0f, firstUnitSelectorY = 29.0f;
    }
}

juce::StringArray namesOfLeftOpen()
{
    return { "load-dialog", "export-dialog", "save-as", "delete", "unit-menu", "zoom-menu" };
}

std::optional<LeftOpen> leftOpenNamed (const juce::String& name)
{
    const auto index = namesOfLeftOpen().indexOf (name);
    return index >= 0 ? std::optional<LeftOpen> ((LeftOpen) index) : std::nullopt;
}

void queueOpening (EditorSession& session, LeftOpen what, int delayMilliseconds, std::function<void()> beforeLastClick)
{
    auto lastClick = [&session, delayMilliseconds, beforeLastClick] (std::function<void()> click)
    {
        session.then (delayMilliseconds, [beforeLastClick, click = std::move (click)]
        {
            if (beforeLastClick)
                beforeLastClick();

            click();
        });
    };

    auto clickAt = [&session, lastClick] (float x, float y)
    {
        lastClick ([&session, x, y] { session.click (x, y); });
    };

    switch (what)
    {
        case LeftOpen::unitMenu:
            clickAt (Targets::firstUnitSelectorX, Targets::firstUnitSelectorY);
            return;

        case LeftOpen::zoomMenu:
            lastClick ([&session] { session.clickZoomButton(); });
            return;

        case LeftOpen::loadDialog:
        case LeftOpen::exportDialog:
        case LeftOpen::saveAsForm:
        case LeftOpen::deleteQuestion:
            break;
    }

    session.then (delayMilliseconds, [&session] { session.clickPresetName(); });

    switch (what)
    {
        case LeftOpen::loadDialog:      clickAt (Targets::loadX, Targets::actionBarY); break;
        case LeftOpen::exportDialog:    clickAt (Targets::exportX, Targets::actionBarY); break;
        case LeftOpen::saveAsForm:      clickAt (Targets::saveAsX, Targets::actionBarY); break;
        case LeftOpen::deleteQuestion:  clickAt (Targets::firstRowDeleteX, Targets::firstRowDeleteY); break;
        case LeftOpen::unitMenu:
        case LeftOpen::zoomMenu:        break;
    }
}

void idleAfterClosing (PluginHost& host, int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);

    while (Clock::now() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        host.dispatch (effEditIdle, 0, 0, nullptr, 0.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

juce::StringArray titlesOfShownTopLevelWindows()
{
    juce::StringArray titles;
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return titles;

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;

            // JUCE writes the title as UTF-8 text, which XFetchName does not hand out.
            XTextProperty name {};
            juce::String title;

            if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
            {
                title = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
                XFree (name.value);
            }

            titles.add (title);
        }

        if (children != nullptr)
            XFree (children);
    }

    XCloseDisplay (display);
    return titles;
}

} // namespace pivrel::hosting
