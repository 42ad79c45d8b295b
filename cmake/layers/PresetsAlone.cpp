// Links the preset files library with nothing of the processor: the library scans, the writer saves
// and the acceptance rule reads, so that any call outside the layer must resolve here.

#include "presets/PresetFileWriter.h"
#include "presets/PresetFormat.h"
#include "processor/PresetLibrary.h"

int main (int argc, char**)
{
    if (argc > 1)   // linked, never run against real folders
    {
        PresetLibrary library;
        library.rescan();
        juce::MemoryBlock state ((size_t) PresetFormat::payloadSize, true);
        writePresetFile (library, state, "Check", library.getNumFolders() - 1);
        return PresetFormat::findPayload (state.getData(), state.getSize()) ? 0 : 1;
    }

    return 0;
}
