#pragma once

#include "processor/FXUnit.h"
#include "units/FXUMBGateCrossover.h"
#include "units/dsp/FourLane.h"

/** Multiband gate (unit type 13): splits each channel at 200, 2000 and 6000 Hz and keeps in every
    band only what rises above that band's threshold.

    Each band runs through a 200:1 soft-knee compressor (3 dB knee) and the unit outputs the band
    minus its compressed version, so a band far above its threshold passes almost unchanged and one
    below it fades out with the band's release time. The parameters are not smoothed: process reads
    them at the start of each call.

    Lanes: the crossover runs on the frame's lanes as channels; the dynamics then run on one
    four-lane vector per channel holding the four bands (Bass, Low Mid, High Mid, Treble).
*/
class FXUMBGate final : public FXUnit
{
public:
    FXUMBGate();

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    void prepare() override                             { reset(); }

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;

    const char* getName() override                      { return "Gate"; }

    void process (float* frames, int count) override;

    static constexpr int numParameters = 5;

    /** The dynamics of one channel, one band per lane. */
    struct BandSection
    {
        F4 sampleRate { 44100.0f };
        F4 attackTime, releaseTime;         ///< seconds
        F4 attackCoeff, releaseCoeff;       ///< one-pole coefficients
        F4 attackRest, releaseRest;         ///< 1 - attackCoeff, 1 - releaseCoeff
        F4 envelope;                        ///< smoothed squared gain reduction, dB^2
        F4 slope { -0.995f };               ///< 1 / 200 - 1
        F4 threshold;                       ///< dB
        F4 halfKnee { 1.5f }, doubleKnee { 6.0f };
        F4 kneeLow { -1.5f }, kneeHigh { 1.5f };

        /** Recomputes the coefficients, and what they leave of the envelope, from the times. */
        void updateCoefficients() noexcept;
    };

private:
    void updateTimes() noexcept;

    BandSection sections[2];        // left, right
    FXUMBGateCrossover crossover;
    float sampleRate = 44100.0f;
    float values[numParameters];

    // The Release value the sections' times and coefficients were last computed for. The
    // coefficients depend only on it and the sample rate, so recomputing them for an unchanged value
    // would give the same bits; timesValid is cleared wherever the coefficients are recomputed from
    // other times.
    float timesRelease = 0.0f;
    bool timesValid = false;

    // Whether the sections' thresholds and knee edges follow the current threshold values; cleared
    // by init and by every threshold change.
    bool thresholdsValid = false;
};
