#include "editor/browser/PresetManagerController.h"

#include "presets/PresetFileHeader.h"
#include "presets/PresetFileWriter.h"
#include "processor/PresetFileReader.h"


namespace
{
    juce::String presetPattern()
    {
        return juce::String ("*.") + PresetLibrary::extension;
    }
}

PresetManagerController::PresetManagerController (PresetDataProvider* p, PresetLibrary* lib,
                                                  const PMRevealButtonStyle& style,
                                                  std::unique_ptr<PresetFileDialogs> d)
    : provider (p),
      library (lib),
      view (lib, p != nullptr ? p->getViewParent() : nullptr, this, style),
      dialogs (d != nullptr ? std::move (d) : std::make_unique<NativePresetFileDialogs>())
{
}

PresetManagerController::~PresetManagerController()
{
    // Closes a dialog that is still open before anything it could report to goes.
    dialogs.reset();
}

//==================================================================================================
bool PresetManagerController::loadPreset (int folderIndex, int presetIndex)
{
    const auto bytes = library->loadPresetData (folderIndex, presetIndex);

    if (bytes == nullptr)
        return false;

    const auto payload = library->findPresetPayload (bytes->getData(), bytes->getSize());

    if (! payload || provider == nullptr)
        return false;

    provider->setState (static_cast<const char*> (bytes->getData()) + payload->offset, (int) payload->size);

    juce::String folderName, presetName;

    if (const auto folder = library->getFolder (folderIndex))
    {
        folderName = folder->name;

        if (juce::isPositiveAndBelow (presetIndex, folder->presets.size()))
            presetName = folder->presets.getReference (presetIndex).name;
    }

    provider->presetLoaded (PresetLibrary::nameHash (folderName), PresetLibrary::nameHash (presetName));
    return true;
}

std::unique_ptr<juce::MemoryBlock> PresetManagerController::getState()
{
    return provider != nullptr ? provider->getState() : nullptr;
}

//==================================================================================================
void PresetManagerController::importPreset()
{
    dialogs->chooseFileToOpen ("Import Preset", presetPattern(),
                               [weak = juce::WeakReference<PresetManagerController> (this)] (const juce::File& file)
                               {
                                   if (auto* controller = weak.get())
                                       controller->importChosen (file);
                               });
}

void PresetManagerController::importChosen (const juce::File& file)
{
    if (file == juce::File())
        return;

    if (const auto bytes = PresetFileReader::readWholeFile (file))
        if (const auto payload = unwrapPresetData (*library, bytes->getData(), (int) bytes->getSize()))
            applyImported (*payload, PresetLibrary::displayNameFromFileName (file.getFileName(), true));

    view.close();
}

void PresetManagerController::applyImported (const juce::MemoryBlock& payload, const juce::String& name)
{
    if (provider != nullptr)
        provider->setState (payload.getData(), (int) payload.getSize());

    library->detachCurrentPreset (name);
    view.refreshCurrentPreset();
}

void PresetManagerController::exportPreset()
{
    auto state = getState();

    if (state == nullptr)
        return;

    // The live state at the click, whatever the dialog takes.
    PresetFileHeader::addTo (*state, PresetFormat::headerVersion);
    std::shared_ptr<const juce::MemoryBlock> headered (std::move (state));

    dialogs->chooseFileToSave ("Export Preset", presetPattern(),
                               [weak = juce::WeakReference<PresetManagerController> (this), headered] (const juce::File& file)
                               {
                                   if (auto* controller = weak.get())
                                       controller->exportChosen (file, *headered);
                               });
}

void PresetManagerController::exportChosen (const juce::File& file, const juce::MemoryBlock& headeredState)
{
    if (file == juce::File() || file.isDirectory())
        return;

    replaceFileAtomically (file, headeredState);
}

//==================================================================================================
void PresetManagerController::deletePreset (int folderIndex, int presetIndex)
{
    const auto folder = library->getFolder (folderIndex);

    if (! folder || ! folder->isUser || ! juce::isPositiveAndBelow (presetIndex, folder->presets.size()))
        return;

    const auto path = folder->presets.getReference (presetIndex).filePath;

    // Only presets lying directly in the root user folder are ever deleted.
    if (! library->isInUserRootFolder (path))
        return;

    library->detachCurrentPresetIfAt (folderIndex, presetIndex);

    const juce::File file (path);

    if (! file.existsAsFile() || ! file.deleteFile())
        return;

    library->rescanFolder (folderIndex, false);
    view.showFolder (folderIndex);
}

//==================================================================================================
void PresetManagerController::presetsChanged (PresetChangeObserver*, const char* message)
{
    const juce::String text (juce::CharPointer_UTF8 (message != nullptr ? message : ""));

    if (text == "p")
    {
        const auto current = library->getCurrentPreset();
        juce::String folderName;

        if (const auto folder = current.isLibraryEntry ? library->getFolder (current.folderIndex) : std::nullopt)
            folderName = folder->name;

        library->rescan();
        library->selectPresetByName (folderName, current.name);
        view.rebuildFolders();

        view.presetScroller.setList (&view.presetList);
        view.folderScroller.setList (&view.folderList);

        for (auto* scroller : { &view.presetScroller, &view.folderScroller })
        {
            scroller->updateListSize();
            scroller->setViewPosition (0, 0);
        }

        view.folderList.resized();
        view.presetList.resized();
        view.setCurrentPresetInfo (library->getCurrentPreset());
        return;
    }

    if (text == "r")
    {
        const int last = library->getNumFolders() - 1;
        library->rescanFolder (last, false);
        view.showFolder (last);
        return;
    }

    juce::MemoryOutputStream decoded;

    if (! juce::Base64::convertFromBase64 (decoded, text))
        return;

    if (const auto payload = unwrapPresetData (*library, decoded.getData(), (int) decoded.getDataSize()))
        applyImported (*payload, PresetLibrary::displayNameFromFileName ("** Imported **", true));
}

void PresetManagerController::refreshView()
{
    view.showFolder (library->getCurrentPreset().folderIndex);
}
