/*
 * Defines the shared four-lane constant table, in which every entry but ln10 is
 * constant-initialised; a static initialiser fills ln10 from log4 when the library loads.
 */
#include "units/dsp/SIMDConstants.h"

#include "units/dsp/Pi.h"

namespace
{
    constexpr SampleFrame all (float v) noexcept    { return SampleFrame { { v, v, v, v } }; }

    SIMDConstants table
    {
        all (0.0f),         // ln10, filled below
        all (0.0f),
        all (0.2f),
        all (0.5f),
        all (1.0f),
        all (-1.0f),
        all (2.0f),
        all (-2.0f),
        all (10.0f),
        all (20.0f),
        all (dsp::pi),
        all (0.70710677f),
        all (0.000001f)
    };

    // This runs once during static initialisation; the flag exists only to trigger it.
    [[maybe_unused]] const bool ln10Filled = []
    {
        log4 (F4 (10.0f)).store (table.ln10);
        return true;
    }();
}

const SIMDConstants& simdConstants = table;
