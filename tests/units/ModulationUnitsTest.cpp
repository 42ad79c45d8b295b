// The chorus, flanger, phaser, vibrato, tremolo and auto-panner measured on real frames at
// 44.1 kHz (and 96 kHz where the rate matters), one frame per call, denormals flushed.

#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{
// Most checks run at 44.1 kHz; only the vibrato check also runs at 96 kHz, where a delay given in
// milliseconds covers a different number of samples.
constexpr float rate = 44100.0f;
constexpr double pi = 3.141592653589793;

unitsignal::Input noiseInput (unsigned seed, float amplitude = 1.0f)
{
    // The generator sits behind a shared pointer, so every copy of the returned Input draws from
    // one stream instead of replaying it. Two calls with the same seed give identical frames (left
    // drawn first, then right), and the phase checks below rely on that to feed three units the
    // same noise.
    auto random = std::make_shared<std::mt19937> (seed);
    return [random, amplitude] (int, float& l, float& r)
    {
        std::uniform_real_distribution<float> d (-amplitude, amplitude);
        l = d (*random);
        r = d (*random);
    };
}

/** A rising ramp, the frame index itself: a delay line reads back index - delay. */
unitsignal::Input rampInput()
{
    // A pure delay of d samples turns frame i into i - d, so subtracting the output from the frame
    // index reads the delay straight off. Floats hold these integers exactly up to 2^24, well
    // beyond the 96000 frames used.
    return [] (int i, float& l, float& r) { l = r = (float) i; };
}

// Compares raw bytes, so a -0 against 0 or any rounding difference counts as a mismatch. Vectors
// of different length never match; two empty vectors do.
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

/** The phase (radians) of the component at frequency within x[begin, end). */
double phaseAt (const std::vector<float>& x, double frequency, double sampleRate, size_t begin, size_t end)
{
    // Correlates the window with a sine and a cosine at the frequency. For x = A sin(w + p), s
    // grows like A N cos p / 2 and c like A N sin p / 2, so atan2 (c, s) returns p. Because w uses
    // the absolute index i, the phase refers to frame 0, and that reference cancels when two runs
    // are subtracted.
    double s = 0.0, c = 0.0;

    for (size_t i = begin; i < end; ++i)
    {
        const double w = 2.0 * pi * frequency * (double) i / sampleRate;
        s += x[i] * std::sin (w);
        c += x[i] * std::cos (w);
    }

    return std::atan2 (c, s);
}

// Maps any angle into (-180, 180]; for example -300 becomes 60 and 540 becomes 180.
double wrapDegrees (double d)
{
    while (d > 180.0) d -= 360.0;
    while (d <= -180.0) d += 360.0;
    return d;
}

//==============================================================================
TEST (FXUChorus, AmountZeroAtFullMixIsTheInputOneSampleLate)
{
    // Index 1 at 0 and index 3 at 1, which the name calls Amount zero and full Mix.
    auto unit = unitsignal::prepared (FXUnitType::chorus, rate, { { 1, 0.0f }, { 3, 1.0f } });
    // The input is stored interleaved, so frame k's left sample is in[2k] and its right sample is
    // in[2k + 1].
    std::vector<float> in;
    const auto out = unitsignal::run (*unit, 5000, [&] (int i, float& l, float& r)
    {
        noiseInput (1) (i, l, r);
        l = std::sin (0.37f * (float) i) * 0.8f;
        r = std::cos (0.11f * (float) i) * 0.5f;
        in.push_back (l);
        in.push_back (r);
    });

    // Frame 0 must be exactly zero, because nothing has yet passed through the one-sample delay.
    EXPECT_EQ (0.0f, out.left[0]);
    EXPECT_EQ (0.0f, out.right[0]);

    for (size_t i = 1; i < out.size(); ++i)
    {
        // The comparison is bitwise, not within a tolerance: output frame i must equal input frame
        // i - 1 exactly in both lanes.
        ASSERT_EQ (0, std::memcmp (&in[2 * (i - 1)], &out.left[i], sizeof (float))) << i;
        ASSERT_EQ (0, std::memcmp (&in[2 * (i - 1) + 1], &out.right[i], sizeof (float))) << i;
    }
}

