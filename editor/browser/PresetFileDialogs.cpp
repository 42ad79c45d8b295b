#include "editor/browser/PresetFileDialogs.h"

NativePresetFileDialogs::NativePresetFileDialogs() = default;

NativePresetFileDialogs::~NativePresetFileDialogs()
{
    chooser.reset();
    ownWindow.reset();
}

void NativePresetFileDialogs::chooseFileToOpen (const juce::String& title, const juce::String& pattern,
                                                const juce::File& startIn, Callback callback)
{
    launch (title, pattern, startIn, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
            std::move (callback));
}

void NativePresetFileDialogs::chooseFileToSave (const juce::String& title, const juce::String& pattern,
                                                const juce::File& startIn, Callback callback)
{
    launch (title, pattern, startIn,
            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                | juce::FileBrowserComponent::warnAboutOverwriting,
            std::move (callback));
}

void NativePresetFileDialogs::launch (const juce::String& title, const juce::String& pattern, const juce::File& startIn,
                                      int flags, Callback callback)
{
    // Replacing a chooser or a window closes a dialog that is still open; its callback is then
    // never called.
    chooser.reset();
    ownWindow.reset();

    // Without a dialog program JUCE would open its own dialog modally, which the host's close
    // call must never meet (see PresetFileDialogWindow).
    if (! juce::FileChooser::isPlatformDialogAvailable())
    {
        const auto saving = (flags & juce::FileBrowserComponent::saveMode) != 0;
        ownWindow = std::make_unique<PresetFileDialogWindow> (title, pattern, saving, startIn, std::move (callback));
        return;
    }

    chooser = std::make_unique<juce::FileChooser> (title, startIn, pattern, true, false, nullptr);

    chooser->launchAsync (flags, [callback = std::move (callback)] (const juce::FileChooser& fc)
    {
        if (callback)
            callback (fc.getResult());
    });
}
