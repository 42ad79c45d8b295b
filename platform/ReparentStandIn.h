#pragma once

/** Leaves a host that remembers the last window reparented into its editor window remembering one
    that outlives the editor.

    Some hosts keep the id of the last window that was reparented into the window they hand a
    plug-in's editor, and move that window whenever a child of their editor window changes size
    (Ardour's Linux VST support does, also across a close: it remembers the id for the plug-in, not
    for the window, and opens each editor in a fresh window of its own). Such a host also moves,
    sizes, raises and maps the window it remembers whenever its own window is shown or configured.
    The framework reparents the editor's own window into the host's, so the host remembers a window
    that dies with the editor; at the next open, before it hears of the new window, it acts on the
    dead one: X errors on the host's connections, which the host's error handler may turn into the
    end of the host, or which a trap on another of its threads may take for its own, leaving the new
    editor window unembedded and blank.

    This passes a stand-in window through the given window's parent once: a window of the plug-in's
    own (input-only, 1 x 1) is reparented into that parent and straight back into a holder window of
    its own that is never mapped, so that the last window reparented into the host's window is the
    stand-in. Whatever the host later does to it (a move, a new size, a map) shows nothing and takes
    no input, since its holder is unmapped. Both live while the plug-in's library is loaded, longer
    than the host keeps any instance's record. The editor's own window needs nothing of the host's
    care: the framework sizes and maps it itself. Nothing is done when the window's parent is the
    root (a top-level editor has no host window), or when the window is gone.

    Works on a connection of its own whose errors come back as values (the host may destroy its
    window at any time, on a thread of its own); without libxcb or an X server it does nothing.
    Message thread only.
*/
void passStandInThroughParentOf (unsigned long window);
