/*
 * Builds the processor. It registers the host parameters in a fixed order that sets their indices,
 * creates the three racks, wires the Loop rack into the delay line and lays the default preset
 * over that state. The window interface then reads and sets parameters by index, with gestures
 * around host-notified changes, and asks for slot unit types through per-slot requests that the
 * racks store. Preset reads go through readState, then report each changed value to the host and
 * post a program-change notice.
 */
#include "processor/PivrelAudioProcessor.h"

#include <cmath>
#include <limits>

#include "PivrelBinaryData.h"
#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

namespace
{
    const juce::String& rackRowName (int row)
    {
        // Row must be 0, 1 or 2; the names are built once and returned by reference.
        static const juce::String names[] { "Pre", "Loop", "Post" };
        return names[row];
    }

    juce::String rackParameterIdentifier (const juce::String& name)
    {
        // For example "Pre Slot 1 param 1" becomes "pid_pre_slot_1_param_1", and "Feedback Mode"
        // becomes "pid_feedback_mode".
        return "pid_" + name.toLowerCase().replaceCharacter (' ', '_');
    }
}

PivrelAudioProcessor::PivrelAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    presetLibrary.rescan();

    // Delay parameters 0..9: smoothers start at the defaults in displayed units.
    for (int i = 0; i < 10; ++i)
    {
        const auto& row = delayParameters[i];
        // Start and target are both the default, so the smoother rests there, and later ramps take
        // 256 steps.
        smoothers[i].startFrom (row.defaultValue, row.defaultValue, 256);

        // The identifier is the index joined to the name, as in "0Time"; the normalised default
        // comes from the descriptor row.
        addHostParameter (juce::String (i) + row.name, row.name, row.normalisedDefault());
    }

    for (int r = 0; r < numRacks; ++r)
    {
        racks[r] = std::make_unique<FXRack> (numSlotsPerRack, createFXUnit);

        for (int s = 0; s < numSlotsPerRack; ++s)
        {
            auto& request = slotRequests[r][s];
            request.type.store (FXUnitType::empty);
            request.activate.store (false);
        }

        for (int k = 0; k < numParametersPerRack; ++k)
        {
            // The first 24 names cover six params for each of four slots (k 13 gives slot 3 param
            // 2). Later ones are bypasses numbered from 1 (k 24 gives slot 1 bypass).
            const auto name = k < 24 ? rackRowName (r) + " Slot " + juce::String (k / 6 + 1) + " param " + juce::String (k % 6 + 1)
                                     : rackRowName (r) + " Slot " + juce::String (k - 23) + " bypass";
            addHostParameter (rackParameterIdentifier (name), name, 0.0f);
        }
    }

    const auto& feedbackMode = delayParameters[10];
    // Added last, so Feedback Mode takes the final index, 94, after every rack parameter.
    addHostParameter (rackParameterIdentifier (feedbackMode.name), feedbackMode.name, feedbackMode.normalisedDefault());

    jassert (numHostParametersAdded == numHostParameters);

    // The distortion units of the Loop rack work at a tenth of their Drive range.
    for (int s = 0; s < numSlotsPerRack; ++s)
        racks[1]->unit (s, FXUnitType::distortion)->setParameterOption (0, true);

    // The delay line runs the Loop rack; it does not own it.
    delayLine.loopRack = racks[1].get();

    // Mix is smoothed as a 0..1 gain.
    auto& mixSmoother = smoothers[DelayParameter::mix];
    // The target still holds the default in percent (50), so this rests the ramp on 0.5, with
    // later ramps of 256 steps. It must come after the loop that set that target.
    mixSmoother.restAt (mixSmoother.getTarget() * 0.01f, 256);

    tempoBpm = 120.0;
    layoutMode = 0;
    shownRackRow = 1;

    // Runs last, once the parameters, the racks and the delay line's rack are in place, so the
    // state it reads has everything to land on.
    applyDefaultPreset();
}

PivrelAudioProcessor::~PivrelAudioProcessor() = default;

void PivrelAudioProcessor::addHostParameter (const juce::String& identifier, const juce::String& name, float defaultValue)
{
    auto* parameter = new juce::AudioParameterFloat (juce::ParameterID { identifier, 1 }, name,
                                                     juce::NormalisableRange<float> (0.0f, 1.0f), defaultValue);
    // The position in hostParameters follows the order of calls. The processor takes the parameter
    // over through addParameter, and the array keeps a plain pointer.
    hostParameters[(size_t) numHostParametersAdded++] = parameter;
    addParameter (parameter);
}

juce::MemoryBlock PivrelAudioProcessor::getBuiltInDefaultState()
{
    // Wraps the embedded bytes in a new block that holds its own copy.
    return { PivrelBinaryData::default_state_bin, (size_t) PivrelBinaryData::default_state_binSize };
}

void PivrelAudioProcessor::applyDefaultPreset()
{
    // The factory preset "Basic"/"4th" when it is there and its bytes hold a preset; the built-in
    // state otherwise. Either is laid over the running state in the preset form.
    presetLibrary.selectPresetByName ("Basic", "4th");
    const auto current = presetLibrary.getCurrentPreset();

    if (current.isLibraryEntry)
    {
        if (const auto data = presetLibrary.loadPresetData (current.folderIndex, current.presetIndex))
        {
            // The payload size must fit in an int because readState takes its size as one. A
            // missing or larger payload falls through to the built-in state.
            if (const auto payload = presetLibrary.findPresetPayload (data->getData(), data->getSize());
                payload && payload->size <= (size_t) std::numeric_limits<int>::max())
            {
                readState (static_cast<const char*> (data->getData()) + payload->offset, (int) payload->size, true);
                return;
            }
        }
    }

    const auto state = getBuiltInDefaultState();
    readState (state.getData(), (int) state.getSize(), true);
}

