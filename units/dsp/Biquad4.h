#pragma once

/** Four second-order sections run side by side, one per lane, in transposed direct form II.

    Coefficients are normalised (a0 = 1). A default-constructed section passes its input unchanged
    with zero state. Owned by one unit and used on the audio thread; nothing here allocates.
*/

#include "units/dsp/FourLane.h"

/** The five normalised coefficients of four sections, one section per lane. */
struct BiquadCoefficients4
{
    F4 b0 { 1.0f }, b1, b2, a1, a2;
};

struct Biquad4
{
    F4 b0 { 1.0f }, b1, b2, a1, a2;     ///< coefficients, already divided by a0
    F4 z1, z2;                          ///< state

    void setCoefficients (const BiquadCoefficients4& c) noexcept
    {
        b0 = c.b0; b1 = c.b1; b2 = c.b2; a1 = c.a1; a2 = c.a2;
    }

    /** Clears the state; the coefficients stay. */
    void reset() noexcept                   { z1 = F4(); z2 = F4(); }

    /** One step: out = b0 in + z1; z1 = b1 in - a1 out + z2; z2 = b2 in - a2 out. */
    F4 process (const F4& in) noexcept
    {
        const F4 out = b0 * in + z1;
        z1 = b1 * in - a1 * out + z2;
        z2 = b2 * in - a2 * out;
        return out;
    }
};

/** Designs four different sections at once, each lane from its own lane of the inputs:
    lane 0 a low shelf and lane 1 a high shelf (cookbook shelves in their Q form; gain is the linear
    amplitude gain at the shelf, so A = sqrt (gain)), lane 2 a bilinear second-order high-pass
    (or, when firstMode is not 0, a section whose numerator equals its denominator, passing the
    input unchanged), lane 3 a bilinear second-order low-pass (the same unity section when
    secondMode is true). The gain lanes 2 and 3 are not used. Frequencies must lie strictly between
    0 and half the sample rate and Q must be positive for a meaningful design. Allocation-free.
*/
void designBiquads (BiquadCoefficients4& out, const F4& sampleRate, const F4& frequency, const F4& q,
                    int firstMode, bool secondMode, const F4& gain) noexcept;
