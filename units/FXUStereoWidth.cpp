/*
 * Widens or narrows a stereo pair by scaling its side signal, delays one channel against the other
 * through a ring buffer, and can blend in a two-channel all-pass diffusion, one frame at a time.
 * The setters only set targets. process ramps the width and the diffusion crossfade on every frame
 * and steps the offset delay one sample per frame towards targetDelay. The ring and the diffusion
 * line are released and re-acquired through holdWorkingMemory, and process leaves the frames
 * untouched while the ring is released.
 */
#include "units/FXUStereoWidth.h"

#include <cmath>

namespace
{
// The all-pass delay in seconds; configureDiffusion turns it into frames at the current rate.
constexpr float diffusionSeconds = 0.0077f;
// The all-pass gain g: process feeds it back as +g and applies it to the output as -g.
constexpr float diffusionCoefficient = 0.707f;

/** The side gain factor, 0..2. */
inline float widthFactor (float x) noexcept     { return 2.0f * x; }

inline float widthPercent (float x) noexcept    { return 200.0f * x; }
inline float offsetMs (float x) noexcept        { return 50.0f * x; }

constexpr UnitParameterInfo parameterRows[] {
    { "Width",     "%",  0.5f, widthPercent },
    { "Offset",    "ms", 0.0f, offsetMs },
    { "Side",      "",   1.0f, UnitDisplay::asSwitch },
    { "Diffusion", "",   0.0f, UnitDisplay::asSwitch },
};

constexpr UnitParameterTable parameterTable { parameterRows };
}

FXUStereoWidth::FXUStereoWidth()
    : FXUnit (parameterTable)
{
    width.restAt (widthFactor (parameterTable.defaultOf (0)), 256);
}

int FXUStereoWidth::targetDelay() const noexcept
{
    // Offset spans 0..50 ms. At 48 kHz, Offset 1 gives 2400 samples. At 384 kHz it would give
    // 19200, so the clamp holds it at ringSize - 1 = 16383.
    const int d = (int) (sampleRate * 0.05f * offsetTarget);
    return d < 0 ? 0 : (d > ringSize - 1 ? ringSize - 1 : d);
}

void FXUStereoWidth::pointReadBehindWrite() noexcept
{
    // With an offset of 0, read and write share a slot, so process reads back the sample it has
    // just written and adds no delay.
    readPointer = writePointer - offsetDelay;

    if (readPointer < 0)
        readPointer += ringSize;
}

void FXUStereoWidth::configureDiffusion() noexcept
{
    // the all-pass reads diffusionSeconds back; a few frames more than that is all the line needs
    const float delay = diffusionSeconds * sampleRate;
    // At 44.1 kHz the delay is about 339.6 frames, so the line gets 340 + 4 = 344.
    diffusionLine.resize ((int) std::ceil (delay) + 4);
    diffusionLine.setDelays (F4 (delay));
}

void FXUStereoWidth::holdWorkingMemory (bool hold)
{
    holdsMemory = hold;

    // Releasing empties the ring, which is the condition process tests before doing nothing.
    if (! hold)
    {
        offsetRing.release();
        diffusionLine.release();
        return;
    }

    // Each buffer is allocated only when absent, so holding again while already held keeps the
    // contents and the length.
    if (offsetRing.empty())
        offsetRing.allocate (ringSize);

    if (diffusionLine.length == 0)
        configureDiffusion();
}

void FXUStereoWidth::init()
{
    width.restAt (widthFactor (parameterTable.defaultOf (0)), 256);
    offsetTarget = parameterTable.defaultOf (1);
    diffusion.restAt (parameterTable.defaultOf (3) >= 0.5f ? 1.0f : 0.0f, 256);

    // Re-acquires only buffers that are missing; buffers already present are left as they are.
    if (holdsMemory)
        holdWorkingMemory (true);
}

void FXUStereoWidth::setSampleRate (float rate)
{
    sampleRate = rate;

    if (holdsMemory)
        configureDiffusion();
}

void FXUStereoWidth::reset()
{
    width.snap();
    diffusion.snap();

    offsetRing.clear();

    // Here the offset jumps straight to its target instead of stepping towards it as process does.
    offsetDelay = targetDelay();
    pointReadBehindWrite();
    diffusionLine.clear();
}

float FXUStereoWidth::getParameter (int index)
{
    switch (index)
    {
        // Dividing by 2 undoes widthFactor and returns the normalized 0..1 value.
        case 0:  return width.getTarget() / 2.0f;
        case 1:  return offsetTarget;
        case 2:  return sideOn ? 1.0f : 0.0f;
        case 3:  return diffusionOn ? 1.0f : 0.0f;
        default: return 0.0f;
    }
}

void FXUStereoWidth::setParameter (int index, float x)
{
    switch (index)
    {
        case 0:
            width.setTarget (widthFactor (x));
            break;
        case 1:
            offsetTarget = x;
            break;
        case 2:
            sideOn = x >= 0.5f;
            break;
        case 3:
            diffusionOn = x >= 0.5f;
            // The crossfade lasts 50 ms of frames at the current rate, which is 2205 frames at
            // 44.1 kHz.
            diffusion.setTarget (diffusionOn ? 1.0f : 0.0f, (int) (0.05f * sampleRate));
            break;
        default:
            break;
    }
}

void FXUStereoWidth::process (float* frames, int count)
{
    if (offsetRing.empty())
        return;     // no working memory (never the case while a slot runs the unit)

    const int target = targetDelay();
    const F4 g (diffusionCoefficient);

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 4 * i;

        // width
        const float w = width.next();
        // Up to w = 1, m stays 0.5; beyond that m = 1 / (w + 1) scales mid and side down. At w = 1
        // the input comes back unchanged (l = L, r = R). At w = 0 both channels become (L + R) /
        // 2. At w = 2, an input of L 1, R 0 gives m 1/3, side -2/3, mid 1/3, so l 1 and r -1/3.
        const float m = w > 1.0f ? 1.0f / (w + 1.0f) : 0.5f;
        const float left = frame[0], right = frame[1];
        const float side = (right - left) * w * m;
        const float mid = (left + right) * m;
        float l = mid - side;
        float r = side + mid;

        // offset
        if (offsetDelay != target)
        {
            // The delay moves one sample per frame, so a new Offset glides instead of jumping;
            // each step re-derives the read position.
            offsetDelay += offsetDelay > target ? -1 : 1;
            pointReadBehindWrite();
        }

        // The slot is written before it is read, so the delayed channel takes the value written
        // offsetDelay frames earlier.
        float& delayed = sideOn ? l : r;
        offsetRing[writePointer] = delayed;
        delayed = offsetRing[readPointer];

        if (++writePointer >= ringSize)
            writePointer = 0;

        if (++readPointer >= ringSize)
            readPointer = 0;

        // diffusion: an all-pass on both channels, crossfaded in and out
        const F4 x (l, r, 0.0f, 0.0f);
        const F4 d = diffusionLine.read();
        // All-pass form: v = x + g·d goes into the line and y = d - g·v is the output; lanes 2 and
        // 3 carry zeros.
        const F4 v = x + g * d;
        diffusionLine.write (v);
        diffusionLine.advance();
        const F4 y = -g * v + d;

        // k ramps between 0 and 1 over the 50 ms set in setParameter, blending the all-pass output
        // with the undiffused l and r.
        const float k = diffusion.next();
        frame[0] = y[0] * k + l * (1.0f - k);
        frame[1] = y[1] * k + r * (1.0f - k);
    }
}
