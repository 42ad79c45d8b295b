#include "processor/PivrelAudioProcessor.h"

#include "processor/FXUnit.h"
#include "processor/NoteValue.h"

#include <cmath>

namespace
{
    constexpr double fallbackTempo = 120.0;

    /** 2 GB of frames (8.1 s at about 16 MHz); a longer line is not attempted. */
    constexpr int maximumDelayLineFrames = 1 << 27;

    /** The effective sample rate: a host rate below 44.1 kHz (or none at all) runs as 44.1 kHz. */
    double effectiveSampleRate (double hostRate) noexcept
    {
        return std::isfinite (hostRate) && hostRate > 44100.0 ? hostRate : 44100.0;
    }

    inline float finiteOrZero (float x) noexcept     { return std::isfinite (x) ? x : 0.0f; }
}

/** Every read of a host parameter on the audio side goes through here: a value that is not
    finite (a host or a stored state can hand one over) reads as 0, anything else is held to 0..1. */
float PivrelAudioProcessor::readParameter (int index) const noexcept
{
    const float v = hostParameter (index)->get();

    if (! std::isfinite (v))
        return 0.0f;

    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

/** Reads tempo and song position from the host. Stores the tempo (120 when the host gives none,
    or one that is not finite and positive) and returns the block's oscillator phase in radians,
    or -1 when the host is not playing or has no position. Without a play head the tempo stays. */
double PivrelAudioProcessor::readHostPosition() noexcept
{
    auto* head = getPlayHead();

    if (head == nullptr)
        return -1.0;

    const auto position = head->getPosition();

    if (! position.hasValue())
    {
        tempoBpm.store (fallbackTempo, std::memory_order_relaxed);
        return -1.0;
    }

    const auto bpm = position->getBpm();
    const bool usableTempo = bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0;
    tempoBpm.store (usableTempo ? *bpm : fallbackTempo, std::memory_order_relaxed);

    if (! position->getIsPlaying())
        return -1.0;

    const auto ppq = position->getPpqPosition();
    const double quarterNotes = ppq.hasValue() && std::isfinite (*ppq) ? *ppq : 0.0;
    return juce::MathConstants<double>::twoPi * std::fmod (quarterNotes, 512.0);
}

/** The slot hand-over of one rack row, then its 28 host parameters to the active units. */
void PivrelAudioProcessor::dispatchRackRow (int row, double hostPhase, double sr) noexcept
{
    auto& rack = *racks[row];

    for (int s = 0; s < rack.numSlots; ++s)
    {
        // Taking the flag first (acquire) guarantees that a flagged request's type is seen with
        // it; taking it with an exchange never clears a flag that a writer sets meanwhile.
        auto& request = slotRequests[row][s];
        const bool activate = request.activate.exchange (false, std::memory_order_acquire);
        const int type = request.type.load (std::memory_order_acquire);   // with the unit's working memory
        rack.setActiveType (s, FXUnitType::isValid (type) ? type : FXUnitType::empty, activate);
    }

    const int base = firstRackParameter + numParametersPerRack * row;
    const double bpm = tempoBpm.load (std::memory_order_relaxed);

    for (int k = 0; k < 7 * rack.numSlots; ++k)
    {
        const float v = readParameter (base + k);
        const bool isSwitch = k >= rack.numUnitParameters;
        auto* unit = rack.activeUnit (isSwitch ? k - rack.numUnitParameters : k / 6);
        const int index = isSwitch ? 6 : k % 6;

        if (unit->isParameterSynced (index))
        {
            const int lo = lowestNoteIndexForRate (unit->getSyncMinRate());
            const int hi = highestNoteIndexForRate (unit->getSyncMaxRate());
            const int i = noteValueIndexFor (v, lo, hi > lo ? hi : lo);
            const double value = noteValueAt (i);
            unit->setSyncedParameter (index, v, (60.0 / bpm) * (1.0 / value), sr);

            if (hostPhase != -1.0)
            {
                const double unitPhase = value * hostPhase;

                if (unitPhase >= 0.0)
                    unit->setHostPhase (unitPhase);
            }
        }
        else if (! isSwitch)
        {
            if (index < unit->getNumParameters())
                unit->setParameter (index, v);
        }
        else
        {
            unit->setBypassed (v > 0.5f);
        }
    }
}

/** Points the smoothers of Feedback (0..2), Mix (0..1), the modulation's frequency (0..4 Hz), mix
    and depth (up to 22 ms in samples) at their parameters' values. */
void PivrelAudioProcessor::aimDelaySmoothers (double sr) noexcept
{
    smoothers[DelayParameter::feedback].setTarget (2.0f * readParameter (DelayParameter::feedback));
    smoothers[DelayParameter::mix].setTarget (readParameter (DelayParameter::mix));
    smoothers[DelayParameter::modulationFreq].setTarget (4.0f * readParameter (DelayParameter::modulationFreq));
    smoothers[DelayParameter::modulationMix].setTarget (readParameter (DelayParameter::modulationMix));
    smoothers[DelayParameter::modulationDepth].setTarget (readParameter (DelayParameter::modulationDepth) * 0.022f * (float) sr);
}

/** Maps the delay-section parameters onto the delay line and the smoothers' targets. */
void PivrelAudioProcessor::applyDelayParameters (double sr) noexcept
{
    auto& line = delayLine;
    const float time = readParameter (DelayParameter::time);

    if (readParameter (DelayParameter::sync) >= 0.5f)
    {
        const int i = noteValueIndexFor (time, 0, numNoteValues - 1);
        const double bpm = tempoBpm.load (std::memory_order_relaxed);
        const float samples = (float) (sr * (60.0 / bpm) * (1.0 / noteValueAt (i)));
        const float limit = 8.0f * (float) sr;
        delayTimeLimited.store (samples > limit, std::memory_order_relaxed);
        line.setDelayTarget (samples < limit ? samples : limit);
    }
    else
    {
        line.setDelayTarget (time * 4.0f * line.sampleRate);
        delayTimeLimited.store (false, std::memory_order_relaxed);
    }

    line.setDirectMode (readParameter (DelayParameter::feedbackMode) >= 0.5f);

    aimDelaySmoothers (sr);

    const auto& thresholdRow = delayParameters[DelayParameter::limiterThreshold];
    smoothers[DelayParameter::limiterThreshold].setTarget (thresholdRow.toDisplay (readParameter (DelayParameter::limiterThreshold)));

    line.setFreezeMode (readParameter (DelayParameter::freezeMode) >= 0.5f ? 1 : 0);

    const bool freeze = readParameter (DelayParameter::freeze) >= 0.5f;

    if (freeze != line.isFrozen())
        line.setFrozen (freeze);
}

//==================================================================================================
void PivrelAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const double sr = effectiveSampleRate (sampleRate);
    const double frames = sr * (double) 8.1f;

    delayLine.discardPendingDelayTime();   // this preparation sets the delay itself

    // A rate so high that the line cannot be held leaves it without a buffer: processBlock then
    // passes the input through instead of reading memory it does not have.
    if (frames < (double) maximumDelayLineFrames)
        delayLine.setLength ((int) frames);
    else
        delayLine.setLength (0);
    delayLine.clear();
    delayLine.setSampleRate ((float) sr);

    aimDelaySmoothers (sr);

    for (auto& s : smoothers)
        s.snap();

    delayLine.setDelayTarget (readParameter (DelayParameter::time) * 4.0f * delayLine.sampleRate);
    delayLine.updateReadPosition();

    delayLine.setFeedbackGain (smoothers[DelayParameter::feedback].getCurrent());
    delayLine.setModulationFrequency (smoothers[DelayParameter::modulationFreq].getCurrent());
    delayLine.setModulationDepth (smoothers[DelayParameter::modulationDepth].getCurrent());

    for (int r = 0; r < numRacks; ++r)
    {
        auto* rack = racks[(size_t) r].get();

        // Units that their slot neither runs nor is asked for give their working memory back here,
        // where no audio runs; the rest get theirs sized for the new rate.
        for (int s = 0; s < rack->numSlots; ++s)
            rack->releaseUnusedMemory (s, slotRequests[r][s]);

        rack->setSampleRate ((float) sr);

        for (int s = 0; s < rack->numSlots; ++s)
            rack->activeUnit (s)->reset();

        rack->prepareAll();
    }
}

