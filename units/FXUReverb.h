#pragma once

#include "processor/FXUnit.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

/** Reverb insert (unit type 6): maps Width, Damping, Size and Mix onto juce::Reverb.

    The input reaches the reverberator at half level; Mix sets the wet level and its complement the
    dry level, so Mix 0 returns the input unchanged once the reverberator's own gain smoothing has
    settled. Parameter smoothing is left entirely to juce::Reverb.

    process splits the frames into two scratch channels of scratchFrames samples each on its own
    stack and works through longer runs in pieces of at most that many frames, so a call of any
    length stays inside them (the reverberator runs sample by sample, so the pieces change no bits).

    The reverberator, with its comb and all-pass buffers, is the unit's working memory
    (FXUnit::holdWorkingMemory). One made again is handed the last applied parameters and the
    current rate, which leaves it where the old one would stand after the preparation that freed it:
    cleared, its gain ramps at rest on those parameters.
*/
class FXUReverb final : public FXUnit
{
public:
    static constexpr int scratchFrames = 256;

    FXUReverb();
    ~FXUReverb() override = default;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    void holdWorkingMemory (bool hold) override;
    void prepare() override;

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;

    const char* getName() override                      { return "Reverb"; }

    void process (float* frames, int count) override;

private:
    std::unique_ptr<juce::Reverb> reverb;   ///< null while the working memory is let go
    double sampleRate = 44100.0;
    juce::Reverb::Parameters parameters;

    // The record last handed to the reverberator. Handing it an equal record changes nothing in it
    // (its gain ramps ignore an unchanged target), so process skips the hand-over while the two match.
    juce::Reverb::Parameters applied;
    bool appliedValid = false;
};
