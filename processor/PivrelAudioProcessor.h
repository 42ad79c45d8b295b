#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "processor/BVGlobalSettings.h"
#include "processor/BVInsertsDelayLine.h"
#include "processor/DynamicsStage.h"
#include "processor/FXRack.h"
#include "processor/ParamSmoother.h"
#include "processor/ParameterDescriptor.h"
#include "processor/PresetLibrary.h"
#include "processor/SlotRequest.h"

/** The plug-in's processor: the modulated delay with its three racks of insert slots, the 95 host
    parameters and the state.

    Threads: built and destroyed on the message thread; prepareToPlay and the state calls arrive on
    whatever thread the host uses; processBlock on the audio thread. The fields that the editor and
    the audio thread share (slot requests, tempo, layout fields, mix lock, delay-too-long flag) are
    atomics; nothing here takes a lock on the audio thread.
*/
class PivrelAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster
{
public:
    static constexpr int numRacks = 3;
    static constexpr int numSlotsPerRack = 4;
    static constexpr int numParametersPerRack = 28;
    static constexpr int firstRackParameter = 10;
    static constexpr int numHostParameters = 95;
    static constexpr int presetStateSize = 424;

    PivrelAudioProcessor();
    ~PivrelAudioProcessor() override;

    //==============================================================================================
    const juce::String getName() const override                 { return "Pivrel"; }
    bool acceptsMidi() const override                           { return false; }
    bool producesMidi() const override                          { return false; }
    bool isMidiEffect() const override                          { return false; }
    double getTailLengthSeconds() const override                { return 0.0; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                             { return true; }

    int getNumPrograms() override                               { return 1; }
    int getCurrentProgram() override                            { return 0; }
    void setCurrentProgram (int) override                       {}
    const juce::String getProgramName (int) override            { return {}; }
    void changeProgramName (int, const juce::String&) override  {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    //==============================================================================================
    /** Writes the state block: the 424-byte preset form, or the host form with its trailer. */
    void writeState (juce::MemoryBlock& destination, bool isPreset);

    /** Applies a state block of the given form; missing values read as zero. */
    void readState (const void* data, int size, bool isPreset);

    /** The host parameter of an index 0..94. */
    juce::AudioParameterFloat* hostParameter (int index) const noexcept   { return hostParameters[(size_t) index]; }

    /** Sets a host parameter's normalised value without notifying the host (state and preset reads). */
    void setHostParameterValue (int index, float normalised) noexcept
    {
        static_cast<juce::AudioProcessorParameter*> (hostParameters[(size_t) index])->setValue (normalised);
    }

    /** The host index of a rack slot's unit parameter (0..5) or, for parameter 6, its on/off switch. */
    static constexpr int slotParameterIndex (int rack, int slot, int parameter) noexcept
    {
        return firstRackParameter + numParametersPerRack * rack
                 + (parameter < 6 ? 6 * slot + parameter : 24 + slot);
    }

    /** The 424-byte state applied when the library's default preset cannot be used. */
    static juce::MemoryBlock getBuiltInDefaultState();

    //==============================================================================================
    // Members, in the order they are built. Other parts of the processor add theirs at the marks.

    // [settings]
    /** The per-user settings file ("Zoom"); the editor hands it to the zoom menu. */
    BVGlobalSettings globalSettings { "Pivrel" };

    // [delay line]
    /** The delay engine; its buffer is sized by prepareToPlay. Other threads change its delay only
        through delayLine.requestDelayTime, which the next block applies. */
    BVInsertsDelayLine delayLine;

    /** Ramps for the delay parameters 0..9, in displayed units (Mix as 0..1). */
    ParamSmoother smoothers[10];

    /** Rows 0 "Pre", 1 "Loop", 2 "Post". */
    FXRack* racks[numRacks] {};

    // [output limiter]
    /** Limits the wet signal per channel at the Limiter Threshold; audio thread only. */
    DynamicsStage outputLimiter;

    /** Row-major: slotRequests[rack][slot]. */
    SlotRequest slotRequests[numRacks][numSlotsPerRack];

    std::atomic<double> tempoBpm { 120.0 };
    std::atomic<int32_t> layoutMode { 0 };
    std::atomic<int32_t> shownRackRow { 1 };
    std::atomic<int32_t> mixLock { 0 };
    std::atomic<bool> delayTimeLimited { false };

    // [preset library]
    /** The preset folders and the current preset; scanned at construction. The editor hands it to
        the preset browser. Never touched by the audio thread. */
    PresetLibrary presetLibrary { "Pivrel" };

private:
    void addHostParameter (const juce::String& identifier, const juce::String& name, float defaultValue);
    void applyDefaultPreset();

    std::array<juce::AudioParameterFloat*, numHostParameters> hostParameters {};
    int numHostParametersAdded = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelAudioProcessor)
};
