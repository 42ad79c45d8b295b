/*
 * Defines the delay line's out-of-line teardown and resizing, built for whole-frame and
 * stereo-only storage. Resize keeps the memory when the length is unchanged, otherwise reallocates
 * and caps the delays, then restarts the positions.
 */
#include "units/dsp/FrameDelayLine.h"

template <typename Stored>
void BasicFrameDelayLine<Stored>::release() noexcept
{
    frames.release();
    length = 0;
    lengthLanes = F4();
    writeIndex = 0;
    readPosition = F4();
    tap = F4();
    lastOutput = F4();
}

template <typename Stored>
void BasicFrameDelayLine<Stored>::resize (int numFrames)
{
    if (numFrames < 0)
        numFrames = 0;

    // At the same length with memory already held, zeroing the line is enough and nothing is
    // allocated.
    if (frames.data() != nullptr && length == numFrames)
    {
        frames.clear();
    }
    else
    {
        frames.release();
        length = numFrames;
        lengthLanes = F4 ((float) numFrames);

        // For example, numFrames 100 lowers a delay of 150 to 99; numFrames 0 gives -1, which
        // setDelays raises to 0.
        const F4 longest ((float) (numFrames - 1));
        delay = select4 (delay >= longest, longest, delay);

        if (! frames.allocate ((std::size_t) numFrames) || numFrames == 0)
        {
            // nothing to read from: an empty line that outputs silence
            length = 0;
            lengthLanes = F4();
        }
    }

    writeIndex = 0;
    readPosition = F4();
    lastOutput = F4();
    // Recomputes the fractions and both taps against the new length, so it must follow the
    // writeIndex reset.
    setDelays (delay);
}

template class BasicFrameDelayLine<SampleFrame>;
template class BasicFrameDelayLine<StereoSample>;
