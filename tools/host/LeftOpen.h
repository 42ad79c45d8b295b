#pragma once

#include "tools/host/EditorSession.h"

#include <functional>
#include <optional>

namespace pivrel::hosting
{

/** What a user can leave open in the plug-in's window when the host closes it: one of the preset
    browser's file dialogs or overlays, or one of the window's menus. */
enum class LeftOpen
{
    loadDialog,     ///< the browser's "Load..." (import) file dialog
    exportDialog,   ///< the browser's "Export..." file dialog
    saveAsForm,     ///< the browser's save-as form
    deleteQuestion, ///< the browser's "Delete preset?" question, for the first preset it lists
    unitMenu,       ///< the unit selector menu of the first slot of the Pre rack row
    zoomMenu        ///< the window's zoom menu
};

/** The names the stand-in's command line gives them, in the order of LeftOpen: "load-dialog",
    "export-dialog", "save-as", "delete", "unit-menu" and "zoom-menu". */
juce::StringArray namesOfLeftOpen();

/** The one of that name, if any. */
std::optional<LeftOpen> leftOpenNamed (const juce::String& name);

/** Queues on the session the clicks that open it, each after the given delay: the preset name
    first for what lies in the browser. The window must show the large layout at 100 % zoom, and
    the delete question needs a preset in the root user folder, the folder the browser lists while
    the current preset is no library preset. beforeLastClick, when given, runs just before the click
    that opens it (after the browser opened), in the same step. */
void queueOpening (EditorSession& session, LeftOpen what, int delayMilliseconds,
                   std::function<void()> beforeLastClick = {});

/** What a host does for a while after it closed the plug-in's window: it turns its own message
    loop and keeps calling the plug-in's idle (effEditIdle) every 20 ms, as hosts that drive their
    plug-ins from one idle timer do. On the calling thread, the host's message thread. */
void idleAfterClosing (PluginHost& host, int milliseconds);

/** The titles of the top-level windows the X server shows now, as a user would see them listed;
    a window without a title gives an empty text. Without a window manager the top-level windows
    are the root window's children. */
juce::StringArray titlesOfShownTopLevelWindows();

} // namespace pivrel::hosting
