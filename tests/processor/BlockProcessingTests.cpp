/*
 * Drives the processor block by block through ProcessorHarness and checks what each block does to
 * the audio and to the delay line. Each test sets host parameters with h.set, calls h.prepare,
 * then feeds whole signals through h.run or h.runStereo. Both can take a callback given a start
 * index, which the tests use to switch parameters during a run. ProcessorInternals exposes the
 * delay line, so delay times, lengths and buffers can be read directly. The cases cover the dry
 * path, free and tempo-synced delay times, feedback decay and limiting, freeze, channel layouts,
 * non-finite input and parameters, state reads, and the Loop and Pre racks.
 */
#include "tests/processor/ProcessorHarness.h"

#include "processor/NoteValue.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace signals;

namespace
{
    // Non-finite values, fed in both as parameters and as samples, to show they never reach the
    // output.
    constexpr float qnan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Returns the index of the largest magnitude. The strict comparison keeps the earliest index
    // on ties, and an empty vector gives 0.
    int indexOfPeak (const std::vector<float>& v)
    {
        int best = 0;
        for (int i = 1; i < (int) v.size(); ++i)
            if (std::abs (v[(size_t) i]) > std::abs (v[(size_t) best]))
                best = i;
        return best;
    }
}

//==================================================================================================
TEST (BlockProcessing, MixZeroLeavesTheInputBitExact)
{
    // Feedback and modulation are set high so that any leak of the wet path would change the
    // output. EXPECT_EQ on the vectors then demands bit-exact floats.
    ProcessorHarness h;
    h.set (DelayParameter::mix, 0.0f);
    h.set (DelayParameter::feedback, 0.9f);
    h.set (DelayParameter::modulationDepth, 1.0f);
    h.prepare();

    const auto left = noise (48000, 0.9f, 1);
    const auto right = noise (48000, 0.9f, 2);
    const auto out = h.run ({ left, right });

    EXPECT_EQ (out[0], left);
    EXPECT_EQ (out[1], right);
}

TEST (BlockProcessing, ImpulseComesBackAfterExactlyTheFreeDelayWithoutAGlide)
{
    ProcessorHarness h (48000.0);
    h.setPlainDelay (0.125f);   // 500 ms
    h.prepare();

    // The echo lands at 0.125 * 4 s * 48000 = 24000 samples, since getDelay is in samples. Every
    // other sample must be exactly zero, so the delay started at its target on preparation rather
    // than gliding to it. The echo's peak of tanh(0.5) shows it passes a tanh stage.
    const auto out = h.runStereo (impulse (25000, 0.5f));

    for (const auto& channel : out)
    {
        EXPECT_EQ (indexOfPeak (channel), 24000);
        EXPECT_NEAR (channel[24000], std::tanh (0.5f), 1.0e-6f);

        for (int i = 0; i < (int) channel.size(); ++i)
        {
            if (i != 24000)
            {
                ASSERT_EQ (channel[(size_t) i], 0.0f) << "sample " << i;
            }
        }
    }

    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 24000.0f);
}

TEST (BlockProcessing, TempoSyncSettlesOnTheNoteLengthAfterAHalfSecondGlide)
{
    ProcessorHarness h (44100.0);
    h.setPlainDelay (0.65f);
    h.set (DelayParameter::sync, 1.0f);
    h.playHead.bpm = 120.0;
    h.prepare();

    // Preparation starts from the free time (0.65 * 4 s); the first block glides to a quarter note.
    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 0.65f * 4.0f * 44100.0f);

    // The glide lasts half a second, 22050 samples at 44100 Hz, and one extra block leaves it
    // settled. A quarter note at 120 bpm is 0.5 s, which is also 22050 samples.
    h.runStereo (silence (22050 + 512));
    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 22050.0f);
    EXPECT_FALSE (h->isDelayTimeLimited());

    const auto out = h.runStereo (impulse (23000, 0.5f));
    EXPECT_EQ (indexOfPeak (out[0]), 22050);
}

