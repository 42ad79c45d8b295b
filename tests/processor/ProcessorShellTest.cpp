/*
 * Tests of the processor's outer face as a host sees it: the 95 host parameters with their names,
 * identifiers and defaults, the built-in starting state, which bus layouts are accepted, and the
 * single program whose name follows the preset library. Two more tests cover the slot hand-over,
 * where a flagged request takes effect at the next processBlock, and check that processBlock
 * allocates nothing even while slots change type. Most tests use a fixture whose processor is
 * built over empty temporary folders, so it starts from its built-in state rather than from a
 * library preset.
 */
#include <gtest/gtest.h>

#include "processor/PivrelAudioProcessor.h"
#include "tests/processor/PresetTestFiles.h"
#include "tests/support/ProcessorInternals.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TemporaryFolders.h"
#include "units/FXUnitType.h"

#include <functional>
#include <memory>

namespace
{
    // folders is declared first, so the processor is constructed only after the temporary folders
    // are in place; no preset files are written into them.
    struct ProcessorWithoutPresetFolders : public ::testing::Test
    {
        ScopedTemporaryDataFolders folders;
        std::unique_ptr<PivrelAudioProcessor> processor { std::make_unique<PivrelAudioProcessor>() };
    };

    // Indices 0 to 9 come from the delayParameters table. Indices 10 to 93 form three rows of 28,
    // made of 24 slot parameters (4 slots of 6) followed by 4 bypasses, and index 94 is Feedback
    // Mode. For example, 40 gives row 1 and k 2, which is "Loop Slot 1 param 3", and 36 gives row
    // 0 and k 26, which is "Pre Slot 3 bypass".
    juce::String expectedName (int index)
    {
        static const char* rows[] { "Pre", "Loop", "Post" };

        if (index < 10)
            return delayParameters[index].name;

        if (index == 94)
            return "Feedback Mode";

        const int row = (index - 10) / 28, k = (index - 10) % 28;
        return k < 24 ? juce::String (rows[row]) + " Slot " + juce::String (k / 6 + 1) + " param " + juce::String (k % 6 + 1)
                      : juce::String (rows[row]) + " Slot " + juce::String (k - 23) + " bypass";
    }
}

TEST_F (ProcessorWithoutPresetFolders, ExposesNinetyFiveParametersWithTheirNamesIdentifiersAndDefaults)
{
    const auto& parameters = processor->getParameters();
    // An ASSERT stops the test on a wrong count, so the indexing below stays in range.
    ASSERT_EQ (parameters.size(), 95);

    for (int i = 0; i < 95; ++i)
    {
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        // A length of 100 is long enough that no name is shortened for the comparison.
        EXPECT_EQ (parameter->getName (100), expectedName (i)) << i;
        EXPECT_EQ (parameter->getParameterIndex(), i);
        EXPECT_EQ (parameter->range.start, 0.0f);
        EXPECT_EQ (parameter->range.end, 1.0f);
        EXPECT_EQ (parameter->getLabel(), "");
        // The internal lookup must return the same object that the host's list holds at that
        // index.
        EXPECT_EQ (ProcessorInternals::hostParameter (*processor, i), parameter);
    }

    // These are spot checks at the edges of each row. Delay identifiers put the index in front of
    // the name, and slot identifiers use the pid_ pattern.
    const std::pair<int, const char*> identifiers[] {
        { 0, "0Time" }, { 4, "4Freeze Mode" }, { 9, "9Mix" }, { 10, "pid_pre_slot_1_param_1" },
        { 34, "pid_pre_slot_1_bypass" }, { 37, "pid_pre_slot_4_bypass" }, { 38, "pid_loop_slot_1_param_1" },
        { 65, "pid_loop_slot_4_bypass" }, { 66, "pid_post_slot_1_param_1" }, { 93, "pid_post_slot_4_bypass" },
        { 94, "pid_feedback_mode" } };

    for (const auto& [index, identifier] : identifiers)
        EXPECT_EQ (ProcessorInternals::hostParameter (*processor, index)->getParameterID(), identifier) << index;

    const std::pair<int, float> defaults[] { { 0, 0.125f }, { 1, 0.0f }, { 2, 0.1f }, { 5, 0.2f }, { 6, 0.125f },
                                             { 7, 0.5f }, { 8, 0.5f }, { 9, 0.5f }, { 10, 0.0f }, { 50, 0.0f },
                                             { 93, 0.0f }, { 94, 0.0f } };

    for (const auto& [index, value] : defaults)
        EXPECT_FLOAT_EQ (static_cast<juce::AudioProcessorParameter*> (ProcessorInternals::hostParameter (*processor, index))->getDefaultValue(), value) << index;
}

