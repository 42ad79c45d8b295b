#include "processor/BVInsertsDelayLine.h"

#include "processor/FXRack.h"
#include "units/dsp/FourLane.h"
#include "units/dsp/Pi.h"

#include <cmath>
#include <cstdio>
#include <cstring>

static_assert (std::atomic<uint64_t>::is_always_lock_free, "the delay hand-over must be lock-free");

namespace
{
    inline float finiteOrZero (float x) noexcept     { return std::isfinite (x) ? x : 0.0f; }

    /** Lanes that are NaN or infinite become 0. */
    inline F4 finiteLanes (const F4& x) noexcept
    {
        return (x - x == F4 (0.0f)) & x;
    }
}

BVInsertsDelayLine::BVInsertsDelayLine()
{
    freezeGain.setRampLength (1024);
    delayTime.setRampLength (256);
}

BVInsertsDelayLine::~BVInsertsDelayLine() = default;

bool BVInsertsDelayLine::setLength (int newLength)
{
    if (newLength <= 0)
    {
        length = 0;
        frames.release();
        return false;
    }

    if (newLength < 2)
        newLength = 2;

    if (length > 0 && newLength == length)
        return true;

    length = 0;

    if (! frames.allocate ((size_t) newLength))
    {
        frames.release();
        return false;
    }

    length = newLength;
    clear();   // indices, delay and feedback path must fit the new buffer before any read
    return true;
}

void BVInsertsDelayLine::setSampleRate (float sr) noexcept
{
    if (! (sr > 0.0f) || ! std::isfinite (sr))
        sr = 44100.0f;

    sampleRate = sr;
    publishedSampleRate.store (sr, std::memory_order_relaxed);

    const float sqrt2 = std::sqrt (2.0f);

    // 25 Hz Butterworth high-pass
    {
        const F4 k = tan4 (F4 (dsp::pi * 25.0f / sr));
        const F4 kk = k * k;
        const F4 d = F4 (1.0f) + F4 (sqrt2) * k + kk;
        highPass.b0 = F4 (1.0f) / d;
        highPass.b1 = F4 (-2.0f) / d;
        highPass.b2 = F4 (1.0f) / d;
        highPass.a1 = F4 (2.0f) * (kk - F4 (1.0f)) / d;
        highPass.a2 = (F4 (1.0f) - F4 (sqrt2) * k + kk) / d;
    }

    // 18 kHz Butterworth low-pass
    {
        const F4 c = F4 (1.0f) / tan4 (F4 (dsp::pi * 18000.0f / sr));
        const F4 cc = c * c;
        const F4 d = F4 (1.0f) + F4 (sqrt2) * c + cc;
        lowPass.b0 = F4 (1.0f) / d;
        lowPass.b1 = F4 (2.0f) / d;
        lowPass.b2 = F4 (1.0f) / d;
        lowPass.a1 = F4 (2.0f) * (F4 (1.0f) - cc) / d;
        lowPass.a2 = (F4 (1.0f) - F4 (sqrt2) * c + cc) / d;
    }
}

float BVInsertsDelayLine::maximumDelay() const noexcept
{
    return length > 0 ? (float) (length - 1) : 0.0f;
}

void BVInsertsDelayLine::resetFeedbackPath() noexcept
{
    highPass.reset();
    lowPass.reset();
    feedbackFrame = SampleFrame();
}

void BVInsertsDelayLine::clear() noexcept
{
    if (length <= 0)
        return;

    frames.clear();
    readIndex = writeIndex = 0;
    previousFrame = SampleFrame();
    resetFeedbackPath();

    const float top = maximumDelay();

    const float target = delayTime.getTarget();

    if (! (target <= top))
        delayTime.restAt (std::isfinite (target) && target > top ? top : 0.0f, delayTime.getRampLength());
    else
        delayTime.snap();

    computeReadPosition();
}

void BVInsertsDelayLine::updateReadPosition() noexcept
{
    delayTime.snap();

    if (length > 0)
        computeReadPosition();
}