TEST (FXUChorus, StereoOneRunsTheRightLaneHalfACycleAheadAndStereoZeroNone)
{
    // Full Amount, full Mix, 1 Hz: each lane's delay swings between 1 and 201 samples.
    for (const float stereo : { 0.0f, 1.0f })
    {
        auto unit = unitsignal::prepared (FXUnitType::chorus, rate, { { 0, 0.2f }, { 1, 1.0f }, { 2, stereo }, { 3, 1.0f } });
        // One second of a ramp is one full LFO cycle at 1 Hz, and i - out gives each lane's delay
        // on every frame.
        const auto out = unitsignal::run (*unit, 44100, rampInput());

        float lowest = 1e9f, highest = -1e9f;

        // The first 1000 frames are skipped so that start-up ramps don't count.
        for (size_t i = 1000; i < out.size(); ++i)
        {
            const float left = (float) i - out.left[i];
            const float right = (float) i - out.right[i];
            lowest = std::min (lowest, left);
            highest = std::max (highest, left);

            // With Stereo 1, each lane's delay is 101 plus or minus the same swing with opposite
            // signs, so the sum stays at 202; for example, left 1 pairs with right 201. With
            // Stereo 0, the two lanes carry the same delay.
            if (stereo == 0.0f)
            {
                ASSERT_EQ (left, right) << i;
            }
            else    // half a cycle apart: the two swings mirror each other around their middle
                ASSERT_NEAR (202.0f, left + right, 0.05f) << i;
        }

        // Only the left lane's range is measured; in the stereo case the sum rule above pins down
        // the right lane's range as well.
        EXPECT_NEAR (1.0f, lowest, 0.05f);
        EXPECT_NEAR (201.0f, highest, 0.05f);
    }
}

//==============================================================================
TEST (FXUFlanger, AmountZeroRecirculatesAnImpulseEveryFifteenSamplesAtSevenTenths)
{
    // Wet only with the tone wide open (its ramp settles before the impulse comes); the loop is
    // linear, so the output is the single echo of a unit without feedback, repeated every
    // 15 samples at 0.7 times the last.
    constexpr int settle = 400, n = settle + 200;
    // The two units differ only in index 2 (1 against 0). The first recirculates its echo, and the
    // second yields the single echo that each pass is built from.
    auto looped = unitsignal::prepared (FXUnitType::flanger, rate, { { 1, 0.0f }, { 2, 1.0f }, { 3, 1.0f }, { 4, 1.0f } });
    auto single = unitsignal::prepared (FXUnitType::flanger, rate, { { 1, 0.0f }, { 2, 0.0f }, { 3, 1.0f }, { 4, 1.0f } });
    const auto withFeedback = unitsignal::run (*looped, n, unitsignal::impulseAt (settle));
    const auto once = unitsignal::run (*single, n, unitsignal::impulseAt (settle));

    // A threshold of 0 finds the first nonzero sample, so the single echo must start exactly 15
    // frames after the impulse.
    ASSERT_EQ (settle + 15, unitsignal::firstAbove (once.left, 0.0f));

    // A working copy from which each recirculated echo is peeled off in turn.
    std::vector<float> rest (withFeedback.left);

    // Pass k first requires the earliest remaining sample above 1e-4 to sit at settle + 15 (k +
    // 1), then subtracts 0.7^k times the single echo shifted by 15k frames. Pass 0 removes the
    // first echo at 415, pass 1 removes 0.7 of it at 430, and pass 2 removes 0.49 at 445. Any
    // residue left at an earlier frame would make the next pass's index come too soon.
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (settle + 15 * (k + 1), unitsignal::firstAbove (rest, 1e-4f)) << "pass " << k + 1;

        const float gain = std::pow (0.7f, (float) k);
        for (size_t i = settle; i + 15 * (size_t) k < rest.size(); ++i)
            rest[i + 15 * (size_t) k] -= gain * once.left[i];
    }
}

