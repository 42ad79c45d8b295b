#pragma once

#include "units/dsp/FourLane.h"

/** A four-band Linkwitz-Riley crossover with phase compensation for a stereo frame.

    Three split frequencies f1 < f2 < f3 divide each channel into four bands whose sum is an
    all-pass version of the input: every split is a pair of identical second-order Butterworth
    sections (fourth-order Linkwitz-Riley), and the lower bands pass all-pass groups (a low-pass pair
    plus a high-pass pair at the higher splits) so that they take the phase shift of the splits
    above them. The tree, per channel:

        band 1 = AP(f3) AP(f2) LP(f1) x        band 2 = AP(f3) LP(f2) HP(f1) x
        band 3 = LP(f3) HP(f2) HP(f1) x        band 4 = HP(f3) HP(f2) HP(f1) x

    The 24 second-order sections per channel run as 12 four-lane steps: a low-pass and a high-pass
    section at the same frequency share their feedback coefficients, so two channels of each fill
    one four-lane section with per-lane output coefficients. Every lane computes exactly what the
    section it stands for would compute on its own.

    The multiband gate designs it from the four-lane tangent; the tape saturation from the standard
    single-precision tangent. process and the lane helpers are allocation-free and meant for the
    audio thread; design computes tangents and belongs in preparation or a sample-rate change.
*/
class FXUMBGateCrossover
{
public:
    /** Which tangent computes K = tan (pi f / sampleRate) in the section design. */
    enum class Tangent
    {
        fourLane,   ///< tan4, the shared four-lane approximation
        standard    ///< std::tan in single precision
    };

    /** Designs the whole tree for the three split frequencies (Hz) at the given rate. The states are
        left as they are. */
    void design (float sampleRate, float f1, float f2, float f3, Tangent tangent) noexcept;

    /** Clears every section's memory. */
    void clear() noexcept;

    /** Splits a frame [left, right, ...] into lowBands = [band 1 left, band 1 right, band 2 left,
        band 2 right] and highBands = [band 3 left, band 3 right, band 4 left, band 4 right]. */
    inline void process (const F4& frame, F4& lowBands, F4& highBands) noexcept
    {
        const F4 x = shuffle<0, 1, 0, 1> (frame, frame);

        // f1: [low left, low right, high left, high right]
        const F4 split1 = pair (0, x);

        // f2: a low-pass and a high-pass pair over both halves; the low half adds them (all-pass),
        // the high half keeps them apart
        const F4 low2 = pair (2, split1);
        const F4 high2 = pair (4, split1);
        const F4 groupInput = select4 (lowHalfMask(), low2 + high2, low2);     // [AP low, LP high]
        const F4 upper = shuffle<2, 3, 2, 3> (high2, high2);                    // [HP high, HP high]

        // f3: an all-pass group over bands 1 and 2; a low-pass and a high-pass pair over the upper half
        lowBands = pair (6, groupInput) + pair (8, groupInput);
        highBands = pair (10, upper);
    }

    /** The four bands of each channel side by side: left = [b1, b2, b3, b4] of the left channel. */
    static inline void bandsOfEachChannel (const F4& lowBands, const F4& highBands, F4& left, F4& right) noexcept
    {
        left = shuffle<0, 2, 0, 2> (lowBands, highBands);
        right = shuffle<1, 3, 1, 3> (lowBands, highBands);
    }

    /** [(l0 + l1) + (l2 + l3), (r0 + r1) + (r2 + r3), 0, 0]. */
    static inline F4 sumOfEach (const F4& left, const F4& right) noexcept
    {
        const F4 pairs = shuffle<0, 2, 0, 2> (left, right) + shuffle<1, 3, 1, 3> (left, right);   // [l0+l1, l2+l3, r0+r1, r2+r3]
        const F4 sums = shuffle<0, 2, 0, 2> (pairs, pairs) + shuffle<1, 3, 1, 3> (pairs, pairs); // [L, R, L, R]
        return sums & lowHalfMask();
    }

    /** [a lane A0, a lane A1, b lane B0, b lane B1]. */
    template <int A0, int A1, int B0, int B1>
    static inline F4 shuffle (const F4& a, const F4& b) noexcept
    {
       #if PIVREL_F4_SCALAR
        return F4 (a[A0], a[A1], b[B0], b[B1]);
       #else
        return F4 (_mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (B1, B0, A1, A0)));
       #endif
    }

private:
    /** A four-lane second-order section in direct form II with per-lane coefficients:
        w = x + A z1 + B z2; y = G (w + M z1 + z2). */
    struct Section
    {
        F4 a, b, g, m;
        F4 z1, z2;

        inline F4 process (const F4& x) noexcept
        {
            const F4 w = x + a * z1 + b * z2;
            const F4 y = g * (w + m * z1 + z2);
            z2 = z1;
            z1 = w;
            return y;
        }
    };

    /** Two identical sections in series, starting at first. */
    inline F4 pair (int first, const F4& x) noexcept
    {
        return sections[first + 1].process (sections[first].process (x));
    }

    static inline F4 lowHalfMask() noexcept
    {
        const uint32_t bits[4] { 0xffffffffu, 0xffffffffu, 0u, 0u };
        return F4::fromBits (bits);
    }

    /** Designs the pair at first: lanes 0 and 1 from lowLanes (low-pass or high-pass), lanes 2 and 3
        from highLanes, all at one frequency. */
    void designPair (int first, float sampleRate, float frequency, Tangent tangent, bool lowLanesHighPass, bool highLanesHighPass) noexcept;

    // 0-1 f1 LP|HP, 2-3 f2 LP, 4-5 f2 HP, 6-7 f3 LP, 8-9 f3 HP, 10-11 f3 LP|HP
    Section sections[12];
};
