#pragma once

/** Leaves a host that remembers the last window reparented into its editor window remembering one
    that outlives the editor.

    Some hosts keep the id of the last window that was reparented into the window they hand a
    plug-in's editor, and move that window whenever a child of their editor window changes size
    (Ardour's Linux VST support does, also across a close: it remembers the id for the plug-in, not
    for the window, and opens each editor in a fresh window of its own). The framework reparents the
    editor's own window into the host's, so the host remembers a window that dies with the editor.
    When the next editor's window first takes its size, which happens before its reparent is
    heard, the host moves the dead window: an X error on the host's connection, which the host's
    error handler may turn into the end of the host, or which a trap on another of its threads may
    take for its own, leaving the new editor window unembedded and blank.

    This passes a stand-in window through the given window's parent once: a window of the plug-in's
    own (input-only, 1 x 1, never mapped, at the root) is reparented into that parent and straight
    back to the root, so that the last window reparented into the host's window is the stand-in. The
    stand-in lives while the plug-in's library is loaded, longer than the host keeps any instance's
    record, so whatever the host later moves is alive and out of sight. Nothing is done when the
    window's parent is the root (a top-level editor has no host window), or when the window is gone.

    Works on a connection of its own whose errors come back as values (the host may destroy its
    window at any time, on a thread of its own); without libxcb or an X server it does nothing.
    Message thread only.
*/
void passStandInThroughParentOf (unsigned long window);
