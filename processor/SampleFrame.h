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
