/*
 * Drives a real PivrelAudioProcessor only through its PivrelWindowInterface base, inside temporary
 * data folders. The tests cover parameter gestures as the host hears them, clamped values and
 * ignored bad indices, slot unit requests and their hand-over to the audio block, and the window's
 * layout fields. They also cover preset state written and read through the window, including which
 * reads the host is told about and when. ProcessorInternals and the support helpers only look at
 * flags or deliver queued messages; they never change state themselves.
 */
#include <gtest/gtest.h>

#include "processor/PivrelAudioProcessor.h"
#include "processor/PresetLibrary.h"
#include "tests/processor/PresetTestFiles.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/HostTraffic.h"
#include "tests/support/PendingMessages.h"
#include "tests/support/ProcessorInternals.h"
#include "tests/support/TemporaryFolders.h"
#include "units/FXUnitType.h"

#include <memory>
#include <vector>

// The window reaches the processor only through PivrelWindowInterface; these tests drive a real
// processor through that interface alone (ProcessorInternals only to look at the hand-over flags).

namespace
{
    using test_support::HostTraffic;

    class WindowInterface : public ::testing::Test
    {
    protected:
        // Declared before the processor, so the folders exist when the processor scans its library
        // at construction, and they are destroyed after it.
        ScopedTemporaryDataFolders folders;
        std::unique_ptr<PivrelAudioProcessor> processor = std::make_unique<PivrelAudioProcessor>();
        // Refers into the object that processor owns, so it stays valid for as long as processor
        // keeps that object.
        PivrelWindowInterface& window = *processor;
    };
}

TEST_F (WindowInterface, AGestureReachesTheHostInOrderAndTheValueIsReadBack)
{
    HostTraffic host;
    processor->addListener (&host);

    const int index = PivrelWindowInterface::slotParameterIndex (2, 3, 4);
    // slotParameterIndex(2, 3, 4) comes to 10 + 56 + 18 + 4 = 88, the index every host event below
    // carries.
    ASSERT_EQ (index, 10 + 56 + 18 + 4);

    window.beginParameterGesture (index);
    window.setParameterValueNotifyingHost (index, 0.25f);
    window.setParameterValueNotifyingHost (index, 0.75f);
    window.endParameterGesture (index);

    processor->removeListener (&host);

    const std::vector<juce::String> expected { "begin 88", "value 88 0.25", "value 88 0.75", "end 88" };
    // The host hears begin, each value and end, in call order, and the last value can be read
    // back.
    EXPECT_EQ (host.events, expected);
    EXPECT_EQ (window.getParameterValue (index), 0.75f);
    // Index 0 defaults to 0.125 and index 2 to 0.1.
    EXPECT_EQ (window.getParameterDefault (0), 0.125f) << "Time";
    EXPECT_EQ (window.getParameterDefault (2), 0.1f) << "Feedback";
}