TEST_F (ProcessorWithoutPresetFolders, StartsFromTheBuiltInStateWithEverySlotEmpty)
{
    // These values differ from the parameter defaults, for example index 0 at 0.65 against a
    // default of 0.125. EXPECT_EQ compares exactly, so 0.16000065f must match to the bit.
    const std::pair<int, float> values[] { { 0, 0.65f }, { 1, 1.0f }, { 2, 0.25f }, { 3, 0.0f }, { 5, 0.16000065f },
                                           { 8, 0.5f }, { 9, 0.5f }, { 22, 0.5f }, { 23, 0.4f }, { 94, 0.0f } };

    for (const auto& [index, value] : values)
        EXPECT_EQ (ProcessorInternals::hostParameter (*processor, index)->get(), value) << index;

    for (int r = 0; r < 3; ++r)
    {
        for (int s = 0; s < 4; ++s)
        {
            auto& request = ProcessorInternals::slotRequest (*processor, r, s);
            EXPECT_EQ (request.type.load(), FXUnitType::empty);
            EXPECT_FALSE (request.activate.load());
            EXPECT_EQ (ProcessorInternals::rack (*processor, r).activeType (s), FXUnitType::empty);
        }
    }

    EXPECT_EQ (processor->getLayoutMode(), 0);
    EXPECT_EQ (processor->getShownRackRow(), 1);
    EXPECT_EQ (processor->getMixLock(), 0);
    EXPECT_EQ (processor->getTempoBpm(), 120.0);
    EXPECT_FALSE (processor->isDelayTimeLimited());
}

TEST_F (ProcessorWithoutPresetFolders, AcceptsMonoOrStereoOnEachSideIndependently)
{
    using Set = juce::AudioChannelSet;
    // Mono or stereo is accepted on each side in any pairing. Every other set is rejected,
    // including a disabled bus and two discrete channels, which are not the same set as stereo.
    const struct { Set in, out; bool accepted; } cases[] {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::createLCR(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::discreteChannels (2), Set::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
        EXPECT_EQ (processor->setBusesLayout (layout), c.accepted);
    }
}

TEST_F (ProcessorWithoutPresetFolders, HasOneProgramThatNothingChanges)
{
    EXPECT_EQ (processor->getName(), "Pivrel");
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // The program index stays 0 whatever is requested.
    processor->setCurrentProgram (3);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "Default") << "the built-in state, no library preset";
    EXPECT_EQ (processor->getProgramName (7), "") << "no such program";
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_FALSE (processor->isMidiEffect());
}

