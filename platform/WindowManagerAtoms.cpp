#include "platform/WindowManagerAtoms.h"

#include "platform/OwnXConnection.h"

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
}

WindowManagerAtoms::WindowManagerAtoms()
{
   #if PIVREL_USES_X11
    auto own = std::make_unique<OwnXConnection>();

    if (! own->isOpen())
        return;

    own->internAtoms (atomNames, std::size (atomNames));
    connection = std::move (own);
   #endif
}

WindowManagerAtoms::~WindowManagerAtoms() = default;
