#pragma once

#include "editor/browser/PresetChangeObserver.h"
#include "editor/browser/PresetFileDialogs.h"
#include "editor/browser/PresetManagerView.h"

#include <memory>

/** The preset browser's owner and its only link to the rest of the plug-in: it owns the browser
    view and answers its requests (load a library preset, capture the state, import, export and
    delete), reaching the plug-in's state only through its PresetDataProvider and the preset model
    only through the PresetLibrary.

    Import and export use file dialogs that do not block, kept above the plug-in window; their
    answers are ignored once the controller is gone. Both dialogs start in the folder of the last
    file chosen in this process, or in the home folder; export proposes the current preset's name
    there, with the preset extension. Import reads only a regular file of at most 64 KiB and closes the browser
    once it applied one; a refused file leaves the browser open and says why. Export captures the
    state at the click, adds the preset extension to a name without it and writes the file with
    its header through a temporary file renamed over the chosen one, so a failed write keeps an
    existing file. A failed import, export or delete is told in the browser's message line, and
    leaves the current preset as it was; so is a file dialog that failed, in its own words ("Could
    not import: zenity failed (exit status 255)"). Message thread only.
*/
class PresetManagerController : public PresetManagerView::Delegate,
                                public PresetChangeObserver::Delegate
{
public:
    /** How the browser reads and applies the plug-in's state and finds the window it opens in. The
        plug-in window implements it. */
    class PresetDataProvider
    {
    public:
        virtual ~PresetDataProvider() = default;
        /** The plug-in's state in preset form (the 424-byte payload), or null. */
        virtual std::unique_ptr<juce::MemoryBlock> getState() = 0;
        /** Applies preset-form state bytes that the user chose in the browser to the plug-in,
            which tells the host as of a user's edit. The browser makes the preset current (or
            names it) around this call, before the message loop turns again. */
        virtual void setState (const void* data, int size) = 0;
        /** The plug-in window. */
        virtual juce::Component* getComponent() = 0;
        /** The component that the open browser and its dim plate are added to. */
        virtual juce::Component* getViewParent() = 0;
        /** Told after a library preset was applied, with the name hashes of its folder and itself. */
        virtual void presetLoaded (int folderNameHash, int presetNameHash) = 0;
    };

    /** dialogs: the file dialogs to use; null gives the native ones, which belong to the provider's
        window. */
    PresetManagerController (PresetDataProvider* provider, PresetLibrary* library, const PMRevealButtonStyle& style,
                             std::unique_ptr<PresetFileDialogs> dialogs = nullptr);
    ~PresetManagerController() override;

    // PresetManagerView::Delegate
    bool loadPreset (int folderIndex, int presetIndex) override;
    std::unique_ptr<juce::MemoryBlock> getState() override;
    void importPreset() override;
    void exportPreset() override;
    void deletePreset (int folderIndex, int presetIndex) override;

    // PresetChangeObserver::Delegate: "p" rescans everything, "r" the root user folder, anything
    // else is taken as the Base64 text of preset bytes to apply.
    void presetsChanged (PresetChangeObserver* sender, const char* message) override;

    /** Lists the current preset's folder again; the window calls it after every state change. */
    void refreshView();

    /** Applies an import chosen in the dialog (or nothing for juce::File()). A dialog that failed
        (dialogFailure, in words) is told in the message line instead. */
    void importChosen (const juce::File& file, const juce::String& dialogFailure = {});

    /** Writes an export chosen in the dialog (or nothing for juce::File()), as file plus the preset
        extension when it lacks one. A dialog that failed (dialogFailure, in words) is told in the
        message line instead. */
    void exportChosen (const juce::File& file, const juce::MemoryBlock& headeredState, const juce::String& dialogFailure = {});

    PresetDataProvider* provider;
    PresetLibrary* library;
    PresetManagerView view;

private:
    void applyImported (const juce::MemoryBlock& payload, const juce::String& name);

    std::unique_ptr<PresetFileDialogs> dialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetManagerController)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerController)
};