//==============================================================================
TEST (FXUPhaser, StagesZeroPointTwoAndOneRunOneTwoAndSevenAllPassStages)
{
    // Depth 0 holds the corner at the 950 Hz centre; at the frequency where one second-order
    // all-pass stage (Q = 1 / sqrt 2) turns the phase by -50 degrees, S stages turn it by -50 S.
    const double centre = 950.0, stageDegrees = -50.0;
    // A second-order all-pass turns the phase by -2 atan((r / Q) / (1 - r^2)) at the warped
    // frequency ratio r. Setting this to -50 degrees gives t (1 - r^2) = r sqrt 2 with t = tan 25
    // degrees (about 0.466).
    const double t = std::tan (-stageDegrees / 2.0 * pi / 180.0);
    // The positive root of t r^2 + sqrt(2) r - t = 0 gives r of about 0.300.
    const double ratio = (-std::sqrt (2.0) + std::sqrt (2.0 + 4.0 * t * t)) / (2.0 * t);
    // Undoes the bilinear pre-warp, tan(pi f / rate) = r tan(pi centre / rate). With the 950 Hz
    // centre, the test frequency comes out near 285 Hz.
    const double frequency = std::atan (ratio * std::tan (pi * centre / rate)) * rate / pi;

    auto phaseFor = [&] (float stagesValue)
    {
        // Only index 5 varies between calls. The sine runs for three seconds, and the phase is
        // read from frame 44100 on, so the first second's transient is left out.
        auto unit = unitsignal::prepared (FXUnitType::phaser, rate, { { 1, 0.0f }, { 2, 0.5f }, { 3, 0.0f }, { 4, 1.0f }, { 5, stagesValue } });
        const auto out = unitsignal::run (*unit, 3 * 44100, [&] (int i, float& l, float& r)
        {
            l = r = 0.5f * (float) std::sin (2.0 * pi * frequency * i / rate);
        });
        return phaseAt (out.left, frequency, rate, 44100, out.size()) * 180.0 / pi;
    };

    // Stages value 0 gives one stage, and it serves as the reference: the unit's fixed delays
    // cancel in the differences below.
    const double one = phaseFor (0.0f);

    struct Case { float value; int stages; };
    // Each case expects -50 degrees per extra stage relative to one stage; for example, 7 stages
    // gives -300, which wraps to 60. Both sides are wrapped, so a 360-degree jump can't fail the
    // comparison. The last case, just below 1/7, must still give one stage, so its expected
    // difference is 0.
    for (const Case c : { Case { 0.2f, 2 }, Case { 0.5f, 4 }, Case { 1.0f, 7 }, Case { 1.0f / 7.0f - 0.001f, 1 } })
        EXPECT_NEAR (wrapDegrees (stageDegrees * (c.stages - 1)), wrapDegrees (phaseFor (c.value) - one), 0.5) << "Stages " << c.value;
}

//==============================================================================
TEST (FXUVibrato, DelayStaysBetweenOneSampleAndTwoMillisecondsMore)
{
    for (const float sampleRate : { 44100.0f, 96000.0f })
    {
        auto unit = unitsignal::prepared (FXUnitType::vibrato, sampleRate, { { 0, 1.0f }, { 1, 0.5f } });
        // One second of frames at either rate.
        const int n = (int) sampleRate;
        const auto out = unitsignal::run (*unit, n, rampInput());

        // The longest delay is 1 + 2 ms: 89.2 samples at 44.1 kHz and 193 at 96 kHz.
        const float top = 1.0f + 0.002f * sampleRate;
        float lowest = 1e9f, highest = -1e9f;

        for (size_t i = 500; i < out.size(); ++i)
        {
            const float delay = (float) i - out.left[i];
            lowest = std::min (lowest, delay);
            highest = std::max (highest, delay);
        }

        // The first two bounds check that the delay never leaves its range; the NEAR checks check
        // that it actually reaches both ends.
        EXPECT_GE (lowest, 1.0f - 0.02f) << sampleRate;
        EXPECT_LE (highest, top + 0.02f) << sampleRate;
        EXPECT_NEAR (1.0f, lowest, 0.1f) << sampleRate;
        EXPECT_NEAR (top, highest, 0.1f) << sampleRate;
    }
}

