#pragma once

/** The shared table of four-lane constants, each value in all four lanes.

    Every entry but ln10 is constant-initialised (valid even during other static initialisation);
    ln10 is computed with log4 by a static initialiser when the library loads, so that it is
    exactly the value the four-lane logarithm gives for 10. Read-only afterwards, from any thread.
*/

#include "processor/SampleFrame.h"
#include "units/dsp/FourLane.h"

struct SIMDConstants
{
    SampleFrame ln10;               ///< log4 (10), about 2.3025851
    SampleFrame zero;               ///< 0
    SampleFrame pointTwo;           ///< 0.2
    SampleFrame half;               ///< 0.5
    SampleFrame one;                ///< 1
    SampleFrame minusOne;           ///< -1
    SampleFrame two;                ///< 2
    SampleFrame minusTwo;           ///< -2
    SampleFrame ten;                ///< 10
    SampleFrame twenty;             ///< 20
    SampleFrame pi;                 ///< 3.1415927
    SampleFrame sqrtHalf;           ///< 0.70710677
    SampleFrame millionth;          ///< 0.000001
};

/** The table; see SIMDConstants. */
extern const SIMDConstants& simdConstants;

/** Decibels from a linear gain: 20 * log4 (x) / ln 10, with ln 10 from the table. Zero and
    negative gains give about -758.6 dB (log4's lower clamp). */
inline F4 gainToDecibels4 (const F4& gain) noexcept
{
    return F4 (20.0f) * log4 (gain) / F4 (simdConstants.ln10);
}
