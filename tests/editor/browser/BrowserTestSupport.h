#pragma once

// What the preset browser's tests share: a preset library on a temporary folder tree, a fake of
// the plug-in's state provider, and fake file dialogs.

#include "editor/browser/PresetFileDialogs.h"
#include "editor/browser/PresetManagerController.h"
#include "processor/PresetLibrary.h"

#include "tests/editor/WidgetTestSupport.h"
#include "tests/processor/PresetTestFiles.h"
#include "tests/support/PendingMessages.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace browser_test
{
    using test_support::deliverPendingMessages;

    using namespace presettest;
    using namespace widget_test;

    /** The library of the tests: factory folders "A" (a1, a2, a3) and "B" (b1, b2), a user
        sub-folder "Mine" with the given presets, then the root user folder with the given presets.
        Every preset file holds a distinct payload; payloadOf gives it. */
    struct LibraryTree
    {
        explicit LibraryTree (juce::StringArray rootPresets = {}, juce::StringArray subPresets = {})
        {
            const char* a[] { "01_a1", "02_a2", "03_a3" };
            const char* b[] { "01_b1", "02_b2" };

            for (auto* name : a)
                add (folders.factoryRoot().getChildFile ("01_A"), name);

            for (auto* name : b)
                add (folders.factoryRoot().getChildFile ("02_B"), name);

            sub().createDirectory();

            for (const auto& name : subPresets)
                add (sub(), name);

            folders.userRoot().createDirectory();

            for (const auto& name : rootPresets)
                add (folders.userRoot(), name);

            library.rescan();
        }

        juce::File sub() const          { return folders.userRoot().getChildFile ("01_Mine"); }

        /** Folder indices. */
        static constexpr int folderA = 0, folderB = 1, folderMine = 2, folderRoot = 3;

        juce::File add (const juce::File& folder, const juce::String& baseName)
        {
            const auto file = folder.getChildFile (baseName + ".pivrelpreset");
            writeFile (file, presetFile (presetForm (distinctPreset (++seed))));
            seeds[file.getFullPathName()] = seed;
            return file;
        }

        std::vector<uint8_t> payloadOf (const juce::File& file) const
        {
            return presetForm (distinctPreset (seeds.at (file.getFullPathName()))).data;
        }

        std::vector<uint8_t> payloadOf (int folder, int preset) const
        {
            return payloadOf (juce::File (library.getFolder (folder)->presets.getReference (preset).filePath));
        }

        ScopedTemporaryDataFolders folders;
        bool factoryFolderMade = folders.factoryRoot().createDirectory().wasOk();   // before the library looks for it
        PresetLibrary library;
        int seed = 0;
        std::map<juce::String, int> seeds;
    };

    /** The plug-in side of the browser: records what is applied and hands out a fixed state. */
    class FakeProvider : public PresetManagerController::PresetDataProvider
    {
    public:
        FakeProvider()
        {
            window.setSize (1224, 720);
            window.setVisible (true);
            liveState = presetForm (distinctPreset (77)).data;
        }

        std::unique_ptr<juce::MemoryBlock> getState() override
        {
            ++statesHandedOut;
            return std::make_unique<juce::MemoryBlock> (liveState.data(), liveState.size());
        }

        void setState (const void* data, int size) override
        {
            const auto* p = static_cast<const uint8_t*> (data);
            applied.emplace_back (p, p + size);
        }

        juce::Component* getComponent() override     { return &window; }
        juce::Component* getViewParent() override    { return &window; }
        void presetLoaded (int folderHash, int presetHash) override { loadedHashes.push_back ({ folderHash, presetHash }); }

        juce::Component window;
        std::vector<uint8_t> liveState;
        std::vector<std::vector<uint8_t>> applied;
        std::vector<std::pair<int, int>> loadedHashes;
        int statesHandedOut = 0;
    };

    /** File dialogs that wait for the test to answer them. */
    class FakeDialogs : public PresetFileDialogs
    {
    public:
        struct Request
        {
            bool save = false;
            juce::String title, pattern;
            juce::File startIn;
            juce::String proposedName;
            Callback callback;
        };

        void chooseFileToOpen (const juce::String& t, const juce::String& p, const juce::File& f, Callback c) override
        {
            requests->push_back ({ false, t, p, f, {}, std::move (c) });
        }

        void chooseFileToSave (const juce::String& t, const juce::String& p, const juce::File& f, const juce::String& name,
                               Callback c) override
        {
            requests->push_back ({ true, t, p, f, name, std::move (c) });
        }

        /** Shared with the test, which keeps it after the controller took the dialogs. */
        std::shared_ptr<std::vector<Request>> requests = std::make_shared<std::vector<Request>>();
    };

    /** A controller on a library tree with a fake provider and fake dialogs, or the dialogs given;
        its view sized as the window sizes it. */
    struct Browser
    {
        explicit Browser (LibraryTree& t, std::unique_ptr<PresetFileDialogs> dialogs = nullptr)
            : tree (t)
        {
            if (dialogs == nullptr)
            {
                auto fake = std::make_unique<FakeDialogs>();
                requests = fake->requests;
                dialogs = std::move (fake);
            }

            controller = std::make_unique<PresetManagerController> (&provider, &tree.library, PMRevealButtonStyle::forEditor(),
                                                                   std::move (dialogs));
            view().setBounds (610, 45, 370, 335);
            provider.window.addAndMakeVisible (view().revealButton);
            view().revealButton.setBounds (977, 114, 239, 25);
            controller->refreshView();
        }

        PresetManagerView& view() { return controller->view; }

        /** Answers the last dialog request. */
        void answer (const juce::File& file)
        {
            ASSERT_FALSE (requests->empty());
            auto request = requests->back();
            requests->pop_back();
            request.callback (file, {});
        }

        /** The names shown in the preset column, the selected one in brackets. */
        juce::String presetColumn()
        {
            juce::StringArray names;

            for (int i = 0; i < view().presetList.getNumItems(); ++i)
            {
                auto* item = view().presetList.getItem (i);
                names.add (item->selected ? "[" + item->name + "]" : item->name);
            }

            return names.joinIntoString (" ");
        }

        LibraryTree& tree;
        FakeProvider provider;
        std::shared_ptr<std::vector<FakeDialogs::Request>> requests = std::make_shared<std::vector<FakeDialogs::Request>>();
        std::unique_ptr<PresetManagerController> controller;
    };

    inline void clickAt (juce::Component& c, int x, int y)
    {
        click (c, { (float) x, (float) y });
    }
}
