// The state calls a host makes while audio runs (host-form write and read, 461 bytes with a library
// preset current), and a full library rescan over 100 preset files that the library has read
// before, also as the browser makes it on opening and after each change (keeping the current
// preset). Runs in private temporary data folders.

#include "presets/PresetFileHeader.h"
#include "processor/PivrelAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
    /** Temporary per-user and shared data folders for the whole run, with "Basic"/"4th" and 100
        user presets in them. */
    struct StateBenchFolders
    {
        StateBenchFolders()
            : root (juce::File::createTempFile ("pivrel-state-bench"))
        {
            const auto user = root.getChildFile ("user");
            const auto shared = root.getChildFile ("shared");
            user.createDirectory();
            shared.getChildFile ("Brisvalde/Pivrel/Factory Presets/01_Basic").createDirectory();
            ::setenv ("XDG_DATA_HOME", user.getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_DATA_DIRS", shared.getFullPathName().toRawUTF8(), 1);

            juce::MemoryBlock preset ((size_t) PresetFormat::payloadSize, true);
            PresetFileHeader::addTo (preset, PresetFormat::headerVersion);

            shared.getChildFile (juce::String ("Brisvalde/Pivrel/Factory Presets/01_Basic/03_4th.") + PresetFormat::extension).replaceWithData (preset.getData(), preset.getSize());

            const auto userPresets = user.getChildFile ("Brisvalde/Pivrel/User Presets");
            userPresets.createDirectory();

            for (int i = 0; i < 100; ++i)
                userPresets.getChildFile ("Preset " + juce::String (i) + "." + PresetFormat::extension).replaceWithData (preset.getData(), preset.getSize());

            // A user's presets were written well before the library looks at them again; it reads
            // again every file changed in the last moments.
            std::this_thread::sleep_for (std::chrono::milliseconds (2100));
        }

        ~StateBenchFolders()   { root.deleteRecursively(); }

        juce::File root;
    };

    PivrelAudioProcessor& benchProcessor()
    {
        static StateBenchFolders folders;
        static PivrelAudioProcessor processor;
        return processor;
    }

    void BM_WriteHostState (benchmark::State& state)
    {
        auto& p = benchProcessor();

        for (auto _ : state)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            benchmark::DoNotOptimize (block.getData());
        }
    }

    void BM_ReadHostState (benchmark::State& state)
    {
        auto& p = benchProcessor();
        juce::MemoryBlock block;
        p.getStateInformation (block);

        for (auto _ : state)
            p.setStateInformation (block.getData(), (int) block.getSize());
    }

    void BM_RescanLibrary (benchmark::State& state)
    {
        auto& p = benchProcessor();

        for (auto _ : state)
            p.getPresetLibrary().rescan();

        state.counters["presets"] = (double) p.getPresetLibrary().getFolders().getLast().presets.size();
    }

    // What opening the browser and every save, delete and import now cost: the same scan, keeping
    // the current preset.
    void BM_RereadLibraryKeepingCurrent (benchmark::State& state)
    {
        auto& p = benchProcessor();
        auto& library = p.getPresetLibrary();
        library.rescan();
        library.setCurrentPreset (library.getNumFolders() - 1, 50);

        for (auto _ : state)
            library.rereadFromDisk();

        state.counters["current kept"] = library.getCurrentPreset().isLibraryEntry ? 1.0 : 0.0;
    }
}

BENCHMARK (BM_WriteHostState);
BENCHMARK (BM_ReadHostState);
BENCHMARK (BM_RescanLibrary)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RereadLibraryKeepingCurrent)->Unit (benchmark::kMillisecond);
