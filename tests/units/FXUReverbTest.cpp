// Reverb: the dry path at Mix 0, a tail at full mix, runs longer than the scratch buffers, and the
// hand-over of unchanged parameters.

#include "tests/units/UnitSignal.h"

#include "processor/SampleFrame.h"
#include "units/FXUReverb.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
// Each test gets its own unit, prepared at 44.1 kHz unless another rate is given, so no state
// carries over from one test to the next.
std::unique_ptr<FXUnit> reverbUnit (float sampleRate = 44100.0f)
{
    return prepared (FXUnitType::reverb, sampleRate);
}
} // namespace

TEST (FXUReverb, MixZeroGivesTheInputBackOnceSmoothingHasSettled)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = stereoNoise (44100, 1.0f, 12);
    auto unit = reverbUnit();
    // Index 3 is Mix; the unit starts from its default 0.3 and is smoothed down to 0.
    unit->setParameter (3, 0.0f);
    const auto out = run (*unit, (int) input.size(), from (input));

    // The first 4410 frames, 100 ms at 44.1 kHz, are skipped while the Mix smoothing is still
    // moving; from there on each sample must match the input within 1e-6.
    for (size_t i = 4410; i < input.size(); ++i)
    {
        ASSERT_NEAR (out.left[i], input[i].first, 1.0e-6f) << "frame " << i;
        ASSERT_NEAR (out.right[i], input[i].second, 1.0e-6f) << "frame " << i;
    }
}

TEST (FXUReverb, FullMixLeavesADecayingTail)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = reverbUnit();
    unit->setParameter (3, 1.0f);
    unit->setParameter (2, 0.8f);
    // 100 ms of silence lets Mix 1 and Size 0.8 settle before the impulse, so the tail is measured
    // at those settings.
    run (*unit, 4410, silence());

    const auto out = run (*unit, 88200, [] (int i) { return i == 0 ? std::make_pair (1.0f, 1.0f) : std::make_pair (0.0f, 0.0f); });

    const float early = peak (out.left, 4410, 8820);       // 100 to 200 ms
    const float late = peak (out.left, 79380, 88200);      // 1.8 to 2 s
    EXPECT_GT (early, 1.0e-3f);
    EXPECT_LT (late, early);
    EXPECT_TRUE (allFinite (out));
}

TEST (FXUReverb, ARunLongerThanTheScratchBuffersMatchesFrameByFrameProcessing)
{
    juce::ScopedNoDenormals noDenormals;
    // With n = 2 * scratchFrames + 777, one process call spans two whole scratch lengths plus a
    // 777-frame remainder.
    const int n = 2 * FXUReverb::scratchFrames + 777;
    const auto input = stereoNoise (n, 0.5f, 13);

    auto single = reverbUnit();
    single->setParameter (3, 0.6f);
    const auto expected = run (*single, n, from (input));

    auto whole = reverbUnit();
    whole->setParameter (3, 0.6f);
    std::vector<SampleFrame> frames ((size_t) n);

    for (size_t i = 0; i < frames.size(); ++i)
    {
        frames[i].lanes[0] = input[i].first;
        frames[i].lanes[1] = input[i].second;
    }

    // One call covers all n frames; it relies on the vector holding the frames back to back, so
    // the lanes of frame 0 lead on into frame 1 and beyond.
    whole->process (frames[0].lanes, n);

    for (size_t i = 0; i < frames.size(); ++i)
    {
        ASSERT_EQ (frames[i].lanes[0], expected.left[i]) << "frame " << i;
        ASSERT_EQ (frames[i].lanes[1], expected.right[i]) << "frame " << i;
    }
}

TEST (FXUReverb, SkippingTheHandOverOfUnchangedParametersChangesNoBits)
{
    // The unit hands its parameters to juce::Reverb only when they changed. A reverberator that is
    // handed them before every frame, with the input at half level, must give the same bits,
    // through the ramps that follow each change.
    juce::ScopedNoDenormals noDenormals;
    const auto input = stereoNoise (22050, 0.5f, 14);

    auto unit = reverbUnit();
    unit->setParameter (3, 0.7f);

    juce::Reverb reference;
    juce::Reverb::Parameters p;
    // These values match the unit's defaults: Size 0.3, Damping 0.5, Mix 0.3 as the wet level with
    // dry at 1 minus wet, and Width 0.4.
    p.roomSize = 0.3f; p.damping = 0.5f; p.wetLevel = 0.3f; p.dryLevel = 0.7f; p.width = 0.4f; p.freezeMode = 0.0f;
    reference.setParameters (p);
    reference.setSampleRate (44100.0);
    reference.setSampleRate (44100.0);
    reference.reset();
    // After the reset, the wet and dry levels move to Mix 0.7, as the unit's Mix did, so the
    // reference ramps away from the defaults just as the unit does.
    p.wetLevel = 0.7f;
    p.dryLevel = 1.0f - 0.7f;

    alignas (16) float frame[4];

    for (size_t i = 0; i < input.size(); ++i)
    {
        // At frame 8000 both sides get Damping 0.9, Size 0.8 and Width 1.0 on the same frame, so
        // the ramps that follow this change are compared as well.
        if (i == 8000)
        {
            unit->setParameter (1, 0.9f);
            unit->setParameter (2, 0.8f);
            unit->setParameter (0, 1.0f);
            p.damping = 0.9f; p.roomSize = 0.8f; p.width = 1.0f;
        }

        frame[0] = input[i].first;
        frame[1] = input[i].second;
        frame[2] = frame[3] = 0.0f;
        unit->process (frame, 1);

        float left = input[i].first * 0.5f, right = input[i].second * 0.5f;
        reference.setParameters (p);
        reference.processStereo (&left, &right, 1);

        ASSERT_EQ (frame[0], left) << "frame " << i;
        ASSERT_EQ (frame[1], right) << "frame " << i;
    }
}
