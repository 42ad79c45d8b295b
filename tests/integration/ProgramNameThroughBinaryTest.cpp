// The one program's name as a host reads it through the binary to list it among its presets: the
// current library preset's name, or "Default" while the running state came from no library preset.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/processor/PresetTestFiles.h"

namespace pivrel::integration
{

using namespace presettest;

namespace
{
    /** A host state of the default values that names a library preset by its hashes, or none. */
    Bytes hostStateNaming (const char* folder, const char* preset)
    {
        auto state = Bytes (presetForm ({})).append (hostTrailer (0, 1, 0, 0.0f));

        if (folder != nullptr)
            state.i32 (nameHash (folder)).i32 (nameHash (preset));

        return state;
    }
}

class ProgramNameThroughBinaryTest : public PluginBinaryTest
{
protected:
    void writeFactoryPresets()
    {
        const auto basic = dataFolders.sharedDataBase().getChildFile ("Brisvalde/Pivrel/Factory Presets/01_Basic");
        writeFile (basic.getChildFile ("03_4th.pivrelpreset"), presetFile (presetForm (distinctPreset (1))));
        writeFile (basic.getChildFile ("04_A preset with a name longer than a host shows.pivrelpreset"),
                   presetFile (presetForm (distinctPreset (2))));
    }

    /** Both ways a host reads the name agree, and the plug-in has exactly one program. */
    static juce::String programNameOf (hosting::PluginHost& host)
    {
        const auto current = host.getCurrentProgramName();
        EXPECT_EQ (host.getProgramName (0), std::optional<juce::String> (current));
        EXPECT_EQ (host.getProgramName (1), std::nullopt);
        return current;
    }
};

TEST_F (ProgramNameThroughBinaryTest, withoutPresetsTheOneProgramIsCalledDefault)
{
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);
    EXPECT_EQ (host->getInstance().getNumPrograms(), 1);
    EXPECT_EQ (programNameOf (*host), "Default");
}

TEST_F (ProgramNameThroughBinaryTest, theProgramNameFollowsTheLibraryPresetThatStatesName)
{
    writeFactoryPresets();
    auto host = loadPlugin();
    ASSERT_NE (host, nullptr);

    // VST 2 gives a program name 24 characters; the plug-in cuts a longer one there.
    const juce::String longName ("A preset with a name longer than a host shows");

    struct Step { const char* what; Bytes state; bool asProgramChunk; juce::String expected; };
    const Step steps[] {
        { "a project naming the long preset", hostStateNaming ("Basic", longName.toRawUTF8()), false, longName.substring (0, 24) },
        { "a project naming no preset", hostStateNaming (nullptr, nullptr), false, "Default" },
        { "a program chunk naming 4th", hostStateNaming ("Basic", "4th"), true, "4th" },
        { "a project naming a preset this library does not hold", hostStateNaming ("Basic", "9th"), false, "Default" },
    };

    EXPECT_EQ (programNameOf (*host), "4th") << "the preset a new instance starts on";

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);

        if (step.asProgramChunk)
            host->setProgramState (step.state.ptr(), step.state.size());
        else
            host->setState (step.state.ptr(), step.state.size());

        EXPECT_EQ (programNameOf (*host), step.expected);
    }
}

} // namespace pivrel::integration