//==============================================================================
/** Indices of the local minima of a smooth periodic signal, one per cycle. */
std::vector<int> cycleMinima (const std::vector<float>& x, size_t begin, int period)
{
    // Scans back-to-back windows of one period starting at begin, and a trailing partial window is
    // dropped.
    std::vector<int> minima;

    for (size_t start = begin; start + (size_t) period <= x.size(); start += (size_t) period)
    {
        // On ties the earliest index wins.
        size_t best = start;
        for (size_t i = start; i < start + (size_t) period; ++i)
            if (x[i] < x[best])
                best = i;

        // A minimum on a window's first or last sample may really belong to the neighbouring
        // cycle, so it is dropped. As a result, some cycles yield no entry, and the count can be
        // lower than the number of windows.
        if (best > start && best < start + (size_t) period - 1)
            minima.push_back ((int) best);
    }

    return minima;
}

TEST (FXUTremolo, DCInputShowsTheGainCurveItsPeriodAndTheRightLanesLead)
{
    // Depth 0.6, 4.3 Hz, a plain sine (Duty 7/17 gives the exponent 1), Phase 0.5: the right lane
    // runs a quarter of a cycle ahead.
    auto unit = unitsignal::prepared (FXUnitType::tremolo, rate, { { 0, 0.6f }, { 1, 0.4f }, { 2, 7.0f / 17.0f }, { 3, 0.5f } });
    // With DC 1 in both lanes, the output is the gain curve itself.
    const auto out = unitsignal::run (*unit, 5 * 44100, unitsignal::constant (1.0f, 1.0f));

    // About 10255.8 frames per cycle; cycleMinima receives it truncated to 10255.
    const double period = rate / 4.3;
    float lowest = 2.0f, highest = -1.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        lowest = std::min ({ lowest, out.left[i], out.right[i] });
        highest = std::max ({ highest, out.left[i], out.right[i] });
    }

    // Depth 0.6 swings the gain between 1 - 0.6 = 0.4 and 1.
    EXPECT_NEAR (0.4f, lowest, 1e-3f);
    EXPECT_NEAR (1.0f, highest, 1e-3f);

    const auto left = cycleMinima (out.left, 0, (int) period);
    const auto right = cycleMinima (out.right, 0, (int) period);
    ASSERT_GE (left.size(), 3u);
    ASSERT_GE (right.size(), 3u);

    // The average spacing between the first and last minima must match the period within 2 frames.
    EXPECT_NEAR (period, (left.back() - left.front()) / (double) (left.size() - 1), 2.0);

    // each left minimum comes a quarter period after the right one before it
    for (int l : left)
    {
        // The distance to the nearest right-lane minimum at or before this left one. The sentinel
        // 1 << 30 marks a left minimum with no right one before it, which is skipped.
        int lead = 1 << 30;
        for (int r : right)
            if (r <= l)
                lead = std::min (lead, l - r);

        if (lead < (1 << 30))
        {
            // A quarter period is about 2564 frames.
            EXPECT_NEAR (period / 4.0, lead, 3.0);
        }
    }
}