TEST (BlockProcessing, SyncedDelayTimesFollowTheNoteTable)
{
    // Time picks a row of the note table coarsely: 1.0 and 0.96 give the same note. At 20 bpm a
    // dotted whole note is six beats of 3 s, 18 s in all, beyond the 8 s cap, so the delay stops
    // at 352800 samples and the limited flag is raised. The sixty-fourth triplet at 120 bpm is 0.5
    // s / 16 * 2/3 * 44100 = 918.75 samples.
    const struct { double bpm; float time; float expectedSamples; bool limited; } cases[] = {
        { 120.0, 0.65f, 22050.0f, false },            // quarter note
        { 120.0, 1.0f, 132300.0f, false },            // index 0: dotted whole note, 3 s
        { 120.0, 0.96f, 132300.0f, false },           // still index 0
        { 120.0, 0.0f, 918.75f, false },              // index 20: sixty-fourth triplet
        { 20.0, 1.0f, 8.0f * 44100.0f, true },        // 18 s asked, capped at 8 s
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h (44100.0);
        h.setPlainDelay (c.time);
        h.set (DelayParameter::sync, 1.0f);
        h.playHead.bpm = c.bpm;
        h.prepare();
        // Half a second of glide plus two blocks lets every case settle before its delay is read.
        h.runStereo (silence (22050 + 1024));

        EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), c.expectedSamples) << c.bpm << " bpm, Time " << c.time;
        EXPECT_EQ (h->isDelayTimeLimited(), c.limited) << c.bpm << " bpm, Time " << c.time;

        if (c.limited)
        {
            h.set (DelayParameter::sync, 0.0f);
            h.runStereo (silence (512));
            EXPECT_FALSE (h->isDelayTimeLimited()) << "free time clears the flag";
        }
    }
}

TEST (BlockProcessing, HostTempoIsUsedOnlyWhenFiniteAndPositive)
{
    // Tempo comes from the host only when it reports a position and a bpm that is finite and above
    // zero. Every other case falls back to 120, not to the 77 set just before, and the output must
    // stay finite in each.
    const struct { bool hasPosition; juce::Optional<double> bpm; double expected; } cases[] = {
        { true, 90.0, 90.0 },
        { true, {}, 120.0 },
        { false, 90.0, 120.0 },
        { true, 0.0, 120.0 },
        { true, -30.0, 120.0 },
        { true, (double) qnan, 120.0 },
        { true, (double) inf, 120.0 },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h (44100.0);
        h.setPlainDelay (0.5f);
        h.set (DelayParameter::sync, 1.0f);
        ProcessorInternals::setTempoBpm (*h, 77.0);
        h.playHead.hasPosition = c.hasPosition;
        h.playHead.bpm = c.bpm;
        h.prepare();

        const auto out = h.runStereo (noise (2048, 0.5f, 3));
        EXPECT_EQ (h->getTempoBpm(), c.expected);
        EXPECT_TRUE (allFinite (out[0]) && allFinite (out[1]));
    }

    // Without a play head the last tempo stays.
    ProcessorHarness h (44100.0);
    h->setPlayHead (nullptr);
    ProcessorInternals::setTempoBpm (*h, 77.0);
    h.prepare();
    h.runStereo (silence (512));
    EXPECT_EQ (h->getTempoBpm(), 77.0);
}

TEST (BlockProcessing, HostRatesBelow44100RunAs44100)
{
    // At 22050 Hz the line is still sized and timed at 44100 Hz. Its length is (int) (44100 *
    // 8.1f) samples and its delay is 0.125 * 4 s * 44100 = 22050 samples.
    ProcessorHarness h (22050.0);
    h.setPlainDelay (0.125f);
    h.prepare();

    EXPECT_EQ (ProcessorInternals::delayLine (*h).getLength(), (int) (44100.0 * (double) 8.1f));
    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 0.125f * 4.0f * 44100.0f);
}

