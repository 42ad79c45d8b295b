#include "editor/browser/PresetFileDialogs.h"

#include "platform/TransientWindow.h"

namespace
{
    /** The host's top-level window that holds the owner, an X window id; 0 when the owner has no
        window. Asked while the owner's peer lives, so that the id names the window it holds. */
    unsigned long hostWindowHolding (juce::Component* owner)
    {
        if (auto* peer = owner != nullptr ? owner->getPeer() : nullptr)
            return topLevelWindowHolding ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());

        return 0;
    }
}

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
        // Kept above the host's window, as the own dialog is; a program that does not know how
        // (it ends on the option before showing anything) is asked again without it.
        const auto parentWindow = hostWindowHolding (owner);
        const auto commandAbove = [&] (unsigned long window)
        {
            return FileDialogProgram::commandFor (dialogProgram, title, pattern, saving, startIn, proposedName, window);
        };

        program = std::make_unique<FileDialogProgram> (commandAbove (parentWindow), std::move (callback),
                                                       parentWindow != 0 ? commandAbove (0) : juce::StringArray());
        return;
    }

    ownWindow = std::make_unique<PresetFileDialogWindow> (title, pattern, saving, startIn, proposedName,
                                                          [answer = std::move (callback)] (const juce::File& chosen)
                                                          {
                                                              answer (chosen, {});
                                                          },
                                                          owner);
}
