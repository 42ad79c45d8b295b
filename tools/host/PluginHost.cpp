/*
 * Hosts one VST 2 plug-in through JUCE's VST 2 format. load builds the instance from a binary
 * path, and the host attaches its own play head so the plug-in reads a tempo and position that
 * process advances. Queries and settings go either through the AudioPluginInstance API or straight
 * to the plug-in's VST 2 dispatcher. Callers must request a channel layout while unprepared, then
 * prepare before process. renderOffline drives a prepared host over a whole signal in blocks of
 * the prepared size.
 */
#include "tools/host/PluginHost.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cstddef>

namespace pivrel::hosting
{

// JUCE's VST 2 code sizes and copies speaker arrangements as if they held eight speakers. A header
// layer whose arrangement is shorter makes every speaker-arrangement call write past the block it
// allocates, so the host refuses to build against such a layer.
static_assert (sizeof (VstSpeakerArrangement)
                   >= offsetof (VstSpeakerArrangement, speakers) + 8 * sizeof (VstSpeakerProperties),
               "the VST 2 header layer must declare eight speakers per arrangement");

namespace
{
    // Zero, one and two channels map to the empty, mono and stereo types; any other count,
    // negative ones included, becomes user-defined.
    VstInt32 arrangementTypeFor (int numChannels)
    {
        switch (numChannels)
        {
            case 0:  return kSpeakerArrEmpty;
            case 1:  return kSpeakerArrMono;
            case 2:  return kSpeakerArrStereo;
            default: return kSpeakerArrUserDefined;
        }
    }

    /** One speaker arrangement with room for eight speakers, filled for a channel count. */
    VstSpeakerArrangement makeArrangement (int numChannels)
    {
        VstSpeakerArrangement arrangement {};
        arrangement.type = arrangementTypeFor (numChannels);
        arrangement.numChannels = numChannels;

        // Only the first eight speakers are filled, matching the static_assert above. Mono gets
        // one M speaker; stereo gets L at index 0 and R at index 1.
        for (int i = 0; i < juce::jmin (numChannels, 8); ++i)
            arrangement.speakers[i].type = numChannels == 1 ? kSpeakerM : (i == 0 ? kSpeakerL : kSpeakerR);

        return arrangement;
    }

    juce::AudioChannelSet channelSetFor (int numChannels)
    {
        // Zero or fewer channels is the VST 2 sign of a missing bus, so JUCE gets a disabled set
        // rather than an empty canonical one.
        if (numChannels <= 0)
            return juce::AudioChannelSet::disabled();

        return juce::AudioChannelSet::canonicalChannelSet (numChannels);
    }
}

//==============================================================================
class PluginHost::PlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        // The bar is fixed at four beats. At 120 BPM and positionBeats 6, a beat lasts 0.5 s, so
        // the time is 3 s, which is 132300 samples at 44100 Hz. The last bar starts at floor(6 /
        // 4) * 4 = 4.
        const auto secondsPerBeat = 60.0 / transport.tempoBpm;
        const auto seconds = transport.positionBeats * secondsPerBeat;

        info.setBpm (transport.tempoBpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setPpqPosition (transport.positionBeats);
        info.setPpqPositionOfLastBarStart (std::floor (transport.positionBeats / 4.0) * 4.0);
        info.setTimeInSeconds (seconds);
        info.setTimeInSamples ((juce::int64) std::llround (seconds * sampleRate));
        info.setIsPlaying (transport.playing);
        info.setIsRecording (false);
        info.setIsLooping (false);
        return info;
    }

    void advance (int numSamples)
    {
        // The position moves only while playing. At 120 BPM and 44100 Hz, a 512-sample block adds
        // 512 / 44100 * 2, about 0.0232 beats.
        if (transport.playing)
            transport.positionBeats += (double) numSamples / sampleRate * transport.tempoBpm / 60.0;
    }

    Transport transport;
    double sampleRate = 44100.0;
};

//==============================================================================
std::unique_ptr<PluginHost> PluginHost::load (const juce::File& binary, juce::String& errorMessage,
                                              double sampleRate, int maximumBlockSize)
{
    // This keeps JUCE initialised while the format opens the binary. The host object that is
    // returned holds its own initialiser member.
    juce::ScopedJuceInitialiser_GUI initialiser;

    if (! binary.existsAsFile())
    {
        errorMessage = "no plug-in binary at " + binary.getFullPathName();
        return nullptr;
    }

    juce::VSTPluginFormat format;
    juce::PluginDescription description;
    description.fileOrIdentifier = binary.getFullPathName();
    description.pluginFormatName = format.getName();

    juce::String formatError;
    // The binary's full path serves as the description's identifier, which is all the VST format
    // needs to open it.
    auto instance = format.createInstanceFromDescription (description, sampleRate, maximumBlockSize, formatError);

    if (instance == nullptr)
    {
        // The format's own error text is appended in parentheses only when it is non-empty.
        errorMessage = "cannot load " + binary.getFullPathName()
                       + (formatError.isNotEmpty() ? " (" + formatError + ")" : juce::String());
        return nullptr;
    }

    // The constructor is private, so std::make_unique cannot reach it; new is used inside this
    // member instead.
    return std::unique_ptr<PluginHost> (new PluginHost (std::move (instance), sampleRate, maximumBlockSize));
}