//==================================================================================================
TEST (BlockProcessing, EchoesDecayInTheRatioTheFeedbackGives)
{
    // Feedback 1.0 stands for 200%, so each echo should be 2 * feedback times the one before: 0.2,
    // 0.5 and 0.8 here.
    for (float feedback : { 0.1f, 0.25f, 0.4f })
    {
        ProcessorHarness h (48000.0);
        h.setPlainDelay (0.025f);   // 4800 samples
        h.set (DelayParameter::feedback, feedback);
        h.prepare();

        // A short 1 kHz burst, small enough for the saturation to stay linear.
        auto burst = silence (5 * 4800);
        // 192 samples (4 ms) of a 1 kHz sine under a raised-cosine window, peaking at 0.02.
        for (int i = 0; i < 192; ++i)
            burst[(size_t) i] = 0.02f * (float) std::sin (2.0 * 3.141592653589793 * 1000.0 * i / 48000.0)
                                      * (float) (0.5 - 0.5 * std::cos (2.0 * 3.141592653589793 * i / 192.0));

        const auto out = h.runStereo (burst)[0];
        const double expectedRatio = 2.0 * feedback;

        // RMS is taken over the first 400 samples of each 4800-sample period, and three
        // consecutive ratios must match within 1%.
        for (int echo = 1; echo < 4; ++echo)
        {
            const double first = rms (out, echo * 4800, echo * 4800 + 400);
            const double next = rms (out, (echo + 1) * 4800, (echo + 1) * 4800 + 400);
            EXPECT_NEAR (next / first, expectedRatio, 0.01 * expectedRatio) << "Feedback " << feedback << ", echo " << echo;
        }
    }
}

TEST (BlockProcessing, FullScaleNoiseAtFeedback200PercentStaysFiniteAndBounded)
{
    // Ten seconds of full-scale noise at maximum feedback and modulation. Both a ceiling and a
    // floor are checked, so the limiter must bound the loop without silencing it.
    ProcessorHarness h (48000.0);
    h.setPlainDelay (0.05f);
    h.set (DelayParameter::feedback, 1.0f);
    h.set (DelayParameter::modulationMix, 1.0f);
    h.set (DelayParameter::modulationDepth, 1.0f);
    h.set (DelayParameter::modulationFreq, 1.0f);
    h.prepare();

    const auto out = h.run ({ noise (480000, 1.0f, 4), noise (480000, 1.0f, 5) });

    for (const auto& channel : out)
    {
        EXPECT_TRUE (allFinite (channel));
        EXPECT_LE (peak (channel, 0, (int) channel.size()), 1.001f) << "the output limiter holds 0 dB";
        EXPECT_GT (rms (channel, 240000, 480000), 0.1) << "the loop still sounds";
    }
}

TEST (BlockProcessing, OutputLimiterAtMinus10DecibelsHoldsAFullScaleSineNear0316)
{
    ProcessorHarness h (48000.0);
    h.setPlainDelay (0.01f);
    // Threshold 0 maps to -10 dB, so the held peak is 10^(-10/20) = 0.3162. Only the second half
    // second is measured, which leaves the start of the run out.
    h.set (DelayParameter::limiterThreshold, 0.0f);
    h.prepare();

    const auto out = h.runStereo (sine (48000, 1000.0, 48000.0, 1.0f));

    for (const auto& channel : out)
        EXPECT_NEAR (peak (channel, 24000, 48000), 0.3162f, 0.003f);
}

