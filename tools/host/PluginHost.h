#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace pivrel::hosting
{

/** Where the host's transport stands, as the plug-in's play head reports it. */
struct Transport
{
    double tempoBpm = 120.0;
    bool playing = false;
    /** Song position of the next processed sample, in quarter notes (beats). */
    double positionBeats = 0.0;
};

/** A plug-in channel layout as the host asks for it over the VST 2 interface: 0 channels stands for
    a missing bus, 1 for mono, 2 for stereo, more for a wider set. */
struct ChannelLayout
{
    int inputChannels = 2;
    int outputChannels = 2;
};

/**
    Hosts one VST 2 plug-in binary in this process through JUCE's own VST 2 hosting, the way a
    digital audio workstation does: the binary is opened with dlopen, its entry point creates the
    plug-in, and every call below goes through the plug-in's dispatcher or process function.

    Threads: everything runs on the calling thread, which must be the one that created the host
    (it becomes the JUCE message thread of the hosting side). The plug-in binary keeps its own
    copy of JUCE with its own message thread, as it would inside any other host.

    Lifetime: the plug-in instance lives as long as this object; the binary stays loaded while
    any host object of the process uses it.
*/
class PluginHost
{
public:
    /** Loads the plug-in binary at the given path and creates one instance at the given rate and
        block size. Returns nullptr and fills errorMessage when the binary cannot be loaded or its
        entry point gives no plug-in. */
    static std::unique_ptr<PluginHost> load (const juce::File& binary, juce::String& errorMessage,
                                             double sampleRate = 44100.0, int maximumBlockSize = 512);

    ~PluginHost();

    //==============================================================================
    /** The plug-in's own name (its effect name over VST 2). */
    juce::String getName() const;

    /** The channel counts the binary declares as its maximum (AEffect numInputs and numOutputs). */
    int getMaximumInputChannels() const;
    int getMaximumOutputChannels() const;

    /** The layout the plug-in reports for its main buses right now (asked through the VST 2
        speaker-arrangement query). */
    ChannelLayout getChannelLayout() const;

    /** Asks the plug-in for a layout through the VST 2 speaker-arrangement call and returns its
        answer. When it accepts, later prepare and process calls use that layout. When it refuses,
        the previous layout stays. Call it while the plug-in is not prepared. */
    bool requestChannelLayout (ChannelLayout layout);

    //==============================================================================
    /** Prepares for playback (VST 2 resume) with the current layout. Calls release first when the
        plug-in is already prepared. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Stops playback (VST 2 suspend). Does nothing when not prepared. */
    void release();

    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return currentSampleRate; }
    int getMaximumBlockSize() const noexcept { return currentBlockSize; }

    //==============================================================================
    int getNumParameters() const;

    /** The parameter's name as the binary reports it. */
    juce::String getParameterName (int index) const;

    /** What VST 2 carries as a parameter identifier: only the index, as text. The plug-in's own
        string identifiers do not cross the VST 2 interface. */
    juce::String getParameterIdentifier (int index) const;

    /** The parameter's value text as the binary formats it. */
    juce::String getParameterText (int index) const;

    /** Normalised value 0..1, read from and written to the binary. */
    float getParameter (int index) const;
    void setParameter (int index, float normalisedValue);

    //==============================================================================
    void setTransport (const Transport& newTransport);
    Transport getTransport() const;

    /** Processes the buffer in place. The buffer holds the input in its first input channels and
        receives the output in its first output channels; it needs max(inputs, outputs) channels
        and at most the prepared block size of samples. While the transport plays, its position
        advances by the block's length. Requires prepare. */
    void process (juce::AudioBuffer<float>& buffer);

    //==============================================================================
    /** The state block a host stores in its project (VST 2 chunk, bank form). */
    juce::MemoryBlock getState() const;

    /** Gives the plug-in a state block as a host restores a project (VST 2 chunk, bank form). */
    void setState (const void* data, size_t numBytes);

    /** Gives the plug-in a block through the VST 2 program-chunk call, the only path over which a
        host can hand a plug-in a single preset. */
    void setProgramState (const void* data, size_t numBytes);

    //==============================================================================
    /** The name of the plug-in's current program, asked as a host asks for it to list presets
        (VST 2 effGetProgramName, into a buffer of the interface's 24 characters and the end). */
    juce::String getCurrentProgramName();

    /** The name of a program by index (VST 2 effGetProgramNameIndexed); nothing when the plug-in
        answers that it has no such program. */
    std::optional<juce::String> getProgramName (int index);

    //==============================================================================
    /** The JUCE view of the hosted plug-in, for calls not wrapped here. */
    juce::AudioPluginInstance& getInstance() noexcept { return *instance; }

    /** The raw VST 2 dispatcher of the plug-in. */
    juce::pointer_sized_int dispatch (int opcode, int index, juce::pointer_sized_int value, void* ptr, float opt);

    /** The binary's AEffect, for callers that work with the VST 2 interface directly. */
    void* getAEffect() const { return effect(); }

private:
    class PlayHead;

    PluginHost (std::unique_ptr<juce::AudioPluginInstance>, double sampleRate, int blockSize);
    juce::AudioProcessorParameter& parameterAt (int index) const;
    void* effect() const;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<PlayHead> playHead;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::MidiBuffer noMidi;
    double currentSampleRate;
    int currentBlockSize;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (PluginHost)
};

/** Called during offline renders with the fraction done, 0..1. */
using ProgressCallback = std::function<void (double fractionDone)>;

/** Runs a whole signal through a prepared host, block by block (the host's prepared block size),
    and returns the output with the host's output channel count. The input must have the host's
    input channel count and is not changed. */
juce::AudioBuffer<float> renderOffline (PluginHost& host, const juce::AudioBuffer<float>& input,
                                        const ProgressCallback& progress = {});

} // namespace pivrel::hosting
