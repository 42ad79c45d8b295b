#pragma once

/** One stereo sample as it travels through units and racks: four 32-bit lanes,
    [left, right, 0, 0], 16-byte aligned so that it loads straight into a vector register.

    A run of frames is passed around as a float pointer to consecutive frames, four floats each.
*/
struct alignas (16) SampleFrame
{
    float lanes[4] { 0.0f, 0.0f, 0.0f, 0.0f };

    float* data() noexcept              { return lanes; }
    const float* data() const noexcept  { return lanes; }
};

static_assert (sizeof (SampleFrame) == 16, "a frame is exactly four floats");

/** Lanes 0 and 1 of a frame, as long lines store them. Every frame the processor makes carries
    zeros in lanes 2 and 3, and no unit lets those lanes reach lanes 0 and 1, so a line that keeps
    only the stereo pair and reads it back as [left, right, 0, 0] (fromStereo) gives the same
    output bits as one that keeps all four lanes, in half the memory.
*/
struct StereoSample
{
    float lanes[2] { 0.0f, 0.0f };
};

static_assert (sizeof (StereoSample) == 8, "a stereo sample is exactly two floats");
