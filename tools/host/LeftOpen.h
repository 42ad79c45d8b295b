#pragma once

#include "tools/host/EditorSession.h"

#include <functional>
#include <optional>

namespace pivrel::hosting
{

/** What a user can leave open in the plug-in's window when the host closes it: one of the preset
    browser's file dialogs (just opened, or with one of its parts in use) or overlays, or one of
    the window's menus. */
enum class LeftOpen
{
    loadDialog,                 ///< the browser's "Load..." (import) file dialog
    exportDialog,               ///< the browser's "Export..." file dialog
    saveAsForm,                 ///< the browser's save-as form
    deleteQuestion,             ///< the browser's "Delete preset?" question, for the first preset it lists
    unitMenu,                   ///< the unit selector menu of the first slot of the Pre rack row
    zoomMenu,                   ///< the window's zoom menu
    loadDialogFolderEdited,     ///< the load dialog's folder box turned into a text field by a click
    exportDialogFolderEdited,   ///< the same in the export dialog
    loadDialogNameTyped,        ///< the load dialog's file name box clicked and typed into
    exportDialogNameTyped,      ///< the same in the export dialog
    loadDialogRowSelected,      ///< the first row of the load dialog's list clicked
    exportDialogRowSelected,    ///< the same in the export dialog
    exportReplaceQuestion       ///< the export dialog asking whether to replace the file of its first row
};

/** The names the stand-in's command line gives them, in the order of LeftOpen: "load-dialog",
    "export-dialog", "save-as", "delete", "unit-menu", "zoom-menu", "load-dialog-folder-edited",
    "export-dialog-folder-edited", "load-dialog-name-typed", "export-dialog-name-typed",
    "load-dialog-row-selected", "export-dialog-row-selected" and "export-replace-question". */
juce::StringArray namesOfLeftOpen();

/** The title of the file dialog window it lies in; empty for what lies in the plug-in's window. */
juce::String dialogTitleOf (LeftOpen what);

/** The part of its file dialog window that changes when it is in use, in the window's own pixels;
    empty for a dialog just opened and for what lies in the plug-in's window. */
juce::Rectangle<int> dialogPartOf (LeftOpen what);

/** The one of that name, if any. */
std::optional<LeftOpen> leftOpenNamed (const juce::String& name);

/** Queues on the session the clicks (and keys) that open it, each after the given delay: the
    preset name first for what lies in the browser, then the button that opens a file dialog and
    the use of its part. The window must show the large layout at 100 % zoom. The delete question
    needs a preset in the root user folder, the folder the browser lists while the current preset
    is no library preset; a dialog's selected row and the replace question need a preset file in
    the folder the dialogs start in (the home folder, in a process that chose no file yet).
    beforeLastClick, when given, runs just before the last click or keys, in the same step. */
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
