#pragma once

// Signal helpers for the filter, equalizer, compressor, distortion, booster and bit crusher tests:
// real frames through a unit one call at a time, as the processor runs it, with denormals flushed.

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace toneunits
{
constexpr double twoPi = 6.283185307179586;
constexpr float sampleRate = 48000.0f;

/** Factory, init, parameter values, then the preparation sequence (setSampleRate, reset, prepare),
    so that every ramp starts at rest on the given values. */
inline std::unique_ptr<FXUnit> prepared (int type, const std::vector<std::pair<int, float>>& parameters = {},
                                         float rate = sampleRate)
{
    std::unique_ptr<FXUnit> unit (createFXUnit (type));
    unit->init();

    for (const auto& p : parameters)
        unit->setParameter (p.first, p.second);

    unit->setSampleRate (rate);
    unit->reset();
    unit->prepare();
    return unit;
}

/** The same frame [x, x, 0, 0] on both channels; returns the left output. One call per frame. */
inline std::vector<float> run (FXUnit& unit, int n, const std::function<float (int)>& input)
{
    juce::ScopedNoDenormals noDenormals;
    std::vector<float> out ((size_t) n);
    alignas (16) float frame[4];

    for (int i = 0; i < n; ++i)
    {
        const float x = input (i);
        frame[0] = x;
        frame[1] = x;
        frame[2] = frame[3] = 0.0f;
        unit.process (frame, 1);
        out[(size_t) i] = frame[0];
    }

    return out;
}

inline std::function<float (int)> sine (double frequency, float amplitude, double rate = sampleRate)
{
    return [=] (int i) { return amplitude * (float) std::sin (twoPi * frequency * i / rate); };
}

/** Amplitude of the component at frequency in x[begin, end), by projection on sine and cosine. */
inline double amplitudeAt (const std::vector<float>& x, double frequency, size_t begin, size_t end,
                           double rate = sampleRate)
{
    double s = 0.0, c = 0.0;

    for (size_t i = begin; i < end; ++i)
    {
        const double phase = twoPi * frequency * (double) i / rate;
        s += x[i] * std::sin (phase);
        c += x[i] * std::cos (phase);
    }

    return 2.0 * std::sqrt (s * s + c * c) / (double) (end - begin);
}

/** Gain in dB of the unit at a frequency: a sine of the given amplitude for the given time, measured
    over the settled second half (a whole number of periods). */
inline double gainDbAt (FXUnit& unit, double frequency, float amplitude = 0.25f, double seconds = 0.5,
                        double rate = sampleRate)
{
    const int n = (int) (seconds * rate);
    const auto out = run (unit, n, sine (frequency, amplitude, rate));
    const size_t periodsInHalf = (size_t) std::floor ((n / 2) * frequency / rate);
    const size_t length = (size_t) std::llround ((double) periodsInHalf * rate / frequency);
    const size_t end = (size_t) n;
    return 20.0 * std::log10 (amplitudeAt (out, frequency, end - length, end, rate) / amplitude);
}

/** Uniform noise in [-amplitude, amplitude] from a fixed seed. */
inline std::vector<float> noise (int n, float amplitude, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> v ((size_t) n);

    for (auto& s : v)
        s = dist (random);

    return v;
}

inline float peak (const std::vector<float>& x, size_t begin = 0, size_t end = (size_t) -1)
{
    float p = 0.0f;

    for (size_t i = begin; i < x.size() && i < end; ++i)
        p = std::max (p, std::abs (x[i]));

    return p;
}
} // namespace toneunits
