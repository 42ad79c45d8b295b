// A preset loaded in the plug-in window, on a real processor and window: the host hears every
// value the load changed as a user's edit and then that the program changed, naming the preset the
// window made current; a state the host restores itself is not told back to it.

#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/support/HostTraffic.h"

#include <gtest/gtest.h>

#include <functional>

using namespace browser_test;

namespace
{
    using test_support::HostTraffic;

    struct PresetLoadTellsTheHost : public ::testing::Test, public editor_test::EditorFixture
    {
        /** The factory folder "Basic" with "4th" (where a new instance starts), "8th" and
            "8th Dotted", each of its own values; a processor made on it and its window. */
        void SetUp() override
        {
            const char* names[] { "03_4th", "04_8th", "05_8th Dotted" };

            for (int i = 0; i < 3; ++i)
                writeFile (folders.factoryRoot().getChildFile ("01_Basic").getChildFile (juce::String (names[i]) + ".pivrelpreset"),
                           presetFile (presetForm (contentOf (i + 1))));

            processor = std::make_unique<PivrelAudioProcessor>();
            open();
            processor->addListener (&host);
        }

        void TearDown() override
        {
            processor->removeListener (&host);
        }

        static PresetContent contentOf (int seed)
        {
            auto content = distinctPreset (seed);
            content.types.fill (0);
            return content;
        }

        std::array<float, PivrelWindowInterface::numHostParameters> values() const
        {
            std::array<float, PivrelWindowInterface::numHostParameters> v {};

            for (int i = 0; i < PivrelWindowInterface::numHostParameters; ++i)
                v[(size_t) i] = hostValue (i);

            return v;
        }

        int rowNamed (const juce::String& name)
        {
            auto& list = editor->presetController.view.presetList;

            for (int i = 0; i < list.getNumItems(); ++i)
                if (list.getItem (i)->name == name)
                    return i;

            return -1;
        }

        HostTraffic host;
    };
}

TEST_F (PresetLoadTellsTheHost, everyLoadThatStartsInTheWindowIsAnEditAndNamesTheProgram)
{
    auto& view = editor->presetController.view;
    auto& arrows = view.revealButton;
    const auto imported = folders.userDataHome().getChildFile ("elsewhere/Mine.pivrelpreset");
    writeFile (imported, presetFile (presetForm (contentOf (4))));
    const auto message = presetFile (presetForm (contentOf (5)));
    const auto messageText = juce::Base64::toBase64 (message.ptr(), message.size());

    // A project and a program chunk as the host stored them while "8th" was current.
    juce::MemoryBlock project, programChunk;

    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* program;         ///< the program name the host reads; null: the host hears nothing
    };

    const Step steps[] {
        { "a preset row", [&] { view.open(); clickAt (*view.presetList.getItem (rowNamed ("8th Dotted")), 5, 5); }, "8th Dotted" },
        { "the header's previous arrow", [&] { clickAt (arrows.previousButton, 10, 10); }, "8th" },
        { "the host stores the project", [&] { processor->getStateInformation (project);
                                               processor->getCurrentProgramStateInformation (programChunk); }, nullptr },
        { "the header's next arrow", [&] { clickAt (arrows.nextButton, 10, 10); }, "8th Dotted" },
        { "the host restores the project", [&] { processor->setStateInformation (project.getData(), (int) project.getSize()); }, nullptr },
        { "the header's next arrow again", [&] { clickAt (arrows.nextButton, 10, 10); }, "8th Dotted" },
        { "the host restores a program chunk",
          [&] { processor->setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize()); }, nullptr },
        { "an import", [&] { view.open(); editor->presetController.importChosen (imported); }, "Default" },
        { "a preset in a change message", [&] { editor->presetController.presetsChanged (nullptr, messageText.toRawUTF8()); }, "Default" },
    };

    EXPECT_EQ (processor->getProgramName (0), "4th");

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        test_support::deliverPendingMessages();
        host.events.clear();

        const auto before = values();
        step.act();
        const auto after = values();

        // Each value the load changed, in index order, inside its own gesture.
        std::vector<juce::String> expected;

        if (step.program != nullptr)
        {
            for (int i = 0; i < PivrelWindowInterface::numHostParameters; ++i)
                if (after[(size_t) i] != before[(size_t) i])
                    for (auto e : { "begin " + juce::String (i), "value " + juce::String (i) + " " + juce::String (after[(size_t) i]),
                                    "end " + juce::String (i) })
                        expected.push_back (e);

            EXPECT_GT (expected.size(), 3u * 40u) << "two presets differ in most values";
        }
        else if (juce::String (step.what).contains ("restores"))
        {
            EXPECT_NE (before, after) << "the restore changes the values back";
        }

        EXPECT_EQ (host.events, expected);

        // The change message (which lists the current folder again) and the program's
        // announcement arrive as the message loop turns; then the window polls.
        test_support::deliverPendingMessages();
        poll();

        if (step.program != nullptr)
            expected.push_back (juce::String ("program ") + step.program);

        EXPECT_EQ (host.events, expected);
    }
}
