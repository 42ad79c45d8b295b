#pragma once

/** The soft-knee limiter gain computer of the delay engine.

    Instantaneous and per channel: each sample's gain follows from that sample's own level through a
    static curve with a 3 dB knee; there is no attack, release or look-ahead. Two instances exist:
    the delay line's feedback limiter (fixed +10 dB curve) and the processor's output limiter (left
    and right curves whose thresholds the output path rewrites every sample).

    Owns no heap memory; used only on the audio thread once constructed.
*/
class DynamicsStage
{
public:
    /** One static curve. `slope` is the gain change per dB above the threshold (-1 for a limiter). */
    struct KneeCurve
    {
        float ratio;
        float inverseRatio;
        float slope;
        float thresholdDb;
        float kneeWidth;
        float halfKnee;
        float doubleKnee;

        /** A linear level safely below the knee's lower edge (T - halfKnee dB): samples quieter than
            this get a gain of exactly 1 without a logarithm. Kept by setThreshold. */
        float quietBelow = 0.0f;

        /** Sets thresholdDb and, when it changed, quietBelow. */
        void setThreshold (float newThresholdDb) noexcept
        {
            if (newThresholdDb != thresholdDb || ! (quietBelow > 0.0f))
                updateThreshold (newThresholdDb);
        }

        void updateThreshold (float newThresholdDb) noexcept;
    };

    DynamicsStage() noexcept;

    /** The linear gain for sample s on the given curve. Pure; silence (below the float epsilon) and
        non-finite samples get a gain of exactly 1. */
    static float computeGain (const KneeCurve& curve, float s) noexcept
    {
        const float a = s < 0.0f ? -s : s;

        if (a < curve.quietBelow)   // the common case on the audio path: no logarithm needed
            return 1.0f;

        return computeGainAboveQuietLevel (curve, s);
    }

    /** computeGain without the quiet-level shortcut. */
    static float computeGainAboveQuietLevel (const KneeCurve& curve, float s) noexcept;

    /** The feedback limiter's curve at +10 dB; never changed. */
    KneeCurve fixedCurve;
    /** The output limiter's curves for the left and right lane; thresholds set by the output path. */
    KneeCurve leftCurve;
    KneeCurve rightCurve;

    static KneeCurve makeLimiterCurve (float thresholdDb) noexcept;
};
