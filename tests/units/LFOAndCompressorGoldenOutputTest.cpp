// Bit-exact regression guard for the compressor, the vibrato and the tremolo (the latter two share
// the duty-shaped LFO). Each unit runs through a long, varied script: three sample rates, parameter
// jumps and ramps, Type and Sync switches, drag-swap fades, reset, prepare and rate changes in the
// middle of the sound, noise and sines up to +-3.16, DC, impulses and silence, one frame per call as
// the racks do it and in multi-frame calls. Every output lane's bit pattern goes into an FNV-1a hash,
// compared with the value the reference arithmetic produced.
//
// The units' arithmetic is exact by contract: speed work on them must leave every output bit as it
// is. When a deliberate change of the arithmetic moves a hash, the new value is printed; replace the
// constant only after the change has been checked by the units' signal tests.

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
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

/** FNV-1a over bytes, 64 bits. */
struct Hash
{
    uint64_t value = 14695981039346656037ull;

    void add (uint32_t word) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            value ^= (word >> (8 * i)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

/** Runs the script once per start rate (44.1, 48 and 96 kHz) on a fresh unit and hashes every
    lane of every output frame. The unit is built and prepared as the processor does it. */
uint64_t render (int type, const std::vector<Segment>& script)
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
                {
                    uint32_t bits;
                    std::memcpy (&bits, &x, 4);
                    hash.add (bits);
                }
            }
        }
    }

    return hash.value;
}

struct GoldenCase
{
    const char* name;
    int type;
    std::vector<Segment> script;
    uint64_t expected;
};

// Compressor: 0 Sustain, 1 Output, 2 Type.
std::vector<Segment> compressorScript()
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
std::vector<Segment> modulationScript (bool withSync)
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
}

TEST (LFOAndCompressorGoldenOutput, EveryOutputBitMatchesTheReference)
{
    const GoldenCase cases[] {
        { "Compressor", FXUnitType::compressor, compressorScript(),       0xd4d2add520a9be4dull },
        { "Vibrato",    FXUnitType::vibrato,    modulationScript (false), 0x2179ceb055a9473full },
        { "Tremolo",    FXUnitType::tremolo,    modulationScript (true),  0x0f47ed7e6af68a77ull },
    };

    for (const auto& c : cases)
    {
        const uint64_t hash = render (c.type, c.script);
        EXPECT_EQ (hash, c.expected) << c.name << ": output hash 0x" << std::hex << hash;
    }
}
