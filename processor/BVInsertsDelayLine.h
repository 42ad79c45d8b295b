#pragma once

#include "processor/BVWaveTableOscillator.h"
#include "processor/DynamicsStage.h"
#include "processor/ParamSmoother.h"
#include "processor/SampleFrame.h"
#include "units/dsp/AlignedBuffer.h"
#include "units/dsp/Biquad4.h"

#include <atomic>
#include <cstdint>

class FXRack;

/** The processor's delay engine: a circular line of stereo frames read at a fractional, ramped
    delay, lengthened by a wavetable oscillator; a feedback path (25 Hz high-pass, 18 kHz low-pass,
    soft-knee limiter at +10 dB) mixed with the input and saturated before it is written; the freeze
    loop; and the Loop rack, placed either on the delayed signal (NORM) or on the signal written
    into the line (DIRECT).

    Threads: the setters and processFrame run on the audio thread inside processBlock; setLength,
    clear, setSampleRate and updateReadPosition also run from prepareToPlay on the host's thread.
    Other threads change the delay only through requestDelayTime, which the audio thread applies at
    its next block. The line takes no lock.

    Safety: every delay and modulation offset is held inside the line whatever sample rates came
    before, non-finite settings count as 0, nothing non-finite is ever written into the line, and a
    feedback path that turns non-finite is reset.
*/
class BVInsertsDelayLine
{
public:
    BVInsertsDelayLine();
    ~BVInsertsDelayLine();

    BVInsertsDelayLine (const BVInsertsDelayLine&) = delete;
    BVInsertsDelayLine& operator= (const BVInsertsDelayLine&) = delete;

    /** Makes the line `frames` long. A new buffer starts cleared (see clear); an existing buffer of
        that length is kept as it is. Allocates: prepareToPlay only. Returns false, leaving the line
        without a buffer (length 0), for a length of 0 or less or when the memory cannot be had. */
    bool setLength (int frames);

    /** True once the line has a buffer; processFrame needs one. */
    bool hasBuffer() const noexcept                       { return length > 0; }

    /** Stores the effective sample rate and redesigns both feedback filters for it; filter states
        are kept. */
    void setSampleRate (float sr) noexcept;

    /** Zeroes the line and the feedback path (both filters' state and the feedback frame), moves
        both indices to 0, lowers the delay target to the line's last frame when above it and jumps
        the delay there. The oscillator phase, the freeze state and the freeze gain are kept.
        Does nothing while the line has no buffer. */
    void clear() noexcept;

    /** Ends any delay ramp at its target and recomputes the read position. */
    void updateReadPosition() noexcept;

    /** Starts a half-second glide of the delay to `samples` (a target equal to the current one
        changes nothing). Non-finite values count as 0; the target is held inside the line. */
    void setDelayTarget (float samples) noexcept;

    void setFeedbackGain (float gain) noexcept;
    void setModulationFrequency (float hz) noexcept;
    /** 0..1; anything else (or not finite) is held to that range, NaN to 0. */
    void setModulationMix (float mix) noexcept
    {
        modMix = mix > 0.0f ? (mix < 1.0f ? mix : 1.0f) : 0.0f;
    }
    /** Modulation depth in samples; the oscillator runs only while it is above 0. */
    void setModulationDepth (float samples) noexcept;
    void setDirectMode (bool direct) noexcept            { directMode = direct; }
    void setFreezeMode (int mode) noexcept               { freezeMode = mode; }

    /** Turning freeze on restarts the frozen output's fade-in from 0 (over crossfadeLength samples),
        whatever the gain's ramp was doing; turning it off leaves the frozen path at once. */
    void setFrozen (bool on) noexcept;
    bool isFrozen() const noexcept                        { return frozen; }

    /** One sample of the engine: x is the frame after the Pre rack; returns the wet frame. Needs a
        buffer (setLength). */
    SampleFrame processFrame (const SampleFrame& x) noexcept;

    //==============================================================================
    /** Hands a delay change to the audio thread. Callable from any thread (the state reader uses it
        while audio may be running); lock-free and wait-free.

        The audio thread applies the latest request at the start of its next block
        (applyPendingDelayTime): setDelayTarget (samples), and with jump also updateReadPosition, so
        the delay moves there at once instead of gliding. A newer request replaces an older one that
        has not been applied. prepareToPlay discards a request it finds (it sets the delay itself). */
    void requestDelayTime (float samples, bool jump) noexcept;

    /** Audio thread: applies a pending requestDelayTime; returns true when there was one. */
    bool applyPendingDelayTime() noexcept;

    /** Drops a pending request without applying it. */
    void discardPendingDelayTime() noexcept;

    //==============================================================================
    /** The sample rate last set, readable from any thread (the state reader converts the free
        delay time with it while audio runs); 0 before the first setSampleRate. */
    float getSampleRateFromAnyThread() const noexcept     { return publishedSampleRate.load (std::memory_order_relaxed); }

    int getLength() const noexcept                        { return length; }
    /** The current delay in samples. */
    float getDelay() const noexcept                       { return delay; }

    // Fields, in the engine's own order; public so that the processor and tests can inspect them.
    AlignedBuffer<StereoSample> frames;  ///< lanes 0 and 1 of each frame; they read back as [l, r, 0, 0]
    int length = 0;
    float delay = 0.0f;
    int readIndex = 0;
    int writeIndex = 0;
    BVWaveTableOscillator oscillator;
    float modMix = 0.0f;
    float modDepth = 0.0f;
    SampleFrame fraction;            ///< the delay's fractional part in all lanes
    SampleFrame oneMinusFraction;    ///< its complement
    SampleFrame previousFrame;       ///< the frame one older than readIndex
    SampleFrame feedbackFrame;       ///< the limited feedback of the previous sample
    SampleFrame feedbackGain;        ///< 0..2 in all lanes
    bool frozen = false;
    bool modulationOn = false;
    int freezeMode = 0;              ///< 0 "Pre", 1 "Post"
    int freezeCounter = 0;
    ParamSmoother freezeGain;
    int crossfadeLength = 0;
    FXRack* loopRack = nullptr;      ///< the processor's Loop rack; not owned
    float sampleRate = 0.0f;
    ParamSmoother delayTime;         ///< in samples
    Biquad4 highPass;
    Biquad4 lowPass;
    DynamicsStage feedbackLimiter;
    bool directMode = false;

private:
    // The steps of processFrame, in their order.
    inline void followDelayRamp() noexcept;
    inline F4 readDelayed() noexcept;
    inline SampleFrame readModulated() noexcept;
    inline F4 filterFeedback (const SampleFrame& wet) noexcept;
    inline void writeInputWithFeedback (const F4& input, SampleFrame& wet) noexcept;
    inline void recirculateFrozen (const F4& delayed, SampleFrame& wet) noexcept;
    inline void advanceIndices() noexcept;
    inline void limitFeedback (const F4& filtered) noexcept;

    void computeReadPosition() noexcept;
    void resetFeedbackPath() noexcept;
    float maximumDelay() const noexcept;

    int maxModulationOffset = 0;     ///< keeps the modulated read inside the line

    // Pending delay change: the float's bits in the low word, flags in the high word.
    static constexpr uint64_t pendingFlag = uint64_t (1) << 32;
    static constexpr uint64_t jumpFlag = uint64_t (1) << 33;
    std::atomic<uint64_t> pendingDelay { 0 };
    std::atomic<float> publishedSampleRate { 0.0f };
};
