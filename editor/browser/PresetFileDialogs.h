#pragma once

#include "editor/browser/PresetFileDialogWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The file dialogs of the preset browser's import and export, opened without blocking: the
    choice comes back later through a callback on the message thread.

    An implementation calls the callback at most once per request, with the chosen file or with
    juce::File() when the user cancelled. Destroying the dialogs object closes a dialog that is
    still open without calling its callback. Opening a new dialog closes one still open. Tests
    replace the native dialogs with a fake. */
class PresetFileDialogs
{
public:
    using Callback = std::function<void (const juce::File& chosen)>;

    virtual ~PresetFileDialogs() = default;

    /** Asks for one existing file matching the wildcard pattern ("*.pivrelpreset"), starting in the
        folder startIn. */
    virtual void chooseFileToOpen (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                                   Callback callback) = 0;

    /** Asks for a file name to save to, starting in the folder startIn, warning before an existing
        file is replaced. */
    virtual void chooseFileToSave (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                                   Callback callback) = 0;
};

/** The operating system's file dialogs through juce::FileChooser::launchAsync (a dialog program
    such as zenity, run as a child process), or the browser's own PresetFileDialogWindow where the
    system has none. Neither is modal; either goes with this object. */
class NativePresetFileDialogs : public PresetFileDialogs
{
public:
    NativePresetFileDialogs();
    ~NativePresetFileDialogs() override;

    void chooseFileToOpen (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                           Callback callback) override;
    void chooseFileToSave (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                           Callback callback) override;

private:
    void launch (const juce::String& title, const juce::String& pattern, const juce::File& startIn, int flags,
                 Callback callback);

    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<PresetFileDialogWindow> ownWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativePresetFileDialogs)
};
