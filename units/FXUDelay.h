#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"
#include "units/dsp/FourLane.h"
#include "units/dsp/FrameDelayLine.h"

/** "Delay": an echo with its own 1.5-second line, a free (50 ms .. 1 s) or tempo-synced time,
    feedback up to 0.9 and a low-pass and a high-pass on what is heard.

    Parameters: 0 Time, 1 Feedback, 2 HP, 3 LP, 4 Sync, 5 Mix. The delay time never jumps: every
    call restarts a glide towards its target over 0.2 s worth of frames, so with one frame per
    call it follows an exponential with a time constant of 0.2 s. The recirculating signal is the
    plain echo read one frame earlier (echoes are delay + 1 frames apart); the filters shape only
    the heard echoes.

    The line is the unit's working memory (FXUnit::holdWorkingMemory): allocated by init and
    setSampleRate while held, never on the audio thread. Its length (2 s at the construction rate,
    1.5 s once a rate is set) bounds synced times whether it is held or not. Threads as for every
    FXUnit.
*/
class FXUDelay final : public FXUnit
{
public:
    FXUDelay() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    void holdWorkingMemory (bool hold) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                      { return "Delay"; }
    void prepare() override;
    void process (float* frames, int count) override;

    bool isParameterSynced (int index) override         { return index == 0 && sync; }
    void setSyncedParameter (int index, float normalized, double seconds, double sampleRate) override;
    double getSyncMinRate() override                    { return 0.25; }
    double getSyncMaxRate() override                    { return 4.0; }

    static constexpr int numParameters = 6;

    /** Declared for tests that reach the kept derived values (tests/units/UnitInternals.h);
        nothing in production defines it. */
    struct Internals;

private:
    /** The delay in samples per lane, restarted towards its target on every call. */
    class TimeRamp
    {
    public:
        /** Ends any glide resting on value. */
        void restAt (const F4& value) noexcept;

        /** Starts a glide from where the delay is towards samples (lanes 0 and 1; lanes 2 and 3
            head for 0) over length frames. */
        void restartTowards (float samples, int length) noexcept;

        /** Takes one step of the glide and returns the delay for this frame. */
        F4 next() noexcept;

    private:
        void moveStalledLanes (const F4& stepped) noexcept;

        F4 current, target, increment;
        F4 gathered;    ///< steps too small to move a lane stuck short of its target, kept until they do
        int stepsLeft = 0;
    };

    /** Free delay time in samples for a normalized Time value at the current rate. */
    float freeTimeSamples (float normalizedTime) noexcept;
    void updateLowPass (float frequency) noexcept;
    void updateHighPass (float frequency) noexcept;

    // The steps of process, in their order.
    void restartRamps (int count) noexcept;
    void followFilterCorners() noexcept;
    F4 recirculate (const F4& input) noexcept;
    F4 mixHeardEcho (const F4& input, const F4& echo) noexcept;

    Biquad4 lowPass, highPass;
    StereoFrameDelayLine line;  ///< lanes 2 and 3 carry nothing here: half the memory
    int lineLength = 0;         ///< the line's length in frames, also while it is not held
    bool holdsLine = true;

    float time;
    TimeRamp timeRamp;
    bool sync = false;
    float syncedDelay = 0.0f;
    float feedback;
    ParamSmoother feedbackRamp;
    float lowPassValue;
    ParamSmoother lowPassFrequency;
    float highPassValue;
    ParamSmoother highPassFrequency;
    ParamSmoother mix;
    F4 sampleRate { 44100.0f };

    /** trunc (0.2 * sample rate): the frames of one glide restart. */
    int glideLength = 8820;

    // Values derived from unchanged inputs, kept because recomputing them gives the same bits:
    // the free time for freeTimeKey at the current rate, and each filter's coefficients for the
    // corner frequency they were last computed from. A NaN key forces a recomputation.
    float freeTimeKey, freeTimeValue = 0.0f;
    float lowPassKey, highPassKey;
};