bool PivrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    // Input and output are judged separately, so a mono input with a stereo output is accepted
    // too.
    return isMonoOrStereo (layout.getMainOutputChannelSet()) && isMonoOrStereo (layout.getMainInputChannelSet());
}

juce::AudioProcessorEditor* PivrelAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

const juce::String PivrelAudioProcessor::getProgramName (int index)
{
    if (index != 0)
        return {};

    const auto current = presetLibrary.getCurrentPreset();
    // A library entry with an empty name also shows as "Default".
    return current.isLibraryEntry && current.name.isNotEmpty() ? current.name : juce::String ("Default");
}

void PivrelAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    writeState (destination, false);
}

void PivrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    readState (data, sizeInBytes, false);
}

void PivrelAudioProcessor::readPresetState (const void* data, size_t size)
{
    std::array<float, numHostParameters> before;

    // Snapshots each normalised value before the read, so that only values the read actually
    // changed are reported below.
    for (int i = 0; i < numHostParameters; ++i)
        before[(size_t) i] = getParameterValue (i);

    // Sizes above the int range are cut to the largest int, since readState takes an int.
    readState (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()), true);

    // The read set the values without a word to the host; each change is now told as the user's
    // own edit, with the value the parameter holds (nothing is written again).
    for (int i = 0; i < numHostParameters; ++i)
    {
        auto* parameter = static_cast<juce::AudioProcessorParameter*> (hostParameters[(size_t) i]);
        const float now = parameter->getValue();

        if (now != before[(size_t) i])
        {
            parameter->beginChangeGesture();
            parameter->sendValueChangedMessageToListeners (now);
            parameter->endChangeGesture();
        }
    }

    programChangeNotice.post();
}

//==================================================================================================
float PivrelAudioProcessor::getParameterValue (int index) const
{
    // An out-of-range index gives 0 without touching the array; getParameterDefault below uses the
    // same guard.
    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return 0.0f;

    return static_cast<const juce::AudioProcessorParameter*> (hostParameters[(size_t) index])->getValue();
}

float PivrelAudioProcessor::getParameterDefault (int index) const
{
    if (! juce::isPositiveAndBelow (index, numHostParameters))
        return 0.0f;

    return static_cast<const juce::AudioProcessorParameter*> (hostParameters[(size_t) index])->getDefaultValue();
}

void PivrelAudioProcessor::beginParameterGesture (int index)
{
    if (juce::isPositiveAndBelow (index, numHostParameters))
        hostParameters[(size_t) index]->beginChangeGesture();
}

void PivrelAudioProcessor::setParameterValueNotifyingHost (int index, float normalised)
{
    if (juce::isPositiveAndBelow (index, numHostParameters))
        hostParameters[(size_t) index]->setValueNotifyingHost (std::isfinite (normalised) ? juce::jlimit (0.0f, 1.0f, normalised) : 0.0f);
}

void PivrelAudioProcessor::endParameterGesture (int index)
{
    if (juce::isPositiveAndBelow (index, numHostParameters))
        hostParameters[(size_t) index]->endChangeGesture();
}

//==================================================================================================
int PivrelAudioProcessor::getRequestedSlotUnitType (int rack, int slot) const
{
    if (! juce::isPositiveAndBelow (rack, numRacks) || ! juce::isPositiveAndBelow (slot, numSlotsPerRack))
        return FXUnitType::empty;

    // A relaxed load is enough for a lone type read. A stored value that is no known type reads as
    // empty.
    const auto type = slotRequests[rack][slot].type.load (std::memory_order_relaxed);
    return FXUnitType::isValid (type) ? type : FXUnitType::empty;
}

void PivrelAudioProcessor::requestSlotUnitType (int rack, int slot, int type)
{
    if (juce::isPositiveAndBelow (rack, numRacks) && juce::isPositiveAndBelow (slot, numSlotsPerRack)
        && FXUnitType::isValid (type))
        requestSlot (rack, slot, type, false);
}

void PivrelAudioProcessor::requestSlotUnitSwap (int rack, int slotA, int typeForA, int slotB, int typeForB)
{
    // Every argument is checked before either request is made, so a bad one leaves both slots
    // unchanged.
    if (! juce::isPositiveAndBelow (rack, numRacks) || ! juce::isPositiveAndBelow (slotA, numSlotsPerRack)
        || ! juce::isPositiveAndBelow (slotB, numSlotsPerRack)
        || ! FXUnitType::isValid (typeForA) || ! FXUnitType::isValid (typeForB))
        return;

    // Both halves of a swap go in with activate set, while a single request (above) passes false.
    requestSlot (rack, slotA, typeForA, true);
    requestSlot (rack, slotB, typeForB, true);
}

void PivrelAudioProcessor::requestSlot (int rack, int slot, int type, bool activate)
{
    // No range check is made here: requestSlotUnitType and requestSlotUnitSwap check rack, slot
    // and type first.
    racks[rack]->request (slotRequests[rack][slot], slot, type, activate);
}