PluginHost::PluginHost (std::unique_ptr<juce::AudioPluginInstance> newInstance, double sampleRate, int blockSize)
    : playHead (std::make_unique<PlayHead>()),
      instance (std::move (newInstance)),
      currentSampleRate (sampleRate),
      currentBlockSize (blockSize)
{
    // The rate is set before the play head is attached, so the first position query already
    // converts beats to samples correctly.
    playHead->sampleRate = sampleRate;
    instance->setPlayHead (playHead.get());
}

PluginHost::~PluginHost()
{
    // The plug-in is suspended first, then stops referring to the play head, and the instance is
    // destroyed before the play head it pointed at.
    release();
    instance->setPlayHead (nullptr);
    instance.reset();
}

void* PluginHost::effect() const
{
    // JUCE calls visitVSTClient only for VST 2 instances. For any other kind, found stays null.
    struct FindEffect final : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { found = client.getAEffectPtr(); }
        void* found = nullptr;
    };

    FindEffect visitor;
    instance->getExtensions (visitor);
    jassert (visitor.found != nullptr);
    return visitor.found;
}

juce::pointer_sized_int PluginHost::dispatch (int opcode, int index, juce::pointer_sized_int value, void* ptr, float opt)
{
    return juce::VSTPluginFormat::dispatcher (instance.get(), opcode, index, value, ptr, opt);
}

//==============================================================================
juce::String PluginHost::getName() const
{
    // The last byte is forced to zero so that fromUTF8 stops inside the buffer even if the plug-in
    // filled all 256 bytes.
    char buffer[256] = {};
    juce::VSTPluginFormat::dispatcher (instance.get(), effGetEffectName, 0, 0, buffer, 0.0f);
    buffer[sizeof (buffer) - 1] = 0;
    return juce::String::fromUTF8 (buffer);
}

int PluginHost::getMaximumInputChannels() const
{
    return static_cast<AEffect*> (effect())->numInputs;
}

int PluginHost::getMaximumOutputChannels() const
{
    return static_cast<AEffect*> (effect())->numOutputs;
}

ChannelLayout PluginHost::getChannelLayout() const
{
    VstSpeakerArrangement* in = nullptr;
    VstSpeakerArrangement* out = nullptr;

    // The value argument carries the address of the input pointer and ptr the address of the
    // output pointer, and the plug-in points both at its own arrangements. A zero answer or a null
    // pointer falls back to JUCE's channel totals.
    if (juce::VSTPluginFormat::dispatcher (instance.get(), effGetSpeakerArrangement, 0,
                                           (juce::pointer_sized_int) &in, &out, 0.0f) == 0
        || in == nullptr || out == nullptr)
        return { instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels() };

    return { in->numChannels, out->numChannels };
}

bool PluginHost::requestChannelLayout (ChannelLayout layout)
{
    jassert (! prepared);

    // Both arrangements live on the stack only for the duration of the dispatcher call.
    auto in = makeArrangement (layout.inputChannels);
    auto out = makeArrangement (layout.outputChannels);

    const auto accepted = juce::VSTPluginFormat::dispatcher (instance.get(), effSetSpeakerArrangement, 0,
                                                             (juce::pointer_sized_int) &in, &out, 0.0f) != 0;

    // JUCE's bus layout changes only when the plug-in accepts, so the two views of the layout stay
    // in step.
    if (accepted)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (channelSetFor (layout.inputChannels));
        buses.outputBuses.add (channelSetFor (layout.outputChannels));
        instance->setBusesLayout (buses);
    }

    return accepted;
}

//==============================================================================
void PluginHost::prepare (double sampleRate, int maximumBlockSize)
{
    // Releasing first means a second prepare gives the plug-in a suspend before the new resume.
    release();

    currentSampleRate = sampleRate;
    currentBlockSize = maximumBlockSize;
    playHead->sampleRate = sampleRate;

    // The stored rate and block size are set before prepareToPlay, so the processor's own values
    // match what it is prepared with.
    instance->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    instance->prepareToPlay (sampleRate, maximumBlockSize);
    prepared = true;
}

void PluginHost::release()
{
    if (! prepared)
        return;

    instance->releaseResources();
    prepared = false;
}

//==============================================================================
int PluginHost::getNumParameters() const
{
    return instance->getParameters().size();
}

juce::AudioProcessorParameter& PluginHost::parameterAt (int index) const
{
    // juce::Array's operator[] returns null for an index out of range; the jassert catches that in
    // debug builds.
    auto* parameter = instance->getParameters()[index];
    jassert (parameter != nullptr);
    return *parameter;
}