//==================================================================================================
TEST (BlockProcessing, FrozenOutputRepeatsEveryDelayWhateverTheInput)
{
    ProcessorHarness h (44100.0);
    h.setPlainDelay (0.025f);   // 4410 samples
    h.set (DelayParameter::feedback, 0.5f);
    h.prepare();

    const int d = 4410;
    // 44100 - 44100 % 512 = 44032 = 86 * 512, the last multiple of 512 not above one second.
    const int freezeAt = 44100 - 44100 % 512;
    const auto out = h.run ({ noise (5 * 44100, 0.8f, 6), noise (5 * 44100, 0.8f, 7) }, [&] (int start)
    {
        h.set (DelayParameter::freeze, start >= freezeAt ? 1.0f : 0.0f);
    });

    // ASSERT stops the test here if the delay is not the 4410 samples that the comparisons below
    // assume.
    ASSERT_EQ (ProcessorInternals::delayLine (*h).getDelay(), (float) d);

    for (const auto& channel : out)
    {
        // Comparisons start two delay periods after freezing. From there every sample must equal
        // the one a period later, and the RMS check rules out a loop of silence.
        const int from = freezeAt + 2 * d;
        int repeats = 0;

        for (int i = from; i + d < (int) channel.size(); ++i)
            repeats += channel[(size_t) i] == channel[(size_t) (i + d)] ? 1 : 0;

        EXPECT_EQ (repeats, (int) channel.size() - d - from) << "bit-exact repetition";
        EXPECT_GT (rms (channel, from, from + d), 0.05);

        // The loop fades to silence at each loop point: every period holds exact zeros at one phase.
        int zeroPhase = -1;
        // Looks for a phase whose sample is exactly zero in two consecutive periods.
        for (int i = from; i < from + d && zeroPhase < 0; ++i)
            if (channel[(size_t) i] == 0.0f && channel[(size_t) (i + d)] == 0.0f)
                zeroPhase = i;

        EXPECT_GE (zeroPhase, 0) << "a silent sample at the loop point";
    }
}

TEST (BlockProcessing, TurningFreezeOnFadesInAlsoWhenTheGainAlreadyHeadsForOne)
{
    ProcessorHarness h (44100.0);
    h.setPlainDelay (0.25f);   // one second: fades of 8820 samples and a long stretch at full gain
    h.prepare();

    // Fill the line, freeze for 1.5 s (the gain then rests at 1), release, then freeze again.
    const int firstOn = 86 * 512, firstOff = firstOn + 130 * 512, secondOn = firstOff + 20 * 512;
    // firstOn = 44032, firstOff = 110592 and secondOn = 120832, so the release lasts 10240
    // samples, longer than one 8820-sample fade. Only the left channel is kept.
    const auto out = h.runStereo (noise (secondOn + 44100, 0.8f, 8), [&] (int start)
    {
        const bool frozen = (start >= firstOn && start < firstOff) || start >= secondOn;
        h.set (DelayParameter::freeze, frozen ? 1.0f : 0.0f);
    })[0];

    // The steady level is measured well into the second freeze. The first 256 samples must stay
    // below 5% of it and the first sample under 0.01, which shows a fade from zero.
    const double steady = rms (out, secondOn + 20000, secondOn + 30000);
    ASSERT_GT (steady, 0.1);
    EXPECT_LT (rms (out, secondOn, secondOn + 256), 0.05 * steady) << "the frozen output starts from silence";
    EXPECT_LT (std::abs (out[(size_t) secondOn]), 0.01f);
}

TEST (BlockProcessing, FreezeModesTakeTheirOwnReadPaths)
{
    // "Pre" plays the plain read: bit-exact repetition even with modulation running.
    // "Post" plays the modulated read: the loop's replay moves with the oscillator.
    for (float mode : { 0.0f, 1.0f })
    {
        ProcessorHarness h (44100.0);
        h.setPlainDelay (0.025f);
        h.set (DelayParameter::freezeMode, mode);
        h.set (DelayParameter::modulationMix, 1.0f);
        h.set (DelayParameter::modulationDepth, 0.5f);
        h.set (DelayParameter::modulationFreq, 0.5f);
        h.prepare();

        // Freeze starts at 10240. Comparisons begin 8820 samples later and run to the last sample
        // that has a partner 4410 further on.
        const int freezeAt = 20 * 512;
        const auto out = h.runStereo (noise (4 * 44100, 0.8f, 9), [&] (int start)
        {
            h.set (DelayParameter::freeze, start >= freezeAt ? 1.0f : 0.0f);
        })[0];

        int differences = 0;
        for (int i = freezeAt + 2 * 4410; i + 4410 < (int) out.size(); ++i)
            differences += out[(size_t) i] != out[(size_t) (i + 4410)] ? 1 : 0;

        // Pre must repeat exactly. Post must differ in more than 10000 of the roughly 153000
        // compared samples.
        if (mode == 0.0f)
        {
            EXPECT_EQ (differences, 0) << "Pre";
        }
        else
            EXPECT_GT (differences, 10000) << "Post";
    }
}

