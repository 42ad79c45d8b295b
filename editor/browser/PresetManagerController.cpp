/*
 * Connects the preset browser view to the plug-in's state and the preset library. Loading a
 * library preset hands the payload to the provider and reports the name hashes. Import and export
 * go through the non-blocking file dialogs and come back through callbacks guarded by a weak
 * reference. Delete removes a file lying directly in the root user folder. presetsChanged reacts
 * to observer messages by rescanning or by applying decoded preset bytes. The library and provider
 * are not owned; the view and the dialogs are, and the dialogs go first.
 */
#include "editor/browser/PresetManagerController.h"

#include "presets/PresetFileHeader.h"
#include "presets/PresetFileWriter.h"
#include "processor/PresetFileReader.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::String presetPattern()
    {
        return juce::String ("*.") + PresetLibrary::extension;
    }

    /** The folder of the last file chosen for an import or export in this process. Message thread. */
    juce::File& lastDialogFolder()
    {
        // A function-local static, so it is shared by every controller in the process: a second
        // editor starts its dialogs where the first left off.
        static juce::File folder;
        return folder;
    }

    /** Where the file dialogs start: the last folder used while it still exists, else the home
        folder (never the process's working folder, which for a plug-in is the host's). */
    juce::File dialogStartFolder()
    {
        const auto& last = lastDialogFolder();
        return last.isDirectory() ? last : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    /** Why import refuses a file, in words for the user; empty when it holds a preset (or was
        replaced by one since it was refused). */
    juce::String whyNotImportable (const PresetLibrary& library, const juce::File& file)
    {
        struct stat info {};

        // stat follows symbolic links, so a link is judged by its target. ENOENT means the file
        // went after the dialog chose it; any other error is described from its folder.
        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return errno == ENOENT ? "the file is gone" : describeFileFailure (file.getParentDirectory(), errno);

        if (S_ISDIR (info.st_mode))
            return "it is a folder";

        if (! S_ISREG (info.st_mode))
            return "it is not a regular file";

        if (info.st_size == 0)
            return "it is empty";

        // Checked before reading, so an oversized file is refused without being read.
        if ((unsigned long long) info.st_size > PresetFileReader::maximumFileSize)
            return "it is too large to be a preset";

        const auto bytes = PresetFileReader::readWholeFile (file);

        if (bytes == nullptr)
            return "it cannot be read";

        // The file may have been replaced by a valid preset since import refused it. Then no
        // reason is given, and the caller falls back to its own wording.
        if (library.findPresetPayload (bytes->getData(), bytes->getSize()))
            return {};

        const auto size = bytes->getSize();

        if (PresetFormat::startsWithMagic (bytes->getData(), size))
        {
            const auto* data = static_cast<const juce::uint8*> (bytes->getData());

            // A file with the magic is truncated when it is shorter than the header, or when its
            // total size field claims more bytes than it holds, e.g. a field of 900 in a 600-byte
            // file.
            if (size < PresetFormat::headerSize
                || (size_t) juce::ByteOrder::littleEndianInt (data + PresetFormat::totalSizeOffset) > size)
                return "it is truncated";

            // The magic and the size are plausible, yet the library found no payload in it.
            return "it is damaged";
        }

        return "it is not a Pivrel preset";
    }

    bool hasPresetExtension (const juce::File& file)
    {
        return file.getFileExtension().equalsIgnoreCase (juce::String (".") + PresetLibrary::extension);
    }

    /** The file name export proposes: the preset's name with the preset extension, when the name
        makes a safe file name (as the browser's save does); none otherwise. */
    juce::String proposedFileName (const juce::String& presetName)
    {
        // A safe name "Warm Pad" becomes "Warm Pad" + "." + the preset extension; an unsafe one
        // proposes nothing, so the dialog starts with an empty name box.
        return isSafePresetName (presetName) ? presetName + "." + PresetLibrary::extension : juce::String();
    }
}

