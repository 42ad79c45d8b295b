#pragma once

// Long runs of real frames through one unit, each reduced to a 64-bit FNV-1a hash of the raw float
// bits of every output lane. The golden-output test pins these hashes, so that a change meant to
// make a unit faster is shown to leave every output bit as it was.
//
// Two runs: a varied run that every unit type takes, and a scripted run for the units whose events
// (a drag-swap activation, a synced note) the varied run never produces: the compressor, the vibrato
// and the tremolo. The scripted run's sources use only + and * in double precision, so its input is
// the same on every IEEE machine, whatever its maths library.

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

//==============================================================================
enum class Signal { silence, noise, loudNoise, lowSine, midSine, loudHighSine, dc, impulses, alternating };

enum class Event { none, activate, reset, prepare, rate44, rate48, rate96, synced };

/** One stretch of the script: events and parameter values first, then `frames` frames of the signal
    in calls of `block` frames. */
struct Segment
{
    Event event;
    std::vector<std::pair<int, float>> parameters;
    Signal signal;
    int frames;
    int block;
};

/** A sine and cosine pair advanced by rotation. Only + and * in double precision are used (the
    rotation's sine and cosine come from their Taylor series), so the samples are the same on every
    IEEE machine, whatever its maths library. */
struct Rotor
{
    double c = 1.0, s = 0.0, stepCos = 1.0, stepSin = 0.0;

    void setFrequency (double hz, double rate) noexcept
    {
        const double w = 6.283185307179586 * hz / rate;
        double term = 1.0, cosine = 0.0, sine = 0.0;

        for (int k = 0; k < 30; ++k)   // term = w^k / k!
        {
            if (k % 4 == 0) cosine += term;
            if (k % 4 == 1) sine += term;
            if (k % 4 == 2) cosine -= term;
            if (k % 4 == 3) sine -= term;
            term = term * w / (double) (k + 1);
        }

        stepCos = cosine;
        stepSin = sine;
    }

    void step() noexcept
    {
        const double nc = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = nc;
    }
};

/** Deterministic sources; the sines continue across segments. */
struct Source
{
    uint32_t seed = 0x12345678u;
    Rotor low, a1000, a440, a5000, a7000;
    float rotorRate = 0.0f;

