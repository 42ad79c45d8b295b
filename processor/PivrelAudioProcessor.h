#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "presets/PresetFormat.h"
#include "processor/BVGlobalSettings.h"
#include "processor/BVInsertsDelayLine.h"
#include "processor/DynamicsStage.h"
#include "processor/FXRack.h"
#include "processor/ParamSmoother.h"
#include "processor/ParameterDescriptor.h"
#include "processor/PivrelWindowInterface.h"
#include "processor/PresetLibrary.h"
#include "processor/SlotRequest.h"

/** The plug-in's processor: the modulated delay with its three racks of insert slots, the 95 host
    parameters and the state.

    Its public surface is what the host calls (the juce::AudioProcessor operations) and what the
    window calls (PivrelWindowInterface); the delay line, the ramps and the racks are the audio
    thread's own and stay private.

    Threads: built and destroyed on the message thread; prepareToPlay and the state calls arrive on
    whatever thread the host uses; processBlock on the audio thread. The fields that the window and
    the audio thread share (slot requests, tempo, layout fields, mix lock, delay-too-long flag) are
    atomics; nothing here takes a lock on the audio thread.
*/
class PivrelAudioProcessor : public juce::AudioProcessor,
                             public PivrelWindowInterface,
                             private juce::ChangeBroadcaster
{
public:
    static constexpr int presetStateSize = PresetFormat::payloadSize;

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
    /** The one program's name: the current library preset's, or "Default" while the running
        state came from no library preset. Other indices name no program and give the empty text.
        Any thread but the audio thread: it copies the current preset under the preset library's
        lock (which the message thread holds while it changes the library), and the text it
        returns may allocate. The framework calls it only from the host's program-name calls, on
        the thread the host makes them from; block processing never calls it and never touches
        the library, so the audio thread takes no lock for it. */
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override  {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    //==============================================================================================
    // PivrelWindowInterface: the threads each may be called from are stated there.
    float getParameterValue (int index) const override;
    float getParameterDefault (int index) const override;
    void beginParameterGesture (int index) override;
    void setParameterValueNotifyingHost (int index, float normalised) override;
    void endParameterGesture (int index) override;

    int getRequestedSlotUnitType (int rack, int slot) const override;
    void requestSlotUnitType (int rack, int slot, int type) override;
    void requestSlotUnitSwap (int rack, int slotA, int typeForA, int slotB, int typeForB) override;

    int getLayoutMode() const override                 { return layoutMode.load (std::memory_order_relaxed); }
    void setLayoutMode (int mode) override             { layoutMode.store (mode > 0 ? 1 : 0, std::memory_order_relaxed); }
    int getShownRackRow() const override               { return shownRackRow.load (std::memory_order_relaxed); }
    void setShownRackRow (int row) override            { shownRackRow.store (juce::jlimit (0, numRacks - 1, row), std::memory_order_relaxed); }
    int getMixLock() const override                    { return mixLock.load (std::memory_order_relaxed); }
    void setMixLock (int locked) override              { mixLock.store (locked != 0 ? 1 : 0, std::memory_order_relaxed); }
    double getTempoBpm() const override                { return tempoBpm.load (std::memory_order_relaxed); }
    bool isDelayTimeLimited() const override           { return delayTimeLimited.load (std::memory_order_relaxed); }

    void addChangeListener (juce::ChangeListener* listener) override      { juce::ChangeBroadcaster::addChangeListener (listener); }
    void removeChangeListener (juce::ChangeListener* listener) override   { juce::ChangeBroadcaster::removeChangeListener (listener); }
    PresetLibrary& getPresetLibrary() override                            { return presetLibrary; }
    BVGlobalSettings& getGlobalSettings() override                        { return globalSettings; }
    void writePresetState (juce::MemoryBlock& destination) override      { writeState (destination, true); }
    void readPresetState (const void* data, size_t size) override;

    //==============================================================================================
    /** The 424-byte state applied when the library's default preset cannot be used. */
    static juce::MemoryBlock getBuiltInDefaultState();

    /** Declared for tests only: tests/support/ProcessorInternals.h defines it to reach the private
        members below. Production code never defines or uses it. */
    struct Internals;

private:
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

    void addHostParameter (const juce::String& identifier, const juce::String& name, float defaultValue);
    void applyDefaultPreset();

    /** Asks a slot of a rack (both in range) for a unit type, with the activate flag as given: the
        rack gives that unit its working memory before the request is stored (FXRack::request). Any
        thread but the audio thread. */
    void requestSlot (int rack, int slot, int type, bool activate);

    // Steps of a block (BlockProcessing.cpp).
    /** The block's first two channels: the input (the left one twice for a mono input) and the
        output (no right one for a mono output). */
    struct BlockChannels
    {
        const float* in0;
        const float* in1;
        float* out0;
        float* out1;
    };

    /** The frames a block runs through its passes at a time. */
    static constexpr int chunkLength = 64;

    float readParameter (int index) const noexcept;
    double readHostPosition() noexcept;
    void dispatchRackRow (int row, double hostPhase, double sampleRate) noexcept;
    void aimDelaySmoothers (double sampleRate) noexcept;
    void applyDelayParameters (double sampleRate) noexcept;
    void startBlock() noexcept;
    inline void readInputFrames (const BlockChannels&, int start, SampleFrame* frames, int count) noexcept;
    inline void runDelayLine (SampleFrame* frames, int count) noexcept;
    inline void writeOutputFrames (const BlockChannels&, int start, const SampleFrame* frames, int count) noexcept;

    // Steps of a state read (StateFormat.cpp).
    inline void readStoredParameterValues (juce::MemoryInputStream& in, bool isPreset);
    inline void readStoredSlotTypes (juce::MemoryInputStream& in);
    inline void applyPresetOnlyValues();
    inline void readHostTrailer (juce::MemoryInputStream& in);
    void applyStoredValue (int index, float value);
    void requestDelayTimeFromParameters();

    //==============================================================================================
    // Members, in the order they are built.

    /** The per-user settings file ("Zoom"), one record shared by every instance of the process.
        Message thread only. */
    BVGlobalSettings globalSettings { "Pivrel" };

    /** The delay engine; its buffer is sized by prepareToPlay. Other threads change its delay only
        through delayLine.requestDelayTime, which the next block applies. */
    BVInsertsDelayLine delayLine;

    /** Ramps for the delay parameters 0..9, in displayed units (Mix as 0..1). Audio thread. */
    ParamSmoother smoothers[10];

    /** Rows 0 "Pre", 1 "Loop", 2 "Post". */
    std::unique_ptr<FXRack> racks[numRacks];

    /** Limits the wet signal per channel at the Limiter Threshold; audio thread only. */
    DynamicsStage outputLimiter;

    /** Row-major: slotRequests[rack][slot]. */
    SlotRequest slotRequests[numRacks][numSlotsPerRack];

    std::atomic<double> tempoBpm { 120.0 };
    std::atomic<int32_t> layoutMode { 0 };
    std::atomic<int32_t> shownRackRow { 1 };
    std::atomic<int32_t> mixLock { 0 };
    std::atomic<bool> delayTimeLimited { false };

    /** The preset folders and the current preset; scanned at construction. Never touched by the
        audio thread. */
    PresetLibrary presetLibrary { "Pivrel" };

    std::array<juce::AudioParameterFloat*, numHostParameters> hostParameters {};
    int numHostParametersAdded = 0;

    /** Tells the host that the program changed, on the message loop's next turn after a preset
        read that started in the window: the host then asks for the program's name, which by then
        is the preset that the window made current. Built last, so it goes first and no notice
        reaches a processor that is being destroyed. Message thread. */
    struct ProgramChangeNotice final : private juce::AsyncUpdater
    {
        explicit ProgramChangeNotice (juce::AudioProcessor& p) : processor (p) {}
        ~ProgramChangeNotice() override                { cancelPendingUpdate(); }

        void post()                                    { triggerAsyncUpdate(); }

    private:
        void handleAsyncUpdate() override
        {
            processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
        }

        juce::AudioProcessor& processor;
    };

    ProgramChangeNotice programChangeNotice { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelAudioProcessor)
};