void PivrelAudioProcessor::releaseResources()
{
}

//==================================================================================================
void PivrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const int ins = juce::jmin (getTotalNumInputChannels(), numChannels);
    const int outs = juce::jmin (getTotalNumOutputChannels(), numChannels);

    for (int ch = juce::jmin (ins, 2); ch < outs; ++ch)
        buffer.clear (ch, 0, numSamples);

    // Before any preparation (or when the line's memory could not be had) the input passes as it is.
    if (! delayLine.hasBuffer() || ins < 1 || outs < 1)
        return;

    startBlock();

    const BlockChannels channels { buffer.getReadPointer (0),
                                   buffer.getReadPointer (ins >= 2 ? 1 : 0),
                                   buffer.getWritePointer (0),
                                   outs >= 2 ? buffer.getWritePointer (1) : nullptr };

    // The block runs in chunks of frames, each in three passes: the Pre rack over the chunk, then the
    // delay line (with the Loop rack inside its feedback) frame by frame, then the Post rack and the
    // output stage. The Pre rack's frames depend only on the input and the Post rack's only on the
    // line's output, so every unit, smoother and the line see the same calls in the same order as in
    // one frame-by-frame pass, and the output has the same bits; running a rack slot by slot over a
    // chunk lets consecutive frames of a unit overlap in the processor.
    SampleFrame chunk[chunkLength];

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int count = juce::jmin (chunkLength, numSamples - start);

        readInputFrames (channels, start, chunk, count);
        racks[0]->processFrames (chunk, count);
        runDelayLine (chunk, count);
        racks[2]->processFrames (chunk, count);
        writeOutputFrames (channels, start, chunk, count);
    }
}

