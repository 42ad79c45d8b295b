#pragma once

#include "units/dsp/FourLane.h"

/** A four-band Linkwitz-Riley crossover with phase compensation, run on four lanes at once.

    Three split frequencies f1 < f2 < f3 divide each lane's signal into four bands whose sum is an
    all-pass version of the input: every split is a pair of identical second-order Butterworth
    sections (fourth-order Linkwitz-Riley), and the lower bands pass all-pass groups (a low-pass pair
    plus a high-pass pair at the higher splits) so that they take the phase shift of the splits
    above them. The lanes are independent; what one lane carries never reaches another.

    The multiband gate designs it from the four-lane tangent; the tape saturation from the standard
    single-precision tangent. Everything but design is allocation-free and meant for the audio
    thread; design computes tangents and belongs in preparation or a sample-rate change.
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

    /** Splits one frame, lane by lane, into the bands below f1, f1 to f2, f2 to f3 and above f3. */
    inline void process (const F4& x, F4& band1, F4& band2, F4& band3, F4& band4) noexcept
    {
        const F4 low = lowPassPair (0, x);
        band1 = allPassGroup (6, allPassGroup (2, low));

        const F4 high = highPassPair (10, x);
        band2 = allPassGroup (14, lowPassPair (12, high));

        const F4 upper = highPassPair (18, high);
        band3 = lowPassPair (20, upper);
        band4 = highPassPair (22, upper);
    }

    /** Lane l of row r becomes lane r of result l: the bands of one channel side by side. */
    static inline void transpose (F4& r0, F4& r1, F4& r2, F4& r3) noexcept
    {
       #if PIVREL_F4_SCALAR
        const F4 a = r0, b = r1, c = r2, d = r3;
        r0 = F4 (a[0], b[0], c[0], d[0]);
        r1 = F4 (a[1], b[1], c[1], d[1]);
        r2 = F4 (a[2], b[2], c[2], d[2]);
        r3 = F4 (a[3], b[3], c[3], d[3]);
       #else
        _MM_TRANSPOSE4_PS (r0.v, r1.v, r2.v, r3.v);
       #endif
    }

private:
    /** A second-order section in direct form II: w = x + A z1 + B z2; y = G (w + M z1 + z2). */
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

    inline F4 lowPassPair (int first, const F4& x) noexcept   { return sections[first + 1].process (sections[first].process (x)); }
    inline F4 highPassPair (int first, const F4& x) noexcept  { return sections[first + 1].process (sections[first].process (x)); }

    /** A low-pass pair at [first, first + 1] and a high-pass pair at [first + 2, first + 3], both
        fed with x, their outputs added. */
    inline F4 allPassGroup (int first, const F4& x) noexcept
    {
        return lowPassPair (first, x) + highPassPair (first + 2, x);
    }

    void designLowPass (int first, int count, float sampleRate, float frequency, Tangent) noexcept;
    void designHighPass (int first, int count, float sampleRate, float frequency, Tangent) noexcept;

    // Section layout, in processing order:
    //  0- 1 f1 low-pass pair      2- 5 f2 all-pass group    6- 9 f3 all-pass group  (band 1)
    // 10-11 f1 high-pass pair    12-13 f2 low-pass pair    14-17 f3 all-pass group  (band 2)
    // 18-19 f2 high-pass pair    20-21 f3 low-pass pair (band 3)   22-23 f3 high-pass pair (band 4)
    Section sections[24];
};