TEST (BlockProcessing, DirectModeWritesTheWetSignalAndNormReadsIt)
{
    // Mode 0 is NORM and 1 is DIRECT. An impulse of 0.5 at sample 0 and a delay of 0.025 * 4 s *
    // 48000 = 4800 samples show where the wet signal is taken.
    for (float mode : { 0.0f, 1.0f })
    {
        ProcessorHarness h (48000.0);
        h.setPlainDelay (0.025f);
        h.set (DelayParameter::feedbackMode, mode);
        h.prepare();

        const auto out = h.runStereo (impulse (6000, 0.5f))[0];

        if (mode == 0.0f)
        {
            EXPECT_EQ (out[0], 0.0f) << "NORM: the wet signal is the delayed read";
            EXPECT_NEAR (out[4800], std::tanh (0.5f), 1.0e-6f);
        }
        else
        {
            EXPECT_NEAR (out[0], std::tanh (0.5f), 1.0e-6f) << "DIRECT: the written signal is the wet one";
            EXPECT_EQ (out[4800], 0.0f) << "DIRECT with no feedback carries no delay";
        }
    }
}

//==================================================================================================
TEST (BlockProcessing, ChannelLayouts)
{
    // Two different noise signals, so the test can tell which input lane reaches a mono output.
    const auto left = noise (2048, 0.5f, 10);
    const auto right = noise (2048, 0.5f, 11);

    {   // stereo in, mono out: the single output carries the right lane
        ProcessorHarness h (48000.0, 512, 2, 1);
        h.set (DelayParameter::mix, 0.0f);
        h.prepare();
        EXPECT_EQ (h.run ({ left, right })[0], right);
    }

    {   // mono in, stereo out: both outputs carry the input
        ProcessorHarness h (48000.0, 512, 1, 2);
        h.set (DelayParameter::mix, 0.0f);
        h.prepare();
        const auto out = h.run ({ left });
        EXPECT_EQ (out[0], left);
        EXPECT_EQ (out[1], left);
    }

    {   // mono in and out
        ProcessorHarness h (48000.0, 512, 1, 1);
        // Delay 0 with the default mix. The check is only that mono processing runs and gives
        // finite, audible output.
        h.setPlainDelay (0.0f);
        h.prepare();
        const auto out = h.run ({ left });
        EXPECT_TRUE (allFinite (out[0]));
        EXPECT_GT (rms (out[0], 0, 2048), 0.1);
    }
}

TEST (BlockProcessing, NonFiniteParametersAndInputNeverReachTheOutput)
{
    // Out-of-range values (±7) and non-finite ones go to every host parameter at once.
    for (float bad : { qnan, inf, -inf, 7.0f, -7.0f })
    {
        ProcessorHarness h (48000.0);

        for (int i = 0; i < PivrelAudioProcessor::numHostParameters; ++i)
            h.set (i, bad);

        h.prepare();

        auto left = noise (24000, 1.0f, 12);
        auto right = noise (24000, 1.0f, 13);
        // Every 97th sample is broken: NaN on the left, alternating +inf and -inf on the right.
        for (int i = 0; i < 24000; i += 97)
        {
            left[(size_t) i] = qnan;
            right[(size_t) i] = (i / 97) % 2 == 0 ? inf : -inf;
        }

        const auto out = h.run ({ left, right });
        EXPECT_TRUE (allFinite (out[0]) && allFinite (out[1])) << bad;
        // Whatever the parameters, the delay must stay inside [0, length) of the line.
        EXPECT_GE (ProcessorInternals::delayLine (*h).getDelay(), 0.0f);
        EXPECT_LT (ProcessorInternals::delayLine (*h).getDelay(), (float) ProcessorInternals::delayLine (*h).getLength());
    }
}