TEST (FXUTremolo, SyncTurnsNoteLengthsIntoTheClampedFrequencyAndIgnoresTheHostPhase)
{
    // seconds is the note length handed to setSyncedParameter, readBack the normalized value
    // expected back, and hz the rate the LFO must run at. The cases imply a linear range of 0.5 to
    // 10 Hz: 32 Hz clamps to 10 (read back 1), 1/3 Hz clamps to 0.5 (read back 0), and 4 Hz reads
    // back (4 - 0.5) / 9.5, about 0.368.
    struct Case { double seconds; float readBack; double hz; };

    // at 120 beats per minute: 16 cycles per beat is 32 Hz, 1/6 cycle per beat is 1/3 Hz
    for (const Case c : { Case { 1.0 / 32.0, 1.0f, 10.0 }, Case { 3.0, 0.0f, 0.5 }, Case { 0.25, (4.0f - 0.5f) / 9.5f, 4.0 } })
    {
        auto unit = unitsignal::prepared (FXUnitType::tremolo, rate, { { 0, 1.0f }, { 2, 7.0f / 17.0f }, { 4, 1.0f } });
        auto twin = unitsignal::prepared (FXUnitType::tremolo, rate, { { 0, 1.0f }, { 2, 7.0f / 17.0f }, { 4, 1.0f } });
        ASSERT_TRUE (unit->isParameterSynced (1));

        unit->setSyncedParameter (1, 0.3f, c.seconds, 44100.0);
        twin->setSyncedParameter (1, 0.3f, c.seconds, 44100.0);
        EXPECT_FLOAT_EQ (c.readBack, unit->getParameter (1)) << c.seconds;

        // 4410 frames at 10 Hz, 88200 at 0.5 Hz and 11025 at 4 Hz.
        const int period = (int) std::lround (rate / c.hz);
        unitsignal::Stereo out, twinOut;

        // Enough 512-frame blocks for three periods plus two; at 10 Hz, that is 13230 / 512 + 2 =
        // 27 blocks. Only unit gets a new host phase each block, so bit-identical output with twin
        // shows the host phase has no effect here.
        for (int block = 0; block < 3 * period / 512 + 2; ++block)
        {
            unit->setHostPhase (1.2345 * block);
            unitsignal::run (*unit, 512, unitsignal::constant (1.0f, 1.0f), out);
            unitsignal::run (*twin, 512, unitsignal::constant (1.0f, 1.0f), twinOut);
        }

        EXPECT_TRUE (sameBits (out.left, twinOut.left)) << c.seconds;

        const auto minima = cycleMinima (out.left, 0, period);
        ASSERT_GE (minima.size(), 2u) << c.seconds;
        // the phase accumulates in single precision: slow rates drift by up to a few tenths of a percent
        EXPECT_NEAR (period, (minima.back() - minima.front()) / (double) (minima.size() - 1), 2.0 + 0.002 * period) << c.seconds;
    }
}

//==============================================================================
TEST (FXUPanner, PanAtAnEndSilencesTheOtherLaneWhateverTheLFODoes)
{
    for (const float waveform : { 0.0f, 1.0f })
    {
        // The two units differ only in index 4 (0 against 1); both waveforms, index 2 at 0 and 1,
        // are tried.
        auto left = unitsignal::prepared (FXUnitType::panner, rate, { { 0, 1.0f }, { 1, 1.0f }, { 2, waveform }, { 4, 0.0f } });
        auto right = unitsignal::prepared (FXUnitType::panner, rate, { { 0, 1.0f }, { 1, 1.0f }, { 2, waveform }, { 4, 1.0f } });
        const auto panLeft = unitsignal::run (*left, 44100, noiseInput (5));
        const auto panRight = unitsignal::run (*right, 44100, noiseInput (5));

        float heardLeft = 0.0f, heardRight = 0.0f;

        for (size_t i = 0; i < panLeft.size(); ++i)
        {
            // The far lane must be exactly zero on every frame, not merely quiet.
            ASSERT_EQ (0.0f, panLeft.right[i]) << i;
            ASSERT_EQ (0.0f, panRight.left[i]) << i;
            heardLeft = std::max (heardLeft, std::abs (panLeft.left[i]));
            heardRight = std::max (heardRight, std::abs (panRight.right[i]));
        }

        // A peak above 0.5 shows that the near lane still carries the noise.
        EXPECT_GT (heardLeft, 0.5f);
        EXPECT_GT (heardRight, 0.5f);
    }
}

