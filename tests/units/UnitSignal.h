#pragma once

// Runs real frames through a unit the way the processor does (one frame per call, lanes 2 and 3
// zero on the way in, denormals flushed) and measures what comes out. Shared by the unit tests.

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

namespace unitsignal
{
constexpr double twoPi = 6.283185307179586;

/** The rate the tone and dynamics tests run at unless they name another. */
constexpr float sampleRate = 48000.0f;

/** A unit built and prepared as the processor does it: factory, init, setSampleRate, reset,
    prepare; optional parameter values are set before the preparation, so ramps start at rest. */
inline std::unique_ptr<FXUnit> prepared (int type, float rate, const std::vector<std::pair<int, float>>& parameters = {})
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

/** Every lane of every output frame. */
struct Stereo
{
    std::vector<float> left, right;
    std::vector<float> lane2, lane3;

    size_t size() const     { return left.size(); }
};

/** Stereo input: given the frame index, writes the left and right samples. */
using Input = std::function<void (int frameIndex, float& left, float& right)>;

/** Processes n frames one call each (under juce::ScopedNoDenormals) and appends every lane to out.
    The input, called with the frame index, is one of: float (int) for the same sample on both
    channels, std::pair<float, float> (int) for left and right, or void (int, float& left, float& right). */
template <typename InputFunction>
void run (FXUnit& unit, int n, const InputFunction& input, Stereo& out)
{
    juce::ScopedNoDenormals noDenormals;
    alignas (16) float frame[4];

    for (int i = 0; i < n; ++i)
    {
        frame[0] = frame[1] = frame[2] = frame[3] = 0.0f;

        if constexpr (std::is_invocable_v<const InputFunction&, int, float&, float&>)
        {
            input (i, frame[0], frame[1]);
        }
        else
        {
            const auto in = input (i);

            if constexpr (std::is_convertible_v<decltype (in), float>)
            {
                frame[0] = in;
                frame[1] = in;
            }
            else
            {
                frame[0] = in.first;
                frame[1] = in.second;
            }
        }

        unit.process (frame, 1);
        out.left.push_back (frame[0]);
        out.right.push_back (frame[1]);
        out.lane2.push_back (frame[2]);
        out.lane3.push_back (frame[3]);
    }
}

template <typename InputFunction>
Stereo run (FXUnit& unit, int n, const InputFunction& input)
{
    Stereo out;
    out.left.reserve ((size_t) n);
    out.right.reserve ((size_t) n);
    out.lane2.reserve ((size_t) n);
    out.lane3.reserve ((size_t) n);
    run (unit, n, input, out);
    return out;
}

/** The left output alone, for tests that feed the same signal to both channels. */
template <typename InputFunction>
std::vector<float> runLeft (FXUnit& unit, int n, const InputFunction& input)
{
    return run (unit, n, input).left;
}

inline Input constant (float left, float right)
{
    return [=] (int, float& l, float& r) { l = left; r = right; };
}

inline Input silence()                      { return constant (0.0f, 0.0f); }

inline Input impulseAt (int index, float left = 1.0f, float right = 1.0f)
{
    return [=] (int i, float& l, float& r) { l = i == index ? left : 0.0f; r = i == index ? right : 0.0f; };
}

inline Input sine (double frequency, double rate, float amplitude, bool left = true, bool right = true)
{
    return [=] (int i, float& l, float& r)
    {
        const float x = amplitude * (float) std::sin (twoPi * frequency * i / rate);
        l = left ? x : 0.0f;
        r = right ? x : 0.0f;
    };
}

/** The input from frame firstFrame on: frame i of the result is frame firstFrame + i of input. */
inline Input startingAt (Input input, int firstFrame)
{
    return [input = std::move (input), firstFrame] (int i, float& l, float& r) { input (firstFrame + i, l, r); };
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

/** Uniform noise in [-amplitude, amplitude] on both channels, independent per channel, from a fixed seed. */
inline std::vector<std::pair<float, float>> stereoNoise (int n, float amplitude, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<std::pair<float, float>> v ((size_t) n);

    for (auto& s : v)
        s = { dist (random), dist (random) };

    return v;
}

/** Reads a stereo signal that outlives the returned input. */
inline Input from (const std::vector<std::pair<float, float>>& v)
{
    return [&v] (int i, float& l, float& r) { l = v[(size_t) i].first; r = v[(size_t) i].second; };
}

/** Amplitude of the component at frequency within x[begin, end), by projection on sine and cosine
    (the window should hold a whole number of periods). */
inline double amplitudeAt (const std::vector<float>& x, double frequency, double rate, size_t begin, size_t end)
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

inline double decibels (double ratio)      { return 20.0 * std::log10 (ratio); }

/** Gain in dB of the unit at a frequency: a sine of the given amplitude on both channels for the
    given time, measured on the left over the settled second half (a whole number of periods). */
inline double gainDbAt (FXUnit& unit, double frequency, float amplitude = 0.25f, double seconds = 0.5,
                        double rate = sampleRate)
{
    const int n = (int) (seconds * rate);
    const auto out = runLeft (unit, n, sine (frequency, rate, amplitude));
    const size_t periodsInHalf = (size_t) std::floor ((n / 2) * frequency / rate);
    const size_t length = (size_t) std::llround ((double) periodsInHalf * rate / frequency);
    const size_t end = (size_t) n;
    return decibels (amplitudeAt (out, frequency, rate, end - length, end) / amplitude);
}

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

/** Index of the first sample at or after begin whose magnitude exceeds threshold; -1 if none. */
inline int firstAbove (const std::vector<float>& x, float threshold, size_t begin = 0)
{
    for (size_t i = begin; i < x.size(); ++i)
        if (std::abs (x[i]) > threshold)
            return (int) i;

    return -1;
}

/** The frequency in [low, high] (step apart) whose component in x[begin, end) is strongest. */
inline double dominantFrequency (const std::vector<float>& x, double rate, size_t begin, size_t end,
                                 double low, double high, double step)
{
    double best = low, bestAmplitude = -1.0;

    for (double f = low; f <= high; f += step)
    {
        // Goertzel
        const double coefficient = 2.0 * std::cos (twoPi * f / rate);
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
} // namespace unitsignal