TEST (BlockProcessing, NonFiniteInputCountsAsSilence)
{
    ProcessorHarness h (48000.0);
    h.set (DelayParameter::mix, 0.0f);
    h.prepare();

    // With mix 0 the output is the input, except that each NaN or infinity becomes exactly 0.
    const auto out = h.run ({ { 0.25f, qnan, inf, -inf, 0.5f }, { qnan, 0.75f, qnan, 0.125f, -inf } });
    EXPECT_EQ (out[0], (std::vector<float> { 0.25f, 0.0f, 0.0f, 0.0f, 0.5f }));
    EXPECT_EQ (out[1], (std::vector<float> { 0.0f, 0.75f, 0.0f, 0.125f, 0.0f }));
}

TEST (BlockProcessing, AStateReadHandsItsDelayJumpToTheNextBlock)
{
    ProcessorHarness h (48000.0);
    h.setPlainDelay (0.125f);
    h.prepare();

    // The request is only stored, and getDelay keeps 24000 until a block runs. One single-sample
    // block is enough to apply it.
    ProcessorInternals::delayLine (*h).requestDelayTime (1000.0f, true);
    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 24000.0f) << "nothing moves outside the audio thread";

    h.runStereo (silence (1));
    EXPECT_NE (ProcessorInternals::delayLine (*h).getDelay(), 24000.0f) << "the block applied the jump, then glides back to the parameter";
}

TEST (BlockProcessing, ASyncedHostStateJumpsToItsDelayAtTheNextBlock)
{
    ProcessorHarness h (44100.0);
    h.setPlainDelay (0.65f);
    h.set (DelayParameter::sync, 1.0f);
    h.prepare();
    h.runStereo (silence (22050 + 512));
    ASSERT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 22050.0f);

    // State is captured with Time 1.0, then Time is put back to 0.65. Only reading the state can
    // therefore bring the 132300-sample delay back.
    h.set (DelayParameter::time, 1.0f);   // a dotted whole note: 3 s at 120 bpm
    juce::MemoryBlock state;
    h->getStateInformation (state);
    h.set (DelayParameter::time, 0.65f);

    h->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 22050.0f) << "the state read itself leaves the line alone";

    // A single-sample block is enough to land on 132300 samples, with no half-second glide.
    h.runStereo (silence (1));
    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 132300.0f) << "the next block lands on the stored time at once";
}

TEST (BlockProcessing, PreparationDropsAPendingDelayRequest)
{
    ProcessorHarness h (48000.0);
    h.setPlainDelay (0.125f);
    // A request made before prepare is dropped, so after a block the delay is still 0.125 * 4 s *
    // 48000 = 24000.
    ProcessorInternals::delayLine (*h).requestDelayTime (1000.0f, true);
    h.prepare();
    h.runStereo (silence (512));
    EXPECT_EQ (ProcessorInternals::delayLine (*h).getDelay(), 24000.0f);
}

//==================================================================================================
namespace
{
    /** Runs noise through a processor whose first Loop slot holds a loud booster (or nothing), with
        Feedback 0 so that what is written into the line does not depend on the Loop rack, and
        freezes the line halfway. */
    std::vector<float> runWithLoopUnit (bool withUnit, float feedbackMode, float freezeMode, bool freeze)
    {
        ProcessorHarness h (44100.0);
        h.setPlainDelay (0.025f);
        h.set (DelayParameter::feedbackMode, feedbackMode);
        h.set (DelayParameter::freezeMode, freezeMode);

        // The booster goes into slot 0 of rack 1, with all six of its parameters at 1.
        if (withUnit)
        {
            h->requestSlotUnitType (1, 0, FXUnitType::booster);
            for (int p = 0; p < 6; ++p)
                h.set (PivrelAudioProcessor::slotParameterIndex (1, 0, p), 1.0f);
        }

        h.prepare();
        // When asked for, freeze starts at 20480 samples, about 0.46 s into the 3 s run. Only the
        // left channel is returned.
        const int freezeAt = 40 * 512;
        return h.runStereo (noise (3 * 44100, 0.3f, 21), [&] (int start)
        {
            h.set (DelayParameter::freeze, freeze && start >= freezeAt ? 1.0f : 0.0f);
        })[0];
    }