void BVInsertsDelayLine::setDelayTarget (float samples) noexcept
{
    samples = finiteOrZero (samples);

    if (samples < 0.0f)
        samples = 0.0f;

    if (length > 0 && samples > maximumDelay())
        samples = maximumDelay();

    delayTime.setTarget (samples, (int) (sampleRate * 0.5f));
}

void BVInsertsDelayLine::setFeedbackGain (float gain) noexcept
{
    gain = finiteOrZero (gain);
    F4 (gain).store (feedbackGain);
}

void BVInsertsDelayLine::setModulationFrequency (float hz) noexcept
{
    oscillator.setFrequency (hz, sampleRate);
}

void BVInsertsDelayLine::setModulationDepth (float samples) noexcept
{
    samples = finiteOrZero (samples);

    if (samples < 0.0f)
        samples = 0.0f;

    modDepth = samples;
    modulationOn = samples > 0.0f;
}

void BVInsertsDelayLine::setFrozen (bool on) noexcept
{
    if (on && ! frozen)
    {
        // Restart the fade-in from silence even when the gain already heads for 1.
        freezeGain.startFrom (0.0f, 1.0f, crossfadeLength);
    }

    frozen = on;
}

void BVInsertsDelayLine::computeReadPosition() noexcept
{
    const float d = delayTime.getCurrent();
    delay = d > 0.0f ? d : 0.0f;

    const int whole = (int) delay;
    readIndex = writeIndex - whole;

    if (readIndex < 0)
        readIndex += length;

    if (readIndex < 0 || readIndex >= length)
    {
        std::puts ("BVInsertsDelayLine -> Warning! Invalid read index");
        readIndex = 0;
    }

    fromStereo (frames[readIndex > 0 ? readIndex - 1 : readIndex - 1 + length]).store (previousFrame);

    const float frac = delay - (float) whole;
    F4 (frac).store (fraction);
    F4 (1.0f - frac).store (oneMinusFraction);

    freezeCounter = 0;

    const int half = (int) ((double) whole * 0.5);
    crossfadeLength = half < 8820 ? half : 8820;
    freezeGain.setRampLength (crossfadeLength);

    maxModulationOffset = length - 1 - whole;

    if (maxModulationOffset < 0)
        maxModulationOffset = 0;
}

SampleFrame BVInsertsDelayLine::processFrame (const SampleFrame& input) noexcept
{
    followDelayRamp();

    const F4 delayed = readDelayed();
    SampleFrame wet = modulationOn ? readModulated() : delayed.toFrame();

    if ((int) delay < 1)
        wet = input;

    if (! directMode && loopRack != nullptr)
        loopRack->processFrame (wet);

    const F4 feedback = filterFeedback (wet);

    if (! frozen)
        writeInputWithFeedback (F4 (input), wet);
    else
        recirculateFrozen (delayed, wet);

    advanceIndices();
    limitFeedback (feedback);
    return wet;
}

/** A gliding delay takes its next step and moves the read position with it. */
inline void BVInsertsDelayLine::followDelayRamp() noexcept
{
    if (delayTime.isRamping())
    {
        delayTime.next();
        computeReadPosition();
    }
}

/** The frame at the delay, interpolated between the stored frame at readIndex and the one before
    it; the stored frame becomes the next sample's previous one. */
inline F4 BVInsertsDelayLine::readDelayed() noexcept
{
    const F4 stored = fromStereo (frames[readIndex]);
    const F4 y = F4 (fraction) * F4 (previousFrame) + F4 (oneMinusFraction) * stored;
    stored.store (previousFrame);
    return y;
}

/** The frame at the delay shortened by the oscillator's offset (never past the line's start),
    interpolated between the two frames around it. Steps the oscillator. */
inline SampleFrame BVInsertsDelayLine::readModulated() noexcept
{
    const float o = oscillator.nextValue();
    const float offset = modMix * o * modDepth;
    int n = (int) offset;
    const float f = offset - (float) n;

    if (n > maxModulationOffset)
        n = maxModulationOffset;

    int r = readIndex - n;

    if (r < 0)
        r += length;

    const int older = r > 0 ? r - 1 : length - 1;
    SampleFrame wet;
    (F4 (1.0f - f) * fromStereo (frames[r]) + F4 (f) * fromStereo (frames[older])).store (wet);
    return wet;
}

