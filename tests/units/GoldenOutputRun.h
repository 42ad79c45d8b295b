#pragma once

// A long, varied run of real frames through one unit, reduced to a 64-bit FNV-1a hash of the raw
// float bits of every output lane. The golden-output tests pin these hashes, so that a change meant
// to make a unit faster is shown to leave every output bit as it was.

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace golden
{
/** 64-bit FNV-1a over 32-bit words. */
struct Hash
{
    uint64_t value = 14695981039346656037ull;

    void add (float x) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));

        for (int i = 0; i < 4; ++i)
        {
            value ^= (bits >> (8 * i)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

/** Runs the unit type at 44.1, 48 and 96 kHz through noise, sines, full-scale (+-3.16) and quiet
    stretches, silence, parameter jumps (random and at both ends), calls of one and of several frames,
    reset and prepare in the middle; returns the hash of every lane of every output frame. */
inline uint64_t hashOfVariedRun (int type)
{
    juce::ScopedNoDenormals noDenormals;
    Hash hash;
    juce::Random random (4711);

    const float rates[] { 44100.0f, 48000.0f, 96000.0f };

    for (float rate : rates)
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        unit->init();
        unit->setSampleRate (rate);
        unit->reset();
        unit->prepare();

        const int numParameters = unit->getNumParameters();
        alignas (16) float frames[4 * 16];
        int frameIndex = 0;

        auto runSegment = [&] (int n, int kind)
        {
            for (int done = 0; done < n;)
            {
                // Calls of 1 frame mostly, with some of up to 16.
                const int count = random.nextInt (4) == 0 ? 1 + random.nextInt (16) : 1;
                const int todo = juce::jmin (count, n - done);

                for (int f = 0; f < todo; ++f, ++frameIndex)
                {
                    float l = 0.0f, r = 0.0f;
                    const double t = frameIndex / (double) rate;

                    switch (kind)
                    {
                        case 0:  l = 0.5f * (2.0f * random.nextFloat() - 1.0f); r = 0.5f * (2.0f * random.nextFloat() - 1.0f); break;
                        case 1:  l = (float) std::sin (2.0 * 3.141592653589793 * 440.0 * t); r = 0.3f * (float) std::sin (2.0 * 3.141592653589793 * 3150.0 * t); break;
                        case 2:  l = (frameIndex / 37) % 2 == 0 ? 3.16f : -3.16f; r = 3.16f * (2.0f * random.nextFloat() - 1.0f); break;
                        case 3:  l = 1.0e-6f * (2.0f * random.nextFloat() - 1.0f); r = 0.0f; break;
                        case 4:  l = (float) (0.7 * std::sin (2.0 * 3.141592653589793 * 90.0 * t) + 0.2 * std::sin (2.0 * 3.141592653589793 * 9000.0 * t)); r = -l; break;
                        default: break;  // silence
                    }

                    frames[4 * f + 0] = l;
                    frames[4 * f + 1] = r;
                    frames[4 * f + 2] = 0.0f;
                    frames[4 * f + 3] = 0.0f;
                }

                unit->process (frames, todo);

                for (int k = 0; k < 4 * todo; ++k)
                    hash.add (frames[k]);

                done += todo;
            }
        };

        auto setParameters = [&] (int style)
        {
            for (int p = 0; p < numParameters; ++p)
            {
                float v = random.nextFloat();

                if (style == 1)
                    v = random.nextBool() ? 0.0f : 1.0f;
                else if (style == 2)
                    v = unit->getDefaultParameter (p);

                unit->setParameter (p, v);
            }
        };

        for (int round = 0; round < 3; ++round)
        {
            for (int kind = 0; kind < 6; ++kind)
            {
                runSegment (1500, kind);
                setParameters (round == 1 && kind == 2 ? 1 : 0);
                runSegment (300, (kind + 1) % 6);
                unit->setParameter (random.nextInt (numParameters), random.nextFloat());
            }

            runSegment (6000, 5);       // long silence: release, decay, ramps all settle
            setParameters (2);
            runSegment (2000, round % 2 == 0 ? 4 : 0);

            unit->reset();
            unit->prepare();
            runSegment (500, 2);
        }

        // A change of rate in the middle of a run, without init.
        unit->setSampleRate (rate == 96000.0f ? 44100.0f : 96000.0f);
        unit->reset();
        unit->prepare();
        runSegment (2000, 0);
        runSegment (2000, 5);
    }

    return hash.value;
}
} // namespace golden
