#include "editor/browser/PresetFileDialogs.h"

NativePresetFileDialogs::NativePresetFileDialogs (juce::Component* ownerWindow)
    : owner (ownerWindow)
{
}

NativePresetFileDialogs::~NativePresetFileDialogs()
{
    program.reset();
    ownWindow.reset();
}

void NativePresetFileDialogs::chooseFileToOpen (const juce::String& title, const juce::String& pattern,
                                                const juce::File& startIn, Callback callback)
{
    launch (title, pattern, false, startIn, {}, std::move (callback));
}

void NativePresetFileDialogs::chooseFileToSave (const juce::String& title, const juce::String& pattern,
                                                const juce::File& startIn, const juce::String& proposedName,
                                                Callback callback)
{
    launch (title, pattern, true, startIn, proposedName, std::move (callback));
}

void NativePresetFileDialogs::launch (const juce::String& title, const juce::String& pattern, bool saving,
                                      const juce::File& startIn, const juce::String& proposedName, Callback callback)
{
    // Replacing a program or a window closes a dialog that is still open; its callback is then
    // never called.
    program.reset();
    ownWindow.reset();

    if (const auto dialogProgram = FileDialogProgram::find(); dialogProgram != juce::File())
    {
        program = std::make_unique<FileDialogProgram> (FileDialogProgram::commandFor (dialogProgram, title, pattern, saving, startIn, proposedName),
                                                       std::move (callback));
        return;
    }

    ownWindow = std::make_unique<PresetFileDialogWindow> (title, pattern, saving, startIn, proposedName, std::move (callback), owner);
}