    // Compares two runs from index from to the end of a, so b must be at least as long as a.
    bool sameFrom (const std::vector<float>& a, const std::vector<float>& b, int from)
    {
        return std::equal (a.begin() + from, a.end(), b.begin() + from);
    }
}

TEST (BlockProcessing, TheLoopRackSitsWhereTheFeedbackAndFreezeModesPutIt)
{
    // The runs are compared from two seconds in, well past the freeze point plus two delay
    // periods.
    const int settled = 2 * 44100;

    // NORM: the Loop rack works on the read, so it shapes the wet output.
    EXPECT_FALSE (sameFrom (runWithLoopUnit (true, 0.0f, 0.0f, false), runWithLoopUnit (false, 0.0f, 0.0f, false), settled));

    // DIRECT with no feedback: the wet output is the Loop-processed input, without any delay.
    {
        const auto direct = runWithLoopUnit (true, 1.0f, 0.0f, false);
        const auto plain = runWithLoopUnit (false, 1.0f, 0.0f, false);
        EXPECT_FALSE (sameFrom (direct, plain, settled));
        // 4410 samples is one delay period, so any sound there cannot be an echo.
        EXPECT_GT (rms (direct, 0, 4410), 0.05) << "sound before the first echo could arrive";
    }

    // Frozen, "Pre": the plain read, untouched by the Loop rack.
    EXPECT_TRUE (sameFrom (runWithLoopUnit (true, 0.0f, 0.0f, true), runWithLoopUnit (false, 0.0f, 0.0f, true), settled));

    // Frozen, "Post": the read after the Loop rack.
    EXPECT_FALSE (sameFrom (runWithLoopUnit (true, 0.0f, 1.0f, true), runWithLoopUnit (false, 0.0f, 1.0f, true), settled));
}

TEST (BlockProcessing, ABlockBeforeAnyPreparationPassesTheInputThrough)
{
    ProcessorHarness h (48000.0);
    h.setPlainDelay (0.01f);
    // Before prepare the line has no buffer, and a block passes the input through unchanged.
    EXPECT_FALSE (ProcessorInternals::delayLine (*h).hasBuffer());

    const auto input = noise (1024, 0.5f, 30);
    EXPECT_EQ (h.runStereo (input)[0], input);

    h.prepare();
    EXPECT_TRUE (ProcessorInternals::delayLine (*h).hasBuffer());
    // After prepare the echo arrives at 0.01 * 4 s * 48000 = 1920 samples.
    EXPECT_EQ (indexOfPeak (h.runStereo (impulse (2000, 0.5f))[0]), 1920);
}

TEST (BlockProcessing, ASyncedUnitGetsTheNoteLengthAtTheHostTempo)
{
    // A Delay unit alone in the Pre rack, synced; the main line at 0 passes the Pre rack's output.
    for (double bpm : { 120.0, 60.0 })
    {
        ProcessorHarness h (44100.0);
        h.setPlainDelay (0.0f);
        h.playHead.bpm = bpm;
        h->requestSlotUnitType (0, 0, FXUnitType::delay);

        const float unitValues[] = { 0.25f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };   // Time, Feedback, HP, LP, Sync, Mix
        for (int p = 0; p < 6; ++p)
            h.set (PivrelAudioProcessor::slotParameterIndex (0, 0, p), unitValues[p]);

        h.prepare();
        h.runStereo (silence (4 * 44100));   // the unit's time glides in with a 0.2 s time constant

        // Time 0.25 over the unit's range (notes 1..13) selects note 10, an eighth note.
        const int expected = (int) std::lround (noteSecondsAt (10, bpm) * 44100.0);
        const auto out = h.runStereo (impulse (expected + 2000, 0.5f))[0];
        // The peak may sit within 2 samples of the rounded note length at each tempo.
        EXPECT_NEAR (indexOfPeak (out), expected, 2) << bpm << " bpm";
    }
}