TEST (ModulationUnitLFOs, PannerWidthZeroAndTremoloDepthZeroLeaveOnlyStaticGains)
{
    struct Case { int type; std::vector<std::pair<int, float>> settings; float leftGain, rightGain; };

    // With the LFO at zero depth, the panner keeps the near lane at unity and scales the far lane
    // by 1 - 2 |pan - 0.5|. Pan 0.25 leaves right at 0.5, pan 0.75 leaves left at 0.5, and pan 0.5
    // keeps both at 1.
    const Case cases[] {
        { FXUnitType::panner, { { 0, 0.0f }, { 1, 1.0f }, { 4, 0.25f } }, 1.0f, 0.5f },
        { FXUnitType::panner, { { 0, 0.0f }, { 1, 1.0f }, { 2, 1.0f }, { 4, 0.75f } }, 0.5f, 1.0f },
        { FXUnitType::panner, { { 0, 0.0f }, { 1, 1.0f }, { 4, 0.5f } }, 1.0f, 1.0f },
        { FXUnitType::tremolo, { { 0, 0.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 1.0f } }, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto unit = unitsignal::prepared (c.type, rate, c.settings);
        std::vector<float> in;
        const auto out = unitsignal::run (*unit, 20000, [&] (int i, float& l, float& r)
        {
            l = std::sin (0.01f * (float) i);
            r = std::cos (0.013f * (float) i);
            in.push_back (l);
            in.push_back (r);
        });

        for (size_t i = 0; i < out.size(); ++i)
        {
            // The equality is exact: multiplying by 1 or 0.5 is exact in floating point, so any
            // other processing would show up.
            ASSERT_EQ (c.leftGain * in[2 * i], out.left[i]) << "type " << c.type << " frame " << i;
            ASSERT_EQ (c.rightGain * in[2 * i + 1], out.right[i]) << "type " << c.type << " frame " << i;
        }
    }
}

TEST (FXUPanner, SyncedToTheHostItsRightmostPositionFallsOnEveryBeat)
{
    // One cycle per beat at 120 beats per minute, full width, raised cosine: the sound sits fully
    // right (the left lane silent) where the phase is a whole number of cycles.
    auto unit = unitsignal::prepared (FXUnitType::panner, rate, { { 0, 1.0f }, { 3, 1.0f } });
    ASSERT_TRUE (unit->isParameterSynced (1));

    // At 120 beats per minute, a beat lasts 22050 frames; playback starts at beat 3.3.
    const double framesPerBeat = 44100.0 * 0.5, startBeat = 3.3;
    constexpr int blockSize = 512;
    unitsignal::Stereo out;

    for (int block = 0; block < 250; ++block)
    {
        // The host position, in beats, at the start of each block.
        const double ppq = startBeat + block * blockSize / framesPerBeat;
        unit->setSyncedParameter (1, 0.5f, 0.5, 44100.0);
        // At one cycle per beat, the phase in radians is 2 pi times the beat count. Taking fmod by
        // 512 whole beats keeps the number small without shifting the cycle.
        unit->setHostPhase (1.0 * 2.0 * pi * std::fmod (ppq, 512.0));
        unitsignal::run (*unit, blockSize, unitsignal::constant (1.0f, 1.0f), out);
    }

    int beatsChecked = 0;

    for (int beat = 4; ; ++beat)
    {
        // The frame where beat 4 falls is (4 - 3.3) x 22050 = 15435. The 128000 frames rendered
        // hold beats 4 through 9, which is six checks.
        const int at = (int) std::lround ((beat - startBeat) * framesPerBeat);
        if (at + 2000 >= (int) out.size())
            break;

        // The quietest left-lane frame is searched within 2000 frames either side of the beat.
        int quietest = at - 2000;
        for (int i = at - 2000; i < at + 2000; ++i)
            if (out.left[(size_t) i] < out.left[(size_t) quietest])
                quietest = i;

        EXPECT_NEAR (at, quietest, 2) << "beat " << beat;
        EXPECT_LT (out.left[(size_t) quietest], 1e-4f);
        // At the fully right position, the right lane is at unity.
        EXPECT_FLOAT_EQ (1.0f, out.right[(size_t) quietest]);
        ++beatsChecked;
    }

    EXPECT_GE (beatsChecked, 4);
}

TEST (FXUPanner, SquareWaveEdgesAreSmoothedYetReachBothSides)
{
    // Index 2 at 1 is the square wave here, as the name says; full width moves the gain over its
    // whole swing.
    auto unit = unitsignal::prepared (FXUnitType::panner, rate, { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f } });
    const auto out = unitsignal::run (*unit, 44100, unitsignal::constant (1.0f, 1.0f));

    float largestStep = 0.0f, lowestLeft = 2.0f, lowestRight = 2.0f;

    for (size_t i = 1; i < out.size(); ++i)
    {
        largestStep = std::max ({ largestStep, std::abs (out.left[i] - out.left[i - 1]), std::abs (out.right[i] - out.right[i - 1]) });
        lowestLeft = std::min (lowestLeft, out.left[i]);
        lowestRight = std::min (lowestRight, out.right[i]);
    }

    // one-pole edges at max (400, 30 rate) / sample rate per frame, on a gain swing of 2
    EXPECT_LT (largestStep, 2.0f * 400.0f / rate + 1e-4f);
    // The step must also reach a quarter of the bound (about 0.0045 per frame), so the edges
    // aren't smoothed more than the named rate.
    EXPECT_GT (largestStep, 0.5f * 400.0f / rate);
    // Both lanes still get within 1e-3 of silence, so the smoothing doesn't keep the gain from
    // either side.
    EXPECT_LT (lowestLeft, 1e-3f);
    EXPECT_LT (lowestRight, 1e-3f);
}

