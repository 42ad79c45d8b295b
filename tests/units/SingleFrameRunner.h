#pragma once

// Runs real frames through a unit the way the processor does (one frame per call, lanes 2 and 3
// zero on the way in, denormals flushed) and keeps what comes out.

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace frames
{
/** A unit built and prepared as the processor does it: factory, init, setSampleRate, reset,
    prepare; optional parameter values are set before the preparation, so ramps start at rest. */
inline std::unique_ptr<FXUnit> prepared (int type, float sampleRate, const std::vector<std::pair<int, float>>& parameters = {})
{
    std::unique_ptr<FXUnit> unit (createFXUnit (type));
    unit->init();

    for (const auto& p : parameters)
        unit->setParameter (p.first, p.second);

    unit->setSampleRate (sampleRate);
    unit->reset();
    unit->prepare();
    return unit;
}

struct Output
{
    std::vector<float> left, right;
    size_t size() const     { return left.size(); }
};

using Input = std::function<void (int frameIndex, float& left, float& right)>;

/** Processes n frames one call each (under juce::ScopedNoDenormals) and appends the results. */
inline void run (FXUnit& unit, int n, const Input& input, Output& out)
{
    juce::ScopedNoDenormals noDenormals;
    alignas (16) float frame[4];

    for (int i = 0; i < n; ++i)
    {
        frame[0] = frame[1] = frame[2] = frame[3] = 0.0f;
        input (i, frame[0], frame[1]);
        unit.process (frame, 1);
        out.left.push_back (frame[0]);
        out.right.push_back (frame[1]);
    }
}

inline Output run (FXUnit& unit, int n, const Input& input)
{
    Output out;
    out.left.reserve ((size_t) n);
    out.right.reserve ((size_t) n);
    run (unit, n, input, out);
    return out;
}

inline Input constant (float left, float right)
{
    return [=] (int, float& l, float& r) { l = left; r = right; };
}

inline Input impulseAt (int index, float left = 1.0f, float right = 1.0f)
{
    return [=] (int i, float& l, float& r) { l = i == index ? left : 0.0f; r = i == index ? right : 0.0f; };
}

inline Input silence()                      { return constant (0.0f, 0.0f); }

/** Index of the first sample at or after begin whose magnitude exceeds threshold; -1 if none. */
inline int firstAbove (const std::vector<float>& x, float threshold, size_t begin = 0)
{
    for (size_t i = begin; i < x.size(); ++i)
        if (std::abs (x[i]) > threshold)
            return (int) i;

    return -1;
}
} // namespace frames