// The view gets the provider's parent component when there is a provider. Without injected
// dialogs, native ones are made with the provider's component as their owner window, or null
// without a provider.
PresetManagerController::PresetManagerController (PresetDataProvider* p, PresetLibrary* lib,
                                                  const PMRevealButtonStyle& style,
                                                  std::unique_ptr<PresetFileDialogs> d)
    : provider (p),
      library (lib),
      view (lib, p != nullptr ? p->getViewParent() : nullptr, this, style),
      dialogs (d != nullptr ? std::move (d) : std::make_unique<NativePresetFileDialogs> (p != nullptr ? p->getComponent() : nullptr))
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

    // Only the payload slice inside the file bytes goes to setState, not the header around it.
    const auto payload = library->findPresetPayload (bytes->getData(), bytes->getSize());

    if (! payload || provider == nullptr)
        return false;

    provider->setState (static_cast<const char*> (bytes->getData()) + payload->offset, (int) payload->size);

    juce::String folderName, presetName;

    if (const auto folder = library->getFolder (folderIndex))
    {
        folderName = folder->name;

        // Names are looked up after the state is applied. An unknown folder or out-of-range preset
        // leaves the names empty, and the hashes of the empty names are still reported.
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
    // The weak reference makes a dialog that answers after this controller is gone do nothing.
    dialogs->chooseFileToOpen ("Import Preset", presetPattern(), dialogStartFolder(),
                               [weak = juce::WeakReference<PresetManagerController> (this)] (const juce::File& file,
                                                                                             const juce::String& failure)
                               {
                                   if (auto* controller = weak.get())
                                       controller->importChosen (file, failure);
                               });
}

void PresetManagerController::importChosen (const juce::File& file, const juce::String& dialogFailure)
{
    // A dialog failure means no file was chosen, so it is shown as a plain message rather than as
    // a file failure.
    if (dialogFailure.isNotEmpty())
    {
        view.showMessage ("Could not import: " + dialogFailure);
        return;
    }

    // An empty file is Cancel, and nothing is shown.
    if (file == juce::File())
        return;

    // Remembered even when the import below fails, so the next dialog opens in the same folder.
    lastDialogFolder() = file.getParentDirectory();

    const auto bytes = PresetFileReader::readWholeFile (file);
    const auto payload = bytes != nullptr ? unwrapPresetData (*library, bytes->getData(), (int) bytes->getSize()) : nullptr;

    if (payload == nullptr)
    {
        // Only a refused file is looked at again, to tell the user why.
        const auto why = whyNotImportable (*library, file);
        view.showFailure ("Could not import", file.getFileName(), why.isNotEmpty() ? why : juce::String ("it is not a Pivrel preset"));
        return;
    }

    // The display name comes from the file name. After the state is applied, the library is reread
    // and the browser closes.
    applyImported (*payload, PresetLibrary::displayNameFromFileName (file.getFileName(), true));
    view.rereadLibrary();
    view.close();
}

void PresetManagerController::applyImported (const juce::MemoryBlock& payload, const juce::String& name)
{
    if (provider != nullptr)
        provider->setState (payload.getData(), (int) payload.getSize());

    // The state is set first; then the library's current preset is detached under the given name
    // and the view's current-preset display is refreshed.
    library->detachCurrentPreset (name);
    view.refreshCurrentPreset();
}

void PresetManagerController::exportPreset()
{
    // Without a provider there is no state to export, and no dialog opens.
    auto state = getState();

    if (state == nullptr)
        return;

    // The live state at the click, whatever the dialog takes.
    PresetFileHeader::addTo (*state, PresetFormat::headerVersion);
    // Shared so that the callback keeps the bytes alive until the dialog answers. A std::function
    // needs a copyable capture, which a unique_ptr is not.
    std::shared_ptr<const juce::MemoryBlock> headered (std::move (state));

    dialogs->chooseFileToSave ("Export Preset", presetPattern(), dialogStartFolder(),
                               proposedFileName (library->getCurrentPreset().name),
                               [weak = juce::WeakReference<PresetManagerController> (this), headered] (const juce::File& file,
                                                                                                       const juce::String& failure)
                               {
                                   if (auto* controller = weak.get())
                                       controller->exportChosen (file, *headered, failure);
                               });
}

