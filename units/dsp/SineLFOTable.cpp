/*
 * Builds the sine LFO frames once, on first request, and gives every table a reference to that one
 * copy.
 */
#include "units/dsp/SineLFOTable.h"

#include "units/dsp/Pi.h"

namespace
{
    AlignedBuffer<SampleFrame> buildFrames()
    {
        AlignedBuffer<SampleFrame> frames;

        // If allocation fails, the empty buffer is returned, and every read then gives 0.5.
        if (! frames.allocate (SineLFOTable::size))
            return frames;

        frames[0] = SampleFrame { { 0.5f, 0.5f, 0.5f, 0.5f } };

        for (int i = 1; i < SineLFOTable::size; ++i)
        {
            // For example, i = 2500 gives 0.5 + 0.5 sin (pi / 2) = 1.
            const float value = 0.5f + 0.5f * std::sin ((float) i / 10000.0f * dsp::twoPi);
            frames[(std::size_t) i] = SampleFrame { { value, value, value, value } };
        }

        return frames;
    }
}

const AlignedBuffer<SampleFrame>& SineLFOTable::sharedFrames()
{
    // built once, thread-safely, by whichever thread gets here first
    static const AlignedBuffer<SampleFrame> frames = buildFrames();
    return frames;
}