/** The feedback path's filters (25 Hz high-pass, 18 kHz low-pass) over the wet frame. */
inline F4 BVInsertsDelayLine::filterFeedback (const SampleFrame& wet) noexcept
{
    return lowPass.process (highPass.process (F4 (wet)));
}

/** Writes the input plus the previous sample's feedback, saturated (tanh); in DIRECT mode that
    signal also runs through the Loop rack, becomes the wet frame and is written as the rack left
    it. Lanes that are not finite are written as 0. */
inline void BVInsertsDelayLine::writeInputWithFeedback (const F4& x, SampleFrame& wet) noexcept
{
    const F4 t = x + F4 (feedbackFrame) * F4 (feedbackGain);
    const F4 e = exp4 (clamp4 (t * F4 (2.0f), F4 (-88.3762589f), F4 (88.3762589f)));
    const F4 s = (e - F4 (1.0f)) / (e + F4 (1.0f));

    if (directMode)
    {
        s.store (wet);

        if (loopRack != nullptr)
            loopRack->processFrame (wet);

        frames[writeIndex] = toStereo (finiteLanes (F4 (wet)));
    }
    else
    {
        frames[writeIndex] = toStereo (finiteLanes (s));
    }
}

/** Frozen: the line recirculates unchanged, and the frozen output (the delayed frame in "Pre"
    mode, the Loop rack's output in "Post") fades out and back in around each turn of the loop. */
inline void BVInsertsDelayLine::recirculateFrozen (const F4& delayed, SampleFrame& wet) noexcept
{
    const int whole = (int) delay;

    if (++freezeCounter >= whole)
    {
        freezeCounter = 0;
        freezeGain.setTarget (1.0f);
    }
    else if (freezeCounter == whole - crossfadeLength - 1)
    {
        freezeGain.setTarget (0.0f);
    }

    frames[writeIndex] = frames[readIndex];

    if (freezeMode == 0)
        delayed.store (wet);

    (F4 (freezeGain.next()) * F4 (wet)).store (wet);
}

inline void BVInsertsDelayLine::advanceIndices() noexcept
{
    if (++readIndex >= length)
        readIndex = 0;

    if (++writeIndex >= length)
        writeIndex = 0;
}

/** Keeps the filtered frame, through the soft-knee limiter, as the next sample's feedback; a
    feedback path that turned non-finite starts again from silence. */
inline void BVInsertsDelayLine::limitFeedback (const F4& filtered) noexcept
{
    const float fbL = filtered[0], fbR = filtered[1];

    if (std::isfinite (fbL) && std::isfinite (fbR))
    {
        feedbackFrame.lanes[0] = fbL * DynamicsStage::computeGain (feedbackLimiter.fixedCurve, fbL);
        feedbackFrame.lanes[1] = fbR * DynamicsStage::computeGain (feedbackLimiter.fixedCurve, fbR);
        feedbackFrame.lanes[2] = 0.0f;
        feedbackFrame.lanes[3] = 0.0f;
    }
    else
    {
        resetFeedbackPath();
    }
}

void BVInsertsDelayLine::requestDelayTime (float samples, bool jump) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &samples, sizeof (bits));
    pendingDelay.store ((uint64_t) bits | pendingFlag | (jump ? jumpFlag : 0), std::memory_order_release);
}

bool BVInsertsDelayLine::applyPendingDelayTime() noexcept
{
    const uint64_t word = pendingDelay.exchange (0, std::memory_order_acquire);

    if ((word & pendingFlag) == 0)
        return false;

    const uint32_t bits = (uint32_t) (word & 0xffffffffu);
    float samples;
    std::memcpy (&samples, &bits, sizeof (samples));

    setDelayTarget (samples);

    if ((word & jumpFlag) != 0)
        updateReadPosition();

    return true;
}

void BVInsertsDelayLine::discardPendingDelayTime() noexcept
{
    pendingDelay.store (0, std::memory_order_relaxed);
}
