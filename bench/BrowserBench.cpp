// The preset browser beside a large user library: 5,000 presets in "User Presets", everything on
// the message thread as the window runs it, the files in the disk cache. A keystroke in the Save As
// field, Save over the current preset, Save As under a new name, opening the browser, and for
// comparison the first scan of a library that has read nothing yet.
// Runs in private temporary data folders.

#include "editor/browser/PresetManagerController.h"
#include "presets/PresetFileHeader.h"
#include "tests/support/PendingMessages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
    constexpr int numUserPresets = 5000;

    /** Temporary per-user and shared data folders with "Basic"/"4th" and the user presets, and a
        library on them. The environment points at them only while the library resolves them. */
    struct LargeLibrary
    {
        LargeLibrary()
            : root (juce::File::createTempFile ("pivrel-browser-bench"))
        {
            const auto user = root.getChildFile ("user");
            const auto shared = root.getChildFile ("shared");
            const auto factory = shared.getChildFile ("Brisvalde/Pivrel/Factory Presets/01_Basic");
            const auto userPresets = user.getChildFile ("Brisvalde/Pivrel/User Presets");
            factory.createDirectory();
            userPresets.createDirectory();

            juce::MemoryBlock preset ((size_t) PresetFormat::payloadSize, true);
            PresetFileHeader::addTo (preset, PresetFormat::headerVersion);
            factory.getChildFile (juce::String ("03_4th.") + PresetFormat::extension).replaceWithData (preset.getData(), preset.getSize());

            for (int i = 0; i < numUserPresets; ++i)
                userPresets.getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 4) + "." + PresetFormat::extension)
                    .replaceWithData (preset.getData(), preset.getSize());

            // A user's presets were written well before the browser looks at them.
            std::this_thread::sleep_for (std::chrono::milliseconds (2100));

            userRoot = userPresets;
            library = makeLibrary();
            library->rescan();
        }

        ~LargeLibrary()   { root.deleteRecursively(); }

        /** A new library on these folders, which has read nothing yet. */
        std::unique_ptr<PresetLibrary> makeLibrary() const
        {
            const auto previousHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
            const auto previousDirs = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_DIRS", {});
            ::setenv ("XDG_DATA_HOME", root.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_DATA_DIRS", root.getChildFile ("shared").getFullPathName().toRawUTF8(), 1);
            auto made = std::make_unique<PresetLibrary>();
            ::setenv ("XDG_DATA_HOME", previousHome.toRawUTF8(), 1);
            ::setenv ("XDG_DATA_DIRS", previousDirs.toRawUTF8(), 1);
            return made;
        }

        juce::File root, userRoot;
        std::unique_ptr<PresetLibrary> library;
    };

    LargeLibrary& largeLibrary()
    {
        static LargeLibrary library;
        return library;
    }

    /** The plug-in side: hands out a fixed state and applies nothing. */
    class BenchProvider : public PresetManagerController::PresetDataProvider
    {
    public:
        BenchProvider()  { window.setSize (1224, 720); }

        std::unique_ptr<juce::MemoryBlock> getState() override
        {
            return std::make_unique<juce::MemoryBlock> ((size_t) PresetFormat::payloadSize, true);
        }

        void setState (const void*, int) override                 {}
        juce::Component* getComponent() override                 { return &window; }
        juce::Component* getViewParent() override                { return &window; }
        void presetLoaded (int, int) override                     {}

        juce::Component window;
    };

    /** The browser on the large library with the root user folder's preset "Preset 2500" current
        and shown, as the window holds it. */
    struct BenchBrowser
    {
        BenchBrowser()
            : library (*largeLibrary().library),
              controller (&provider, &library, PMRevealButtonStyle::forEditor())
        {
            library.rescan();
            library.setCurrentPreset (library.getNumFolders() - 1, numUserPresets / 2);
            view().setBounds (610, 45, 370, 335);
            controller.refreshView();
        }

        ~BenchBrowser()
        {
            view().close();
            test_support::deliverPendingMessages();
        }

        PresetManagerView& view()   { return controller.view; }

        BenchProvider provider;
        PresetLibrary& library;
        PresetManagerController controller;
    };

    /** One keystroke in the Save As field: the text changes and the form decides between Save and
        Overwrite. The names typed in turn: a new one, a new one that shares a prefix with the
        presets, the case twin of a preset, and an existing one. */
    void BM_BrowserSaveAsKeystroke (benchmark::State& state)
    {
        BenchBrowser browser;
        auto& view = browser.view();
        auto& form = view.saveAsOverlay;
        view.open();
        view.saveAsClicked();
        test_support::deliverPendingMessages();

        const juce::String names[] { "My new sound", "Preset 25001", "PRESET 1234", "Preset 4321" };
        size_t next = 0;

        for (auto _ : state)
        {
            form.nameInput.setText (names[next++ % 4], false);
            form.updateButtons();
        }

        view.cancelled();
        state.counters["presets"] = (double) browser.library.getFolders().getLast().presets.size();
    }
    BENCHMARK (BM_BrowserSaveAsKeystroke)->Unit (benchmark::kMicrosecond);

    /** Save over the current preset from the browser's bar: the file is written and the lists
        follow. */
    void BM_BrowserSave (benchmark::State& state)
    {
        BenchBrowser browser;
        auto& view = browser.view();
        view.open();

        for (auto _ : state)
            view.saveClicked();

        state.counters["saved"] = view.messageLine.isVisible() ? 0.0 : 1.0;
    }
    BENCHMARK (BM_BrowserSave)->Unit (benchmark::kMillisecond);

    /** The click of Save in the Save As form, for a new name; the form is opened and the name typed
        before, and the new file removed again after, outside the measurement. */
    void BM_BrowserSaveAsNewName (benchmark::State& state)
    {
        BenchBrowser browser;
        auto& view = browser.view();
        auto& form = view.saveAsOverlay;
        view.open();
        const auto newFile = largeLibrary().userRoot.getChildFile (juce::String ("A new sound.") + PresetFormat::extension);

        for (auto _ : state)
        {
            state.PauseTiming();
            view.saveAsClicked();
            form.nameInput.setText ("A new sound", false);
            form.updateButtons();
            state.ResumeTiming();

            form.buttonClicked (&form.saveButton);

            state.PauseTiming();
            newFile.deleteFile();
            test_support::deliverPendingMessages();
            state.ResumeTiming();
        }

        state.counters["saved"] = view.messageLine.isVisible() ? 0.0 : 1.0;
    }
    BENCHMARK (BM_BrowserSaveAsNewName)->Unit (benchmark::kMillisecond);

    /** Opening the browser with nothing changed on disk; closing it is not measured. */
    void BM_BrowserOpen (benchmark::State& state)
    {
        BenchBrowser browser;
        auto& view = browser.view();

        for (auto _ : state)
        {
            view.open();

            state.PauseTiming();
            view.close();
            state.ResumeTiming();
        }

        state.counters["rows"] = (double) view.presetList.getNumItems();
    }
    BENCHMARK (BM_BrowserOpen)->Unit (benchmark::kMillisecond);

    /** The first scan of a library that has read nothing yet, as a new instance makes it: every
        file is read whole. */
    void BM_LibraryFirstScan (benchmark::State& state)
    {
        std::unique_ptr<PresetLibrary> library;

        for (auto _ : state)
        {
            state.PauseTiming();
            library = largeLibrary().makeLibrary();
            state.ResumeTiming();

            library->rescan();
        }
    }
    BENCHMARK (BM_LibraryFirstScan)->Unit (benchmark::kMillisecond);
}
