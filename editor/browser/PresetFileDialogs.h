#pragma once

#include "editor/browser/FileDialogProgram.h"
#include "editor/browser/PresetFileDialogWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The file dialogs of the preset browser's import and export, opened without blocking: the
    choice comes back later through a callback on the message thread.

    An implementation calls the callback at most once per request, with the chosen file or with
    juce::File() when the user cancelled; or with juce::File() and a failure, when the dialog could
    not ask: why, in a few words for the user that name what failed ("zenity ended by signal 9").
    Destroying the dialogs object closes a dialog that is still open without calling its callback.
    Opening a new dialog closes one still open. Tests replace the native dialogs with a fake. */
class PresetFileDialogs
{
public:
    /** chosen: the file, or juce::File(); failure: empty, unless the dialog failed. */
    using Callback = std::function<void (const juce::File& chosen, const juce::String& failure)>;

    virtual ~PresetFileDialogs() = default;

    /** Asks for one existing file matching the wildcard pattern ("*.pivrelpreset"), starting in the
        folder startIn. */
    virtual void chooseFileToOpen (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                                   Callback callback) = 0;

    /** Asks for a file name to save to, starting in the folder startIn with proposedName (a file
        name with its extension; none when empty) offered, warning before an existing file is
        replaced. */
    virtual void chooseFileToSave (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                                   const juce::String& proposedName, Callback callback) = 0;
};

/** The operating system's file dialogs through a dialog program such as zenity, run as a child
    process (FileDialogProgram), or the browser's own PresetFileDialogWindow where the system has
    none, kept above the window the dialogs belong to: the host's top-level window that holds the
    owner, as it is when the dialog opens (the program is given it as its parent window; a program
    that fails before showing its dialog is asked once more without it). Neither is modal; either
    goes with this object. A program that fails is the answer's failure; the own dialog never fails. */
class NativePresetFileDialogs : public PresetFileDialogs
{
public:
    /** owner: the window the dialogs belong to (the plug-in window), which must outlive this
        object; may be null. */
    explicit NativePresetFileDialogs (juce::Component* owner = nullptr);
    ~NativePresetFileDialogs() override;

    void chooseFileToOpen (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                           Callback callback) override;
    void chooseFileToSave (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                           const juce::String& proposedName, Callback callback) override;

private:
    void launch (const juce::String& title, const juce::String& pattern, bool saving, const juce::File& startIn,
                 const juce::String& proposedName, Callback callback);

    juce::Component* owner;
    std::unique_ptr<FileDialogProgram> program;
    std::unique_ptr<PresetFileDialogWindow> ownWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativePresetFileDialogs)
};
