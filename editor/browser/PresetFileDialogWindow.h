#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset browser's own file dialog, used where the system has no file dialog program: a
    top-level window with a file browser, a confirm button ("Open" or "Save") and "Cancel".

    It is never modal, and nothing in it stays modal: the framework's folder box, whose label goes
    modal while its text field shows, is let out of that state within the same pass of the event
    loop. A component that is modal when the host closes the plug-in's window makes JUCE's VST 2
    wrapper keep the editor past the host's close call, and the editor's window, whose host window
    is gone by then, is destroyed later from a call that lets JUCE's own message thread run into
    it (the host's close of the plug-in, which then ends in a crash). Without a modal component the
    editor, and this window with it, goes inside the host's close call.

    It answers through the callback at most once: with the chosen file, or with juce::File() for
    Cancel or its close button; it hides itself as it answers. Destroying it closes it without an
    answer. In save mode a file name that exists is replaced only after the window asks about it
    in its own text line and the confirm button, then "Replace", is pressed again. A chosen folder
    is opened, not answered. Message thread only.

    It behaves as a dialog of the window it belongs to: it is a transient of that window's
    top-level window (a window manager keeps it above it), it opens with the keyboard focus on the
    file name box in save mode (holding the proposed name, all of it selected) and on the list in
    open mode, and Return confirms and Escape cancels wherever the focus is in it, but where a part
    takes the key for itself: a focused button takes Return as its own click, a folder row of the
    list opens on Return, and the folder box, while its text field shows, takes Return as going to
    the typed folder and Escape as dropping it.
*/
class PresetFileDialogWindow : public juce::DocumentWindow
{
public:
    using Callback = std::function<void (const juce::File& chosen)>;

    /** Opens the window on the desktop, in front, listing startFolder's files that match the
        wildcard pattern; in save mode proposedName (none when empty) stands in the file name box.
        owner: the window it belongs to, or null; only looked at here. */
    PresetFileDialogWindow (const juce::String& title, const juce::String& pattern, bool saving,
                            const juce::File& startFolder, const juce::String& proposedName, Callback callback,
                            juce::Component* owner = nullptr);
    ~PresetFileDialogWindow() override;

    /** The file browser: the list, the folder box and the file name field. */
    juce::FileBrowserComponent& getBrowser() noexcept;

    /** What the confirm button does: answers the file in the name field or the list when it can
        be opened (or saved to, once confirmed), opens a chosen folder, else does nothing. */
    void confirm();

    /** What Cancel and the close button do: answers juce::File(). */
    void cancel();

    /** The line that asks before an existing file is replaced; empty while nothing is asked. */
    juce::String getQuestion() const;

    void closeButtonPressed() override;

    /** Marks each new native window as a transient of the owner's top-level window. */
    using juce::DocumentWindow::addToDesktop;
    void addToDesktop (int windowStyleFlags, void* nativeWindowToAttachTo = nullptr) override;

private:
    class Content;

    void answer (const juce::File& chosen);
    void markAsTransientOfOwner();

    Callback callback;
    Content* content = nullptr;
    juce::uint64 ownerWindow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetFileDialogWindow)
};
