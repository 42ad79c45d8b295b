#pragma once

/** A circular line of frames with its own fractional delay in each lane, read by two-tap linear
    interpolation.

    Per frame a unit reads (before writing), writes the new frame and advances. A delay of d
    samples in a lane reads, at fraction f = d - trunc (d), f times the frame written
    trunc (d) + 1 frames ago plus (1 - f) times the frame written trunc (d) frames ago; a delay of
    0 reads the frame about to be overwritten, written `length` frames ago.

    `resize` allocates (message or preparation thread only); every other operation is
    allocation-free and meant for the audio thread. The using unit keeps its delays within
    0..length; a lane-0 delay above the length prints "Warning! Delay line overflow" (the units'
    clamps make that unreachable). Delays above the length read as if they were the length, so a
    read never leaves the line; a line whose allocation failed has length 0 and reads silence.

    A line stores either whole frames (FrameDelayLine) or only their stereo lanes 0 and 1
    (StereoFrameDelayLine, half the memory), whose lanes 2 and 3 always read as 0: the same output
    bits wherever, as everywhere in the processor, lanes 2 and 3 arrive as zeros (see StereoSample).
*/

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "processor/SampleFrame.h"
#include "units/dsp/AlignedBuffer.h"
#include "units/dsp/FourLane.h"

template <typename Stored>
class BasicFrameDelayLine
{
    static_assert (std::is_same<Stored, SampleFrame>::value || std::is_same<Stored, StereoSample>::value,
                   "a line stores whole frames or their stereo lanes");

public:
    AlignedBuffer<Stored> frames;       ///< the line
    int length = 0;                     ///< number of frames
    F4 lengthLanes;                     ///< float (length) in all four lanes
    int writeIndex = 0;                 ///< frame written next
    F4 readPosition;                    ///< per lane, the frame index read this frame
    F4 tap;                             ///< per lane, the older of the two interpolation taps
    F4 delay;                           ///< per lane, the delay in samples
    F4 fraction, oneMinusFraction;      ///< per lane, delay - trunc (delay) and its complement
    F4 lastOutput;                      ///< kept by the using unit per frame; zeroed by resize and clear

    /** (Re)allocates the line for numFrames frames and resets it. The same length keeps the memory
        and zeroes it; a new length first lowers every delay lane at or above numFrames - 1 to
        numFrames - 1. Then the positions restart and the current delays are set again. */
    void resize (int numFrames);

    /** Resizes the line to numFrames unless it has that length already, in which case it is left
        as it is, memory, contents and positions (message or preparation thread only). */
    void fitTo (int numFrames)
    {
        if (numFrames != length)
            resize (numFrames);
    }

    /** Frees the frames; the line is empty (length 0) and reads silence until the next resize. */
    void release() noexcept;

    /** Zeroes the line and restarts it at the current delays. */
    void clear() noexcept
    {
        frames.clear();
        writeIndex = 0;
        readPosition = F4();
        lastOutput = F4();
        setDelays (delay);
    }

    /** Sets the per-lane delays in samples (negative counts as 0) and refreshes both taps. */
    void setDelays (const F4& delays) noexcept
    {
        if (delays[0] > (float) length)
            std::puts ("Warning! Delay line overflow");

        delay = max4 (delays, F4 (0.0f));

        // positions and weights use the delay capped at the length, which keeps reads inside the line
        const F4 used = min4 (delay, lengthLanes);
        const F4 whole = trunc4 (used);

        fraction = used - whole;
        oneMinusFraction = F4 (1.0f) - fraction;

        if (length <= 0)
        {
            readPosition = F4();
            tap = F4();
            return;
        }

        readPosition = wrapBelowZero (F4 ((float) writeIndex) - whole);
        tap = gather (wrapBelowZero (readPosition - F4 (1.0f)));
    }

    /** The interpolated frame for this step; call before write. */
    F4 read() noexcept
    {
        if (length <= 0)
            return F4();

        const F4 newer = gather (readPosition);
        const F4 out = fraction * tap + oneMinusFraction * newer;
        tap = newer;
        return out;
    }

    void write (const F4& frame) noexcept
    {
        if (length > 0)
            put (frames[(std::size_t) writeIndex], frame);
    }

    /** Moves the read positions and the write index one frame on; call after read and write. */
    void advance() noexcept
    {
        if (length <= 0)
            return;

        const F4 next = readPosition + F4 (1.0f);
        readPosition = next - ((next >= lengthLanes) & lengthLanes);

        if (++writeIndex >= length)
            writeIndex = 0;
    }

private:
    F4 wrapBelowZero (const F4& position) const noexcept
    {
        return position + ((position < F4 (0.0f)) & lengthLanes);
    }

    /** Lane l of frames[position_l] for each lane l (lanes 2 and 3 zero for stereo storage). */
    F4 gather (const F4& positions) const noexcept
    {
        int32_t index[4];
        truncToInts4 (positions, index);
        return F4 (frames[(std::size_t) index[0]].lanes[0], frames[(std::size_t) index[1]].lanes[1],
                   laneOf<2> (index[2]), laneOf<3> (index[3]));
    }

    template <int lane>
    float laneOf (int32_t index) const noexcept
    {
        if constexpr (std::is_same<Stored, SampleFrame>::value)
            return frames[(std::size_t) index].lanes[lane];
        else
            return 0.0f;
    }

    static void put (SampleFrame& stored, const F4& frame) noexcept     { frame.store (stored); }
    static void put (StereoSample& stored, const F4& frame) noexcept    { stored = toStereo (frame); }
};

using FrameDelayLine = BasicFrameDelayLine<SampleFrame>;
using StereoFrameDelayLine = BasicFrameDelayLine<StereoSample>;