TEST (FXUPanner, ALongHostPhaseIsBroughtIntoOneCycle)
{
    auto unit = unitsignal::prepared (FXUnitType::panner, rate, { { 0, 1.0f }, { 1, 0.0f } });
    auto twin = unitsignal::prepared (FXUnitType::panner, rate, { { 0, 1.0f }, { 1, 0.0f } });

    unit->setHostPhase (100.0);
    // 100 - 15 x 2 pi is about 5.752 rad, the same angle as 100 rad, so both units must start from
    // the same point of the cycle.
    twin->setHostPhase (100.0 - 15.0 * 6.283185307179586);

    const auto a = unitsignal::run (*unit, 100, unitsignal::constant (1.0f, 1.0f));
    const auto b = unitsignal::run (*twin, 100, unitsignal::constant (1.0f, 1.0f));

    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR (b.left[i], a.left[i], 1e-4f);
}

//==============================================================================
struct PhaseCase
{
    int type;
    const char* name;
    // Whether the LFO phase carries on through reset followed by prepare, and through prepare
    // alone.
    bool resetKeepsPhase, prepareKeepsPhase;
};

TEST (ModulationUnitLFOs, PhaseRunsOnOrRestartsAcrossResetAndPrepareAsEachUnitDefines)
{
    const PhaseCase cases[] {
        { FXUnitType::chorus, "chorus", true, true },
        { FXUnitType::flanger, "flanger", true, true },
        { FXUnitType::phaser, "phaser", true, true },
        { FXUnitType::vibrato, "vibrato", false, true },
        { FXUnitType::tremolo, "tremolo", false, true },
        { FXUnitType::panner, "panner", false, false },
    };

    // How many frames run before the restart, and how many are compared after it.
    constexpr int history = 7777, after = 3000;

    for (const auto& c : cases)
    {
        for (const bool withReset : { true, false })
        {
            SCOPED_TRACE (std::string (c.name) + (withReset ? " reset + prepare" : " prepare"));

            auto restart = [&] (FXUnit& u)
            {
                if (withReset)
                    u.reset();
                u.prepare();
            };

            // a and b share their history length but not their input; fresh has no history
            auto a = unitsignal::prepared (c.type, rate, { { 0, 1.0f } });
            auto b = unitsignal::prepared (c.type, rate, { { 0, 1.0f } });
            auto fresh = unitsignal::prepared (c.type, rate, { { 0, 1.0f } });

            // a and b run the same number of frames, so their LFOs have advanced equally while
            // their signal histories differ. If they match bit for bit after the restart, the
            // phase carried over but nothing of the past input did. If a differs from fresh, the
            // phase really moved on.
            unitsignal::run (*a, history, noiseInput (11));
            unitsignal::run (*b, history, unitsignal::constant (0.25f, -0.5f));
            restart (*a);
            restart (*b);
            restart (*fresh);

            const auto outA = unitsignal::run (*a, after, noiseInput (12));
            const auto outB = unitsignal::run (*b, after, noiseInput (12));
            const auto outFresh = unitsignal::run (*fresh, after, noiseInput (12));

            const bool keeps = withReset ? c.resetKeepsPhase : c.prepareKeepsPhase;

            if (keeps)
            {
                EXPECT_TRUE (sameBits (outA.left, outB.left));
                EXPECT_FALSE (sameBits (outA.left, outFresh.left));
            }
            else
            {
                // When the phase restarts, the unit must behave exactly like a newly prepared one,
                // in both lanes.
                EXPECT_TRUE (sameBits (outA.left, outFresh.left));
                EXPECT_TRUE (sameBits (outA.right, outFresh.right));
            }
        }
    }
}
} // namespace