    float uniform() noexcept
    {
        seed = seed * 1664525u + 1013904223u;
        return (float) (seed >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

    void frame (Signal s, long n, float rate, float& left, float& right) noexcept
    {
        if (rate != rotorRate)
        {
            low.setFrequency (55.0, rate);
            a1000.setFrequency (1000.0, rate);
            a440.setFrequency (440.0, rate);
            a5000.setFrequency (5000.0, rate);
            a7000.setFrequency (7000.0, rate);
            rotorRate = rate;
        }

        switch (s)
        {
            case Signal::silence:      left = right = 0.0f; break;
            case Signal::noise:        left = 0.5f * uniform(); right = 0.5f * uniform(); break;
            case Signal::loudNoise:    left = 3.16f * uniform(); right = 3.16f * uniform(); break;
            case Signal::lowSine:      left = (float) (0.8 * low.s); right = (float) (0.8 * low.c); low.step(); break;
            case Signal::midSine:      left = (float) (0.3 * a1000.s); right = (float) (0.9 * a440.s); a1000.step(); a440.step(); break;
            case Signal::loudHighSine: left = (float) (3.16 * a5000.s); right = (float) (-3.16 * a7000.s); a5000.step(); a7000.step(); break;
            case Signal::dc:           left = 0.25f; right = -1.0f; break;
            case Signal::impulses:     left = (n % 997) == 0 ? 3.16f : 0.0f; right = (n % 1499) == 0 ? -1.0f : 0.0f; break;
            case Signal::alternating:  left = (n & 1) ? -1.0f : 1.0f; right = (n & 1) ? 0.1f : -0.1f; break;
        }
    }
};

/** Runs the script once per start rate (44.1, 48 and 96 kHz) on a fresh unit and hashes every
    lane of every output frame. The unit is built and prepared as the processor does it. */
inline uint64_t hashOfScriptedRun (int type, const std::vector<Segment>& script)
{
    juce::ScopedNoDenormals noDenormals;
    Hash hash;

    for (float startRate : { 44100.0f, 48000.0f, 96000.0f })
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        unit->init();
        unit->setSampleRate (startRate);
        unit->reset();
        unit->prepare();

        Source source;
        float rate = startRate;
        long n = 0;
        std::vector<float> frames;

        for (const auto& segment : script)
        {
            switch (segment.event)
            {
                case Event::none:     break;
                case Event::activate: unit->onActivated(); break;
                case Event::reset:    unit->reset(); break;
                case Event::prepare:  unit->prepare(); break;
                case Event::rate44:   rate = 44100.0f; unit->setSampleRate (rate); unit->prepare(); break;
                case Event::rate48:   rate = 48000.0f; unit->setSampleRate (rate); unit->prepare(); break;
                case Event::rate96:   rate = 96000.0f; unit->setSampleRate (rate); unit->prepare(); break;
                case Event::synced:   unit->setSyncedParameter (1, 0.0f, 0.3, (double) rate); break;
            }

            for (const auto& p : segment.parameters)
                unit->setParameter (p.first, p.second);

            for (int done = 0; done < segment.frames; done += segment.block)
            {
                const int count = std::min (segment.block, segment.frames - done);
                frames.assign ((size_t) count * 4, 0.0f);

                for (int i = 0; i < count; ++i)
                    source.frame (segment.signal, n++, rate, frames[(size_t) i * 4], frames[(size_t) i * 4 + 1]);

                unit->process (frames.data(), count);

                for (float x : frames)
                    hash.add (x);
            }
        }
    }

    return hash.value;
}

// Compressor: 0 Sustain, 1 Output, 2 Type.
inline std::vector<Segment> compressorScript()
{
    return {
        { Event::none,     {},                              Signal::noise,        2000, 1 },
        { Event::none,     { { 0, 0.5f } },                 Signal::loudNoise,    6000, 1 },
        { Event::none,     { { 2, 1.0f } },                 Signal::midSine,      6000, 1 },
        { Event::none,     { { 1, 0.9f }, { 0, 1.0f } },    Signal::loudHighSine, 4000, 1 },
        { Event::none,     { { 1, 0.2f } },                 Signal::lowSine,      3000, 64 },
        { Event::none,     { { 2, 0.49f } },                Signal::silence,      5000, 1 },
        { Event::none,     { { 0, 0.25f } },                Signal::impulses,     6000, 1 },
        { Event::activate, { { 2, 0.5f } },                 Signal::loudNoise,    3000, 1 },
        { Event::activate, {},                              Signal::alternating,  2500, 7 },
        { Event::rate96,   { { 0, 0.8f } },                 Signal::dc,           4000, 1 },
        { Event::prepare,  { { 2, 0.0f }, { 1, 0.0f } },    Signal::noise,        2000, 1 },
        { Event::none,     { { 1, 1.0f } },                 Signal::loudNoise,    3000, 1 },
        { Event::reset,    {},                              Signal::midSine,      3000, 1 },
        { Event::rate44,   { { 0, 0.0f } },                 Signal::loudHighSine, 3000, 1 },
        { Event::rate48,   { { 0, 0.6f }, { 2, 1.0f } },    Signal::lowSine,      4000, 1 },
        { Event::none,     { { 0, 0.61f } },                Signal::loudNoise,    1000, 1 },
        { Event::none,     { { 0, 0.62f }, { 1, 0.5f } },   Signal::loudNoise,    3000, 16 },
    };
}

// Vibrato: 0 Amount, 1 Frequency, 2 Duty, 3 Phase. Tremolo adds 4 Sync.
inline std::vector<Segment> modulationScript (bool withSync)
{
    std::vector<Segment> s {
        { Event::none,     {},                                        Signal::midSine,      4000, 1 },
        { Event::none,     { { 0, 1.0f }, { 1, 1.0f } },             Signal::loudNoise,    5000, 1 },
        { Event::none,     { { 2, 0.0f }, { 3, 0.5f } },             Signal::lowSine,      6000, 1 },
        { Event::none,     { { 2, 1.0f }, { 3, 1.0f } },             Signal::loudHighSine, 6000, 1 },
        { Event::none,     { { 1, 0.0f }, { 0, 0.6f } },             Signal::noise,        9000, 1 },
        { Event::none,     { { 2, 0.3f }, { 3, 0.25f }, { 1, 0.7f } }, Signal::midSine,    3000, 32 },
        { Event::none,     { { 0, 0.0f } },                           Signal::impulses,     3000, 1 },
        { Event::reset,    { { 0, 0.9f } },                           Signal::alternating,  3000, 1 },
        { Event::rate96,   { { 2, 0.75f } },                          Signal::midSine,      6000, 1 },
        { Event::prepare,  { { 1, 0.45f }, { 3, 0.1f } },             Signal::loudNoise,    4000, 5 },
        { Event::rate44,   { { 0, 0.4f } },                           Signal::dc,           2000, 1 },
        { Event::none,     {},                                        Signal::silence,      2000, 1 },
        { Event::rate48,   { { 2, 0.5f }, { 3, 0.0f }, { 1, 0.9f } }, Signal::lowSine,      6000, 1 },
    };

    if (withSync)
    {
        s.push_back ({ Event::none,   { { 4, 1.0f } }, Signal::noise,   3000, 1 });
        s.push_back ({ Event::synced, {},              Signal::midSine, 5000, 1 });
        s.push_back ({ Event::none,   { { 4, 0.0f }, { 1, 0.2f } }, Signal::loudNoise, 3000, 1 });
    }

    return s;
}
} // namespace golden