TEST_F (WindowInterface, ParameterValuesAreHeldToTheRangeAndBadIndicesDoNothing)
{
    // Values above 1 are stored as 1 and values below 0 as 0; NaN and +infinity are both stored as
    // 0.
    const struct { float given, stored; } cases[] { { 1.5f, 1.0f }, { -0.5f, 0.0f },
                                                    { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                                                    { std::numeric_limits<float>::infinity(), 0.0f } };

    for (const auto& c : cases)
    {
        window.setParameterValueNotifyingHost (DelayParameter::mix, c.given);
        EXPECT_EQ (window.getParameterValue (DelayParameter::mix), c.stored) << c.given;
    }

    // numHostParameters is one past the last valid index. Gestures and writes at bad indices do
    // nothing, and reads there return 0.
    for (int index : { -1, PivrelWindowInterface::numHostParameters, 1000 })
    {
        window.beginParameterGesture (index);
        window.setParameterValueNotifyingHost (index, 0.5f);
        window.endParameterGesture (index);
        EXPECT_EQ (window.getParameterValue (index), 0.0f) << index;
        EXPECT_EQ (window.getParameterDefault (index), 0.0f) << index;
    }
}

TEST_F (WindowInterface, APickClearsAnEarlierHandOverAndASwapFlagsBothSlots)
{
    // Reads the activate flag of a slot's pending request: the hand-over flag that a processed
    // block clears once it takes the request.
    const auto flagOf = [this] (int rack, int slot)
    {
        return ProcessorInternals::slotRequest (*processor, rack, slot).activate.load();
    };

    // A swap asks for a unit type in each of two slots of one rack, and flags both slots for
    // activation.
    window.requestSlotUnitSwap (1, 0, FXUnitType::delay, 3, FXUnitType::chorus);
    EXPECT_EQ (window.getRequestedSlotUnitType (1, 0), FXUnitType::delay);
    EXPECT_EQ (window.getRequestedSlotUnitType (1, 3), FXUnitType::chorus);
    EXPECT_TRUE (flagOf (1, 0));
    EXPECT_TRUE (flagOf (1, 3));

    // A later pick on slot 0 replaces delay with reverb and clears slot 0's flag; slot 3 keeps the
    // flag the swap set.
    window.requestSlotUnitType (1, 0, FXUnitType::reverb);
    EXPECT_EQ (window.getRequestedSlotUnitType (1, 0), FXUnitType::reverb);
    EXPECT_FALSE (flagOf (1, 0)) << "a pick starts its unit from a reset";
    EXPECT_TRUE (flagOf (1, 3));

    // Requests outside the table or of unknown types change nothing.
    window.requestSlotUnitType (3, 0, FXUnitType::delay);
    window.requestSlotUnitType (0, 4, FXUnitType::delay);
    window.requestSlotUnitType (0, 0, FXUnitType::numTypes);
    window.requestSlotUnitSwap (0, 0, FXUnitType::delay, 1, -1);
    EXPECT_EQ (window.getRequestedSlotUnitType (0, 0), FXUnitType::empty);
    EXPECT_EQ (window.getRequestedSlotUnitType (0, 1), FXUnitType::empty);
    EXPECT_EQ (window.getRequestedSlotUnitType (3, 0), FXUnitType::empty);

    // A single block after prepareToPlay applies both requests: rack 1 gets reverb in slot 0 and
    // chorus in slot 3.
    processor->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    EXPECT_EQ (ProcessorInternals::rack (*processor, 1).activeType (0), FXUnitType::reverb);
    EXPECT_EQ (ProcessorInternals::rack (*processor, 1).activeType (3), FXUnitType::chorus);
    EXPECT_FALSE (flagOf (1, 3)) << "the block took the hand-over";
}

TEST_F (WindowInterface, WindowFieldsAreStoredInTheirRanges)
{
    // Layout is held to 0..1 and row to 0..2. The lock becomes 1 for any nonzero value, so -3
    // gives layout 0, row 0 and lock 1.
    const struct { int given, layout, row, lock; } cases[] { { 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 2, 1, 2, 1 },
                                                             { 7, 1, 2, 1 }, { -3, 0, 0, 1 } };

    for (const auto& c : cases)
    {
        window.setLayoutMode (c.given);
        window.setShownRackRow (c.given);
        window.setMixLock (c.given);
        EXPECT_EQ (window.getLayoutMode(), c.layout) << c.given;
        EXPECT_EQ (window.getShownRackRow(), c.row) << c.given;
        EXPECT_EQ (window.getMixLock(), c.lock) << c.given;
    }

    // With no host tempo given, the tempo reads 120.
    EXPECT_EQ (window.getTempoBpm(), 120.0);
    EXPECT_FALSE (window.isDelayTimeLimited());
}

TEST_F (WindowInterface, PresetStateRoundTripsAndAnnouncesItself)
{
    window.setParameterValueNotifyingHost (DelayParameter::feedback, 0.625f);
    window.requestSlotUnitType (2, 1, FXUnitType::compressor);

    juce::MemoryBlock preset;
    window.writePresetState (preset);
    // The written state always has exactly presetStateSize bytes.
    ASSERT_EQ (preset.getSize(), (size_t) PivrelAudioProcessor::presetStateSize);

    PivrelAudioProcessor other;
    PivrelWindowInterface& otherWindow = other;
    test_support::ChangeCounter changes;
    otherWindow.addChangeListener (&changes);
    // The listener is added twice but must hear one message, so adding the same listener again
    // does not double delivery.
    otherWindow.addChangeListener (&changes);

    otherWindow.setMixLock (0);
    otherWindow.readPresetState (preset.getData(), preset.getSize());
    // The read only queues its change message; the listener hears it when this call delivers the
    // queue, so the count is checked afterwards.
    ProcessorInternals::dispatchPendingChangeMessages (other);
    otherWindow.removeChangeListener (&changes);

    EXPECT_EQ (changes.count, 1) << "one message, one listener";
    EXPECT_EQ (otherWindow.getParameterValue (DelayParameter::feedback), 0.625f);
    EXPECT_EQ (otherWindow.getParameterValue (DelayParameter::mix), 0.5f) << "a preset sets Mix to one half";
    EXPECT_EQ (otherWindow.getRequestedSlotUnitType (2, 1), FXUnitType::compressor);

    // The library and the settings are the processor's own, and the same at every call.
    EXPECT_EQ (&window.getPresetLibrary(), &window.getPresetLibrary());
    EXPECT_EQ (&window.getGlobalSettings(), &window.getGlobalSettings());
    EXPECT_GE (window.getPresetLibrary().getNumFolders(), 1) << "scanned at construction";
}

TEST_F (WindowInterface, APresetReadFromTheWindowIsToldAsAnEditWhileARestoredStateIsNot)
{
    using namespace presettest;

    const auto contentOf = [] (int seed)
    {
        // Each seed gives its own content, with every slot type set to empty.
        auto content = distinctPreset (seed);
        content.types.fill (FXUnitType::empty);
        return content;
    };

    const Bytes first = presetForm (contentOf (1)), second = presetForm (contentOf (2));
    // The project is a preset form followed by the bytes of hostTrailer, and is read through
    // setStateInformation.
    const auto project = Bytes (presetForm (contentOf (3))).append (hostTrailer (0, 1, 0, 1.0f));

    enum class Source { windowPreset, hostProject, hostProgramChunk };
    struct Read { Source source; const Bytes& bytes; };

    struct Step
    {
        const char* what;
        std::vector<Read> reads;
        size_t leastValuesTold;
    };

    // leastValuesTold is a floor on the number of value events in the expected list. It is 40
    // where a read must change many values, and 0 where nothing changes or the host is not told.
    const Step steps[] {
        { "a preset read by the window", { { Source::windowPreset, first } }, 40 },
        { "the same preset again: no value changes, the program is still announced", { { Source::windowPreset, first } }, 0 },
        { "the host restores a project", { { Source::hostProject, project } }, 0 },
        { "the host restores a program chunk", { { Source::hostProgramChunk, second } }, 0 },
        { "two presets read before the message loop turns: one announcement",
          { { Source::windowPreset, second }, { Source::windowPreset, first } }, 40 },
    };

    HostTraffic host;
    processor->addListener (&host);
    processor->prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        test_support::deliverPendingMessages();
        host.events.clear();

        // What the host must hear: after each window read, every value it changed, in index
        // order, each inside its own gesture; nothing for the host's own restores.
        std::vector<juce::String> expected;
        // Set when any read in the step came from the window, since only then is a program
        // announcement expected.
        bool fromWindow = false;

        for (const auto& read : step.reads)
        {
            // A snapshot of every host parameter before the read, used to find which ones the read
            // changed.
            std::array<float, PivrelWindowInterface::numHostParameters> before {};

            for (int i = 0; i < PivrelWindowInterface::numHostParameters; ++i)
                before[(size_t) i] = window.getParameterValue (i);

            if (read.source == Source::windowPreset)
                window.readPresetState (read.bytes.ptr(), read.bytes.size());
            else if (read.source == Source::hostProject)
                processor->setStateInformation (read.bytes.ptr(), read.bytes.intSize());
            else
                processor->setCurrentProgramStateInformation (read.bytes.ptr(), read.bytes.intSize());

            // Host restores add nothing to what the host should hear.
            if (read.source != Source::windowPreset)
                continue;

            fromWindow = true;

            // Each changed index adds its own begin, value and end, in index order, using the
            // value read back after the read.
            for (int i = 0; i < PivrelWindowInterface::numHostParameters; ++i)
                if (const auto now = window.getParameterValue (i); now != before[(size_t) i])
                    for (auto e : { "begin " + juce::String (i), "value " + juce::String (i) + " " + juce::String (now),
                                    "end " + juce::String (i) })
                        expected.push_back (e);
        }

        EXPECT_GE ((size_t) std::count_if (expected.begin(), expected.end(), [] (auto& e) { return e.startsWith ("value"); }),
                   step.leastValuesTold);

        // An audio block tells nothing; the program's announcement waits for the message loop.
        buffer.clear();
        // The block runs before the message loop: the host must already have every value event,
        // but not yet the program announcement.
        processor->processBlock (buffer, midi);
        EXPECT_EQ (host.events, expected);

        test_support::deliverPendingMessages();

        // After the loop turns, the window reads in the step add exactly one "program Default",
        // even when two reads came before it.
        if (fromWindow)
            expected.push_back ("program Default");

        EXPECT_EQ (host.events, expected);
    }

    processor->removeListener (&host);
}
