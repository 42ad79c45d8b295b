#include "units/FXUBitCrush.h"

#include "units/dsp/FourLane.h"

#include <cmath>

namespace
{
    /** Truncation towards zero for any finite value: from 2^23 up a float is already whole, and
        trunc4 (through int32) would fail from 2^31. */
    inline F4 truncAnySize (const F4& v) noexcept
    {
        return select4 (abs4 (v) < F4 (8388608.0f), trunc4 (v), v);
    }

    /** The bit count, 3..16. */
    inline float bitsFor (float x) noexcept     { return 13.0f * x + 3.0f; }

    constexpr UnitParameterInfo parameterRows[] {
        { "Bits", "", 1.0f, bitsFor },
    };

    constexpr UnitParameterTable parameterTable { parameterRows };
}

FXUBitCrush::FXUBitCrush() noexcept
    : FXUnit (parameterTable)
{
}

void FXUBitCrush::init()
{
    bits.restAt (bitsFor (parameterTable.defaultOf (0)), 256);
}

void FXUBitCrush::reset()
{
    bits.snap();
}

float FXUBitCrush::getParameter (int index)
{
    return index == 0 ? (bits.getTarget() - 3.0f) / 13.0f : 0.0f;
}

void FXUBitCrush::setParameter (int index, float x)
{
    if (index == 0)
        bits.setTarget (bitsFor (x));
}

void FXUBitCrush::process (float* frames, int count)
{
    if (bits.getTarget() >= 16.0f && ! bits.isRamping())
        return;

    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 4 * n;
        const float b = bits.next();

        if (b != stepBits)
        {
            step = 1.0f / exp2f (b);
            stepBits = b;
        }

        // x - (x - q), q = trunc (x / step) * step: towards zero onto a multiple of the step.
        const F4 stepLanes (step);
        const F4 x = F4::load (frame);
        const F4 q = truncAnySize (x / stepLanes) * stepLanes;
        (x - (x - q)).store (frame);
    }
}