TEST (ProcessorProgram, TheProgramIsNamedAfterTheCurrentLibraryPresetOrDefault)
{
    using namespace presettest;
    ScopedTemporaryDataFolders folders;
    // The factory file sits under numbered names, while the steps select it as "Basic" and "5th".
    writeFile (folders.defaultPresetFile(), presetFile (presetForm (distinctPreset (1))));
    writeFile (folders.factoryRoot().getChildFile ("01_Basic/04_5th.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));
    writeFile (folders.userRoot().getChildFile ("A user preset with a long name.pivrelpreset"), presetFile (presetForm ({})));

    PivrelAudioProcessor p;
    auto& library = p.getPresetLibrary();

    const auto hostStateWith = [&] (const juce::String& folder, const juce::String& preset)
    {
        library.selectPresetByName (folder, preset);
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    };

    const auto stateNaming5th = hostStateWith ("Basic", "5th");
    auto stateNamingNothing = hostStateWith ("Basic", "4th");
    // The saved state is cut to its first 453 bytes; the step that loads it expects the program to
    // be named Default.
    stateNamingNothing.setSize (453);
    // hostStateWith left the library on 4th, and this selects it again so that the first step
    // starts from there.
    library.selectPresetByName ("Basic", "4th");

    struct Step { const char* what; std::function<void()> action; const char* expected; };
    // The steps run in order on one processor, each starting from the state the step before it
    // left. SCOPED_TRACE tags any failure with the step's description.
    const Step steps[] {
        { "the preset a new instance starts on", [] {}, "4th" },
        { "a preset picked in the browser", [&] { library.selectPresetByName ("Basic", "5th"); }, "5th" },
        { "a user preset, named whole", [&] { library.selectPresetByName ("User Presets", "A user preset with a long name"); },
          "A user preset with a long name" },
        { "a host state naming 5th", [&] { p.setStateInformation (stateNaming5th.getData(), (int) stateNaming5th.getSize()); }, "5th" },
        { "a host state naming no preset", [&] { p.setStateInformation (stateNamingNothing.getData(), (int) stateNamingNothing.getSize()); },
          "Default" },
        { "a program chunk naming 5th", [&] { p.setCurrentProgramStateInformation (stateNaming5th.getData(), (int) stateNaming5th.getSize()); },
          "5th" },
        { "an imported file", [&] { library.detachCurrentPreset ("From Elsewhere"); }, "Default" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        EXPECT_EQ (p.getProgramName (p.getCurrentProgram()), step.expected);
    }
}

TEST_F (ProcessorWithoutPresetFolders, TheSlotHandOverSwitchesAtTheNextBlockAndClearsTheFlag)
{
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();

    // The last argument raises the activate flag. Until the next processBlock the rack keeps its
    // old active type, as the check below shows.
    ProcessorInternals::requestSlot (*processor, 1, 2, FXUnitType::delay, true);
    ProcessorInternals::requestSlot (*processor, 2, 0, FXUnitType::empty, true);
    EXPECT_EQ (ProcessorInternals::rack (*processor, 1).activeType (2), FXUnitType::empty);

    processor->processBlock (buffer, midi);

    EXPECT_EQ (ProcessorInternals::rack (*processor, 1).activeType (2), FXUnitType::delay);
    EXPECT_EQ (ProcessorInternals::slotRequest (*processor, 1, 2).type.load(), FXUnitType::delay);
    EXPECT_FALSE (ProcessorInternals::slotRequest (*processor, 1, 2).activate.load());
    // A flagged request for empty on a slot that is already empty still has its flag cleared and
    // leaves the slot empty.
    EXPECT_FALSE (ProcessorInternals::slotRequest (*processor, 2, 0).activate.load());
    EXPECT_EQ (ProcessorInternals::rack (*processor, 2).activeType (0), FXUnitType::empty);
}

TEST_F (ProcessorWithoutPresetFolders, NeitherBlockProcessingNorTheSlotHandOverAllocates)
{
    if (! isAllocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer runner keeps its own allocator";

    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);

    // There are 3 times numTypes blocks. The formula (block + 5r + s) % numTypes moves each slot
    // through every type, and a request is flagged when block + s is even; at block 0, for
    // example, slot (1, 2) gets type 7 % numTypes with its flag set.
    for (int block = 0; block < 3 * FXUnitType::numTypes; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        // Every block asks each slot for another type, half of them flagged.
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 4; ++s)
                ProcessorInternals::requestSlot (*processor, r, s, (block + 5 * r + s) % FXUnitType::numTypes, (block + s) % 2 == 0);

        // The counter covers only processBlock, so filling the buffer and writing the requests
        // outside it are not counted.
        ScopedAllocationCounter counter;
        processor->processBlock (buffer, midi);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
        ASSERT_EQ (counter.deallocations(), 0u) << "block " << block;
    }
}