void PresetManagerController::exportChosen (const juce::File& chosen, const juce::MemoryBlock& headeredState,
                                            const juce::String& dialogFailure)
{
    if (dialogFailure.isNotEmpty())
    {
        view.showMessage ("Could not export: " + dialogFailure);
        return;
    }

    if (chosen == juce::File())
        return;

    lastDialogFolder() = chosen.getParentDirectory();
    auto file = chosen;

    // The dialog warned about the name as typed; a file that only the added extension names was
    // never asked about, so it is not replaced.
    if (! hasPresetExtension (file))
    {
        // E.g. a chosen "Pad" becomes its sibling "Pad." + extension. The dialog asked only about
        // "Pad", so an existing file at the new name blocks the export, and so does a dangling
        // symbolic link, which exists() alone misses.
        file = file.getSiblingFile (file.getFileName() + "." + PresetLibrary::extension);

        if (file.exists() || file.isSymbolicLink())
        {
            view.showFailure ("Could not export", file.getFileName(), "a file of that name is already there");
            return;
        }
    }

    juce::String why;

    // A folder at the name is refused up front; otherwise replaceFileAtomically fills why when it
    // fails.
    if (file.isDirectory())
        why = "it is a folder";
    else if (replaceFileAtomically (file, headeredState, &why))
        return;

    view.showFailure ("Could not export", file.getFileName(), why);
}

//==================================================================================================
void PresetManagerController::deletePreset (int folderIndex, int presetIndex)
{
    const auto folder = library->getFolder (folderIndex);

    // Only valid rows of user folders can be deleted; anything else is ignored without a message.
    if (! folder || ! folder->isUser || ! juce::isPositiveAndBelow (presetIndex, folder->presets.size()))
        return;

    const auto& entry = folder->presets.getReference (presetIndex);
    const auto path = entry.filePath;

    // Only presets lying directly in the root user folder are ever deleted.
    if (! library->isInUserRootFolder (path))
        return;

    const juce::File file (path);
    juce::String why;

    // unlink removes the name itself, never a link's target. A file that is already gone (ENOENT)
    // counts as deleted.
    if (file.isDirectory())
        why = "a folder stands in its place";
    else if (::unlink (path.toRawUTF8()) != 0 && errno != ENOENT)
        why = describeFileFailure (file.getParentDirectory(), errno);

    if (why.isNotEmpty())
    {
        view.showFailure ("Could not delete", entry.name, why);
        return;
    }

    // Gone, by this delete or before it: the preset that was running is no library preset now.
    library->detachCurrentPresetIfAt (folderIndex, presetIndex);
    view.rereadLibrary();
    // Shows the last folder, the one the "r" message treats as the root user folder.
    view.showFolder (library->getNumFolders() - 1);
}

//==================================================================================================
void PresetManagerController::presetsChanged (PresetChangeObserver*, const char* message)
{
    // A null message is read as empty text.
    const juce::String text (juce::CharPointer_UTF8 (message != nullptr ? message : ""));

    if (text == "p")
    {
        // The current preset's folder name and preset name are taken before the rescan, which can
        // renumber folders, and used to select the same preset again by name.
        const auto current = library->getCurrentPreset();
        juce::String folderName;

        if (const auto folder = current.isLibraryEntry ? library->getFolder (current.folderIndex) : std::nullopt)
            folderName = folder->name;

        library->rescan();
        library->selectPresetByName (folderName, current.name);
        view.rebuildFolders();

        // After the folders are rebuilt, both scrollers get their lists again, sized to the new
        // row counts and scrolled to the top, before the lists lay out their rows.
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
        // Only the last folder is rescanned, and the view shows it.
        const int last = library->getNumFolders() - 1;
        library->rescanFolder (last, false);
        view.showFolder (last);
        return;
    }

    juce::MemoryOutputStream decoded;

    // Text that is not valid Base64 is dropped without a message.
    if (! juce::Base64::convertFromBase64 (decoded, text))
        return;

    // Decoded bytes that hold no preset are ignored. A valid preset is applied as an import is,
    // under a fixed display name, but the library is not reread and the view stays open.
    if (const auto payload = unwrapPresetData (*library, decoded.getData(), (int) decoded.getDataSize()))
        applyImported (*payload, PresetLibrary::displayNameFromFileName ("** Imported **", true));
}

void PresetManagerController::refreshView()
{
    // Shows the folder at the current preset's folder index.
    view.showFolder (library->getCurrentPreset().folderIndex);
}