juce::String PluginHost::getParameterName (int index) const
{
    return parameterAt (index).getName (1024);
}

juce::String PluginHost::getParameterIdentifier (int index) const
{
    // Parameters that carry no hosted ID fall back to their index, so index 7 becomes "7".
    if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameterAt (index)))
        return withId->getParameterID();

    return juce::String (index);
}

juce::String PluginHost::getParameterText (int index) const
{
    return parameterAt (index).getCurrentValueAsText();
}

float PluginHost::getParameter (int index) const
{
    return parameterAt (index).getValue();
}

void PluginHost::setParameter (int index, float normalisedValue)
{
    parameterAt (index).setValue (normalisedValue);
}

//==============================================================================
void PluginHost::setTransport (const Transport& newTransport)
{
    playHead->transport = newTransport;
}

Transport PluginHost::getTransport() const
{
    return playHead->transport;
}

void PluginHost::process (juce::AudioBuffer<float>& buffer)
{
    jassert (prepared);
    jassert (buffer.getNumSamples() <= currentBlockSize);
    jassert (buffer.getNumChannels() >= juce::jmax (instance->getTotalNumInputChannels(),
                                                    instance->getTotalNumOutputChannels()));

    // The buffer is cleared on every block because a plug-in may leave MIDI in it; the host never
    // sends any.
    noMidi.clear();
    instance->processBlock (buffer, noMidi);
    // The advance happens after processing, so during processBlock the play head reports the
    // block's first sample.
    playHead->advance (buffer.getNumSamples());
}

//==============================================================================
juce::MemoryBlock PluginHost::getState() const
{
    juce::MemoryBlock state;
    // false asks for the bank form of the chunk; setProgramState passes true for the program form.
    juce::VSTPluginFormat::getChunkData (instance.get(), state, false);
    return state;
}

void PluginHost::setState (const void* data, size_t numBytes)
{
    juce::VSTPluginFormat::setChunkData (instance.get(), data, (int) numBytes, false);
}

void PluginHost::setProgramState (const void* data, size_t numBytes)
{
    juce::VSTPluginFormat::setChunkData (instance.get(), data, (int) numBytes, true);
}

//==============================================================================
namespace
{
    /** A program-name buffer as VST 2 hosts pass it: the interface's 24 characters and the end,
        with room to spare so that a plug-in writing too much shows as a long name, not a crash. */
    struct ProgramNameBuffer
    {
        // The buffer is 89 zeroed bytes: 24 characters, the terminator, and 64 bytes of slack.
        char text[24 + 1 + 64] {};
        juce::String toString() const { return juce::String::fromUTF8 (text); }
    };
}

juce::String PluginHost::getCurrentProgramName()
{
    ProgramNameBuffer buffer;
    dispatch (effGetProgramName, 0, 0, buffer.text, 0.0f);
    return buffer.toString();
}

std::optional<juce::String> PluginHost::getProgramName (int index)
{
    ProgramNameBuffer buffer;

    // A zero answer means the plug-in has no program at that index.
    if (dispatch (effGetProgramNameIndexed, index, -1, buffer.text, 0.0f) == 0)
        return std::nullopt;

    return buffer.toString();
}

//==============================================================================
juce::AudioBuffer<float> renderOffline (PluginHost& host, const juce::AudioBuffer<float>& input,
                                        const ProgressCallback& progress)
{
    jassert (host.isPrepared());

    auto& plugin = host.getInstance();
    const auto numIn = plugin.getTotalNumInputChannels();
    const auto numOut = plugin.getTotalNumOutputChannels();
    const auto numSamples = input.getNumSamples();
    const auto blockSize = host.getMaximumBlockSize();

    juce::AudioBuffer<float> output (numOut, numSamples);
    // The block has max(inputs, outputs) channels, as process requires, and at least one channel
    // even for a plug-in with no inputs or outputs.
    juce::AudioBuffer<float> block (juce::jmax (numIn, numOut, 1), blockSize);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // For 1000 samples with a block size of 512, the blocks are 512 and 488 samples long, and
        // progress reports 0.512 and then 1.0. An empty input runs no block, returns zero samples
        // and never calls progress.
        const auto length = juce::jmin (blockSize, numSamples - start);
        // Only the last block shrinks, and the existing allocation is reused. clear then silences
        // input channels that receive no copy.
        block.setSize (block.getNumChannels(), length, false, false, true);
        block.clear();

        // Only the channels present in both the plug-in and the input are copied; any others stay
        // silent.
        for (int ch = 0; ch < juce::jmin (numIn, input.getNumChannels()); ++ch)
            block.copyFrom (ch, 0, input, ch, start, length);

        host.process (block);

        for (int ch = 0; ch < numOut; ++ch)
            output.copyFrom (ch, start, block, ch, 0, length);

        if (progress)
            progress ((double) (start + length) / (double) numSamples);
    }

    return output;
}

} // namespace pivrel::hosting
