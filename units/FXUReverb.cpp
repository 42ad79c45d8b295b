/*
 * Wraps a juce::Reverb for four-lane frames. Each call pushes the current parameters to the reverb
 * only when they differ from the last set pushed. It then runs the reverb in stack blocks of at
 * most scratchFrames, halving lanes 0 and 1 on the way in and zeroing lanes 2 and 3 on the way
 * out. Mix drives wet and dry together, with dry = 1 - wet. holdWorkingMemory destroys the reverb
 * and rebuilds it with the last applied parameters and rate; process does nothing while it is
 * gone.
 */
#include "units/FXUReverb.h"

#include <algorithm>

namespace
{
    constexpr UnitParameterInfo parameterRows[] {
        { "Width",   "%", 0.4f, UnitDisplay::asPercent },
        { "Damping", "%", 0.5f, UnitDisplay::asPercent },
        { "Size",    "%", 0.3f, UnitDisplay::asPercent },
        { "Mix",     "%", 0.3f, UnitDisplay::asPercent },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
}

FXUReverb::FXUReverb()
    : FXUnit (parameterTable),
      reverb (std::make_unique<juce::Reverb>())
{
    parameters.roomSize = 0.5f;
    parameters.damping = 0.5f;
    parameters.wetLevel = 0.33f;
    parameters.dryLevel = 0.4f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
}

void FXUReverb::init()
{
    parameters.roomSize = parameterTable.defaultOf (2);
    parameters.damping = parameterTable.defaultOf (1);
    parameters.wetLevel = parameterTable.defaultOf (3);
    // The Mix default 0.3 gives wet 0.3 and dry 0.7.
    parameters.dryLevel = 1.0f - parameterTable.defaultOf (3);
    parameters.width = parameterTable.defaultOf (0);
    parameters.freezeMode = 0.0f;

    applied = parameters;
    appliedValid = true;
    // The rate goes back to 44100 Hz until the next setSampleRate.
    sampleRate = 44100.0;

    if (reverb != nullptr)
    {
        reverb->setParameters (parameters);
        reverb->setSampleRate (sampleRate);
    }
}

void FXUReverb::holdWorkingMemory (bool hold)
{
    if (! hold)
    {
        reverb.reset();
        return;
    }

    if (reverb == nullptr)
    {
        reverb = std::make_unique<juce::Reverb>();
        // A rebuilt reverb takes the set last pushed, not parameters; process pushes parameters on
        // its next call if they differ.
        reverb->setParameters (applied);
        reverb->setSampleRate (sampleRate);
    }
}

void FXUReverb::reset()
{
    if (reverb != nullptr)
        reverb->reset();
}

void FXUReverb::prepare()
{
    reset();
}

void FXUReverb::setSampleRate (float rate)
{
    sampleRate = (double) rate;

    if (reverb != nullptr)
        reverb->setSampleRate (sampleRate);
}

float FXUReverb::getParameter (int index)
{
    switch (index)
    {
        case 0:  return parameters.width;
        case 1:  return parameters.damping;
        case 2:  return parameters.roomSize;
        case 3:  return parameters.wetLevel;
        default: return 0.0f;
    }
}

void FXUReverb::setParameter (int index, float x)
{
    switch (index)
    {
        case 0:  parameters.width = x; break;
        case 1:  parameters.damping = x; break;
        case 2:  parameters.roomSize = x; break;
        case 3:  parameters.wetLevel = x; parameters.dryLevel = 1.0f - x; break;
        default: break;
    }
}

static bool sameParameters (const juce::Reverb::Parameters& a, const juce::Reverb::Parameters& b) noexcept
{
    return a.roomSize == b.roomSize && a.damping == b.damping && a.wetLevel == b.wetLevel
        && a.dryLevel == b.dryLevel && a.width == b.width && a.freezeMode == b.freezeMode;
}

void FXUReverb::process (float* frames, int count)
{
    if (reverb == nullptr)
        return;     // no working memory (never the case while a slot runs the unit)

    // Comparing field by field avoids calling setParameters on every block when nothing changed.
    if (! appliedValid || ! sameParameters (parameters, applied))
    {
        reverb->setParameters (parameters);
        applied = parameters;
        appliedValid = true;
    }

    while (count > 0)
    {
        // Chunking lets the fixed stack buffers serve any count, and no allocation happens here.
        const int n = std::min (count, scratchFrames);
        float left[scratchFrames], right[scratchFrames];

        for (int i = 0; i < n; ++i)
        {
            left[i] = frames[4 * i] * 0.5f;
            right[i] = frames[4 * i + 1] * 0.5f;
        }

        reverb->processStereo (left, right, n);

        for (int i = 0; i < n; ++i)
        {
            frames[4 * i] = left[i];
            frames[4 * i + 1] = right[i];
            // Lanes 2 and 3 are cleared, so only the stereo reverb output leaves the unit.
            frames[4 * i + 2] = 0.0f;
            frames[4 * i + 3] = 0.0f;
        }

        frames += 4 * n;
        count -= n;
    }
}