/** What every block does before its frames: the rate, a pending delay change, the host's tempo
    and position, the slot hand-over and parameters of the three rack rows, the delay section. */
void PivrelAudioProcessor::startBlock() noexcept
{
    const double sr = effectiveSampleRate (getSampleRate());
    delayLine.setSampleRate ((float) sr);
    delayLine.applyPendingDelayTime();

    const double hostPhase = readHostPosition();

    for (int row = 0; row < numRacks; ++row)
        dispatchRackRow (row, hostPhase, sr);

    applyDelayParameters (sr);
}

/** The input as frames [left, right, 0, 0], a sample that is not finite read as 0. */
inline void PivrelAudioProcessor::readInputFrames (const BlockChannels& channels, int start, SampleFrame* frames, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        frames[i] = SampleFrame();
        frames[i].lanes[0] = finiteOrZero (channels.in0[start + i]);
        frames[i].lanes[1] = finiteOrZero (channels.in1[start + i]);
    }
}

/** The delay line frame by frame, the ramping delay-section smoothers stepped into it first. */
inline void PivrelAudioProcessor::runDelayLine (SampleFrame* frames, int count) noexcept
{
    auto& feedbackSmoother = smoothers[DelayParameter::feedback];
    auto& frequencySmoother = smoothers[DelayParameter::modulationFreq];
    auto& modMixSmoother = smoothers[DelayParameter::modulationMix];
    auto& depthSmoother = smoothers[DelayParameter::modulationDepth];

    for (int i = 0; i < count; ++i)
    {
        if (feedbackSmoother.isRamping())
            delayLine.setFeedbackGain (feedbackSmoother.next());

        if (frequencySmoother.isRamping())
            delayLine.setModulationFrequency (frequencySmoother.next());

        delayLine.setModulationMix (modMixSmoother.next());

        if (depthSmoother.isRamping())
            delayLine.setModulationDepth (depthSmoother.next());

        frames[i] = delayLine.processFrame (frames[i]);
    }
}

/** The output stage: the wet frames through the output limiter, mixed with the dry input, anything
    not finite written as 0. A single output channel carries the right lane (written last). */
inline void PivrelAudioProcessor::writeOutputFrames (const BlockChannels& channels, int start, const SampleFrame* frames, int count) noexcept
{
    auto& thresholdSmoother = smoothers[DelayParameter::limiterThreshold];
    auto& mixSmoother = smoothers[DelayParameter::mix];

    for (int i = 0; i < count; ++i)
    {
        const int n = start + i;
        const float dryL = finiteOrZero (channels.in0[n]);
        const float dryR = finiteOrZero (channels.in1[n]);
        const float wetL = finiteOrZero (frames[i].lanes[0]);
        const float wetR = finiteOrZero (frames[i].lanes[1]);

        const float threshold = thresholdSmoother.next();
        outputLimiter.leftCurve.setThreshold (threshold);
        outputLimiter.rightCurve.setThreshold (threshold);
        const float gL = DynamicsStage::computeGain (outputLimiter.leftCurve, wetL);
        const float gR = DynamicsStage::computeGain (outputLimiter.rightCurve, wetR);

        const float m = mixSmoother.next();
        const float outL = dryL * (1.0f - m) + m * gL * wetL;
        const float outR = dryR * (1.0f - m) + m * gR * wetR;

        channels.out0[n] = finiteOrZero (outL);

        if (channels.out1 != nullptr)
            channels.out1[n] = finiteOrZero (outR);
        else
            channels.out0[n] = finiteOrZero (outR);
    }
}
