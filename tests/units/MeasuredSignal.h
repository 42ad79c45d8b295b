#pragma once

// Helpers for the unit signal tests: run real frames through a unit as the processor does (one
// frame per call, lanes 2 and 3 zero) and measure what comes out.

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace measured
{
constexpr double twoPi = 6.283185307179586;

/** A unit made and prepared the way the processor does it: factory, init, then per preparation
    setSampleRate, reset and prepare. */
inline std::unique_ptr<FXUnit> preparedUnit (int type, float sampleRate)
{
    std::unique_ptr<FXUnit> unit (createFXUnit (type));
    unit->init();
    unit->setSampleRate (sampleRate);
    unit->reset();
    unit->prepare();
    return unit;
}

struct Stereo
{
    std::vector<float> left, right;
    std::vector<float> lane2, lane3;

    size_t size() const     { return left.size(); }
};

/** Runs n frames through the unit one at a time; input (frame index) gives [left, right]. */
inline Stereo run (FXUnit& unit, int n, const std::function<std::pair<float, float> (int)>& input)
{
    Stereo out;
    out.left.resize ((size_t) n);
    out.right.resize ((size_t) n);
    out.lane2.resize ((size_t) n);
    out.lane3.resize ((size_t) n);

    alignas (16) float frame[4];

    for (int i = 0; i < n; ++i)
    {
        const auto in = input (i);
        frame[0] = in.first;
        frame[1] = in.second;
        frame[2] = 0.0f;
        frame[3] = 0.0f;
        unit.process (frame, 1);
        out.left[(size_t) i] = frame[0];
        out.right[(size_t) i] = frame[1];
        out.lane2[(size_t) i] = frame[2];
        out.lane3[(size_t) i] = frame[3];
    }

    return out;
}

inline std::function<std::pair<float, float> (int)> sine (double frequency, double sampleRate, float amplitude,
                                                         bool left = true, bool right = true)
{
    return [=] (int i)
    {
        const float x = amplitude * (float) std::sin (twoPi * frequency * i / sampleRate);
        return std::make_pair (left ? x : 0.0f, right ? x : 0.0f);
    };
}

inline std::function<std::pair<float, float> (int)> silence()
{
    return [] (int) { return std::make_pair (0.0f, 0.0f); };
}

/** Uniform noise in [-amplitude, amplitude] on both channels, independent per channel, from a fixed seed. */
inline std::vector<std::pair<float, float>> noise (int n, float amplitude, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<std::pair<float, float>> v ((size_t) n);

    for (auto& s : v)
        s = { dist (random), dist (random) };

    return v;
}

inline std::function<std::pair<float, float> (int)> from (const std::vector<std::pair<float, float>>& v)
{
    return [&v] (int i) { return v[(size_t) i]; };
}

/** Amplitude of the component at frequency within x[begin, end), by projection on sine and cosine
    (the window should hold a whole number of periods). */
inline double amplitudeAt (const std::vector<float>& x, double frequency, double sampleRate, size_t begin, size_t end)
{
    double s = 0.0, c = 0.0;

    for (size_t i = begin; i < end; ++i)
    {
        const double phase = twoPi * frequency * (double) i / sampleRate;
        s += x[i] * std::sin (phase);
        c += x[i] * std::cos (phase);
    }

    return 2.0 * std::sqrt (s * s + c * c) / (double) (end - begin);
}

inline double decibels (double ratio)      { return 20.0 * std::log10 (ratio); }

inline float peak (const std::vector<float>& x, size_t begin = 0, size_t end = (size_t) -1)
{
    float p = 0.0f;

    for (size_t i = begin; i < std::min (end, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));

    return p;
}

inline bool allFinite (const Stereo& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (! std::isfinite (s.left[i]) || ! std::isfinite (s.right[i]))
            return false;

    return true;
}

/** The frequency in [low, high] (step apart) whose component in x[begin, end) is strongest. */
inline double dominantFrequency (const std::vector<float>& x, double sampleRate, size_t begin, size_t end,
                                 double low, double high, double step)
{
    double best = low, bestAmplitude = -1.0;

    for (double f = low; f <= high; f += step)
    {
        // Goertzel
        const double coefficient = 2.0 * std::cos (twoPi * f / sampleRate);
        double s1 = 0.0, s2 = 0.0;

        for (size_t i = begin; i < end; ++i)
        {
            const double s0 = x[i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }

        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;

        if (power > bestAmplitude)
        {
            bestAmplitude = power;
            best = f;
        }
    }

    return best;
}
} // namespace measured
