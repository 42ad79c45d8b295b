#include "platform/WindowManagerAtoms.h"

#include "platform/UsesX11.h"

#include <cstdlib>

namespace
{
    /** The atoms JUCE's X11 windowing asks for with "only if it exists" and then uses without
        checking (the others it checks for None). */
    constexpr const char* atomNames[] {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
        "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO"
    };

    using OpenDisplay  = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    using InternAtom   = unsigned long (*) (void*, const char*, int);
    using Flush        = int (*) (void*);
}

WindowManagerAtoms::WindowManagerAtoms()
{
   #if PIVREL_USES_X11
    library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        return;

    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto internAtom  = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
    auto flush       = reinterpret_cast<Flush> (dlsym (library, "XFlush"));

    if (openDisplay == nullptr || internAtom == nullptr || flush == nullptr)
        return;

    // The same display JUCE opens.
    const char* name = std::getenv ("DISPLAY");
    connection = openDisplay (name != nullptr && *name != 0 ? name : ":0.0");

    if (connection == nullptr)
        return;

    for (auto* atom : atomNames)
        internAtom (connection, atom, 0);

    flush (connection);
   #endif
}

WindowManagerAtoms::~WindowManagerAtoms()
{
   #if PIVREL_USES_X11
    if (connection != nullptr)
        if (auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay")))
            closeDisplay (connection);

    if (library != nullptr)
        dlclose (library);
   #endif
}
