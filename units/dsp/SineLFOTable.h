#pragma once

/** One cycle of a sine LFO between 0 and 1 in 10,000 frames (each value in all four lanes), read
    with a per-lane phase in table points and linear interpolation.

    Frame i holds 0.5 + 0.5 sin (2 pi i / 10000), frame 0 exactly 0.5. The values never change, so
    every table of the process reads one shared copy, built by the first table constructed (from any
    thread; the build runs once) and kept until the process ends. Reading is allocation-free for the
    audio thread.
*/

#include <cmath>
#include <cstdint>

#include "processor/SampleFrame.h"
#include "units/dsp/AlignedBuffer.h"
#include "units/dsp/FourLane.h"

class SineLFOTable
{
public:
    static constexpr int size = 10000;

    SineLFOTable() : table (&sharedFrames()) {}

    /** The table length, 10000, in all four lanes, for wrapping phases. */
    static F4 lengthLanes() noexcept                { return F4 ((float) size); }

    /** Lane l of frame index, for index 0..9999. */
    float at (int index, int lane = 0) const noexcept
    {
        return table->empty() ? 0.5f : (*table)[(std::size_t) index].lanes[lane];
    }

    /** The interpolated value at phase p (per lane, wrapped by the caller into 0..10000): with
        i = trunc (p) (0 where not positive) and j = i + 1 (0 at 10000), (1 - (p - i)) table[i] +
        (p - i) table[j]. A phase of 10000 reads as 0; phases beyond it stay inside the table. */
    F4 read (const F4& phase) const noexcept
    {
        if (table->empty())
            return F4 (0.5f);

        const F4 whole = trunc4 (phase);
        const F4 i = min4 (select4 (whole > F4 (0.0f), whole, F4 (0.0f)), F4 ((float) (size - 1)));
        F4 j = i + F4 (1.0f);
        j = j - ((j >= lengthLanes()) & lengthLanes());

        int32_t ii[4], jj[4];
        truncToInts4 (i, ii);
        truncToInts4 (j, jj);

        const F4 a ((*table)[(std::size_t) ii[0]].lanes[0], (*table)[(std::size_t) ii[1]].lanes[1],
                    (*table)[(std::size_t) ii[2]].lanes[2], (*table)[(std::size_t) ii[3]].lanes[3]);
        const F4 b ((*table)[(std::size_t) jj[0]].lanes[0], (*table)[(std::size_t) jj[1]].lanes[1],
                    (*table)[(std::size_t) jj[2]].lanes[2], (*table)[(std::size_t) jj[3]].lanes[3]);

        const F4 frac = phase - i;
        return (F4 (1.0f) - frac) * a + frac * b;
    }

private:
    /** The process's one copy of the frames, built on first use. */
    static const AlignedBuffer<SampleFrame>& sharedFrames();

    const AlignedBuffer<SampleFrame>* table;
};
