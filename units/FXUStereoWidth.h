#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/FrameDelayLine.h"

/** Stereo width (unit type 17, "Vastrel"): mid/side width from mono (Width 0) to double width
    (Width 1), a short delay of one channel against the other (Offset, up to 50 ms, on the left
    channel while Side is on, else on the right) and an optional all-pass diffusion.

    Width ramps over 256 frames; the offset delay moves one sample per frame towards its target;
    switching diffusion crossfades over 50 ms. The offset ring holds ringSize samples: at rates where
    50 ms would not fit, the offset is limited to ringSize - 1 samples.

    The offset ring and the diffusion line (as long as the diffusion delay at the current rate) are
    the unit's working memory (FXUnit::holdWorkingMemory), allocated by init and setSampleRate while
    held.
*/
class FXUStereoWidth final : public FXUnit
{
public:
    static constexpr int ringSize = 16384;

    FXUStereoWidth();

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    void holdWorkingMemory (bool hold) override;
    void prepare() override                             { reset(); }

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;

    const char* getName() override                      { return "Vastrel"; }

    void process (float* frames, int count) override;

private:
    /** The offset delay in samples for the current Offset, limited to what the ring holds. */
    int targetDelay() const noexcept;
    void pointReadBehindWrite() noexcept;
    void configureDiffusion() noexcept;

    float sampleRate = 44100.0f;
    int offsetDelay = 0;
    int readPointer = 0, writePointer = 0;
    AlignedBuffer<float> offsetRing;    ///< ringSize samples while held
    bool holdsMemory = true;

    FrameDelayLine diffusionLine;
    bool diffusionOn = false, sideOn = true;

    ParamSmoother width;
    float offsetTarget = 0.0f;
    ParamSmoother diffusion;
};
