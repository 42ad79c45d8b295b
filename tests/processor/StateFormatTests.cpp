/*
 * These tests check the processor's saved state. Preset form is the stored values and slot types
 * in 424 bytes. Host form adds a trailer that brings it to 453 bytes, and while a library preset
 * is current it adds two name hashes for 461. Blocks are written through ProcessorInternals and
 * compared with blocks built by the presettest helpers, then read back to check parameters, slot
 * types, layout, shown row, mix lock and the current preset. Further tests feed malformed blocks,
 * check that delay changes wait for the next audio block, and run state calls on one thread while
 * the library rescans on another.
 */
#include "processor/PivrelAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"

#include "tests/processor/PresetTestFiles.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

using namespace presettest;

namespace
{
    // Feedback Mode is the last of the 95 parameters. It is set separately wherever a test expects
    // it in the host trailer.
    constexpr int numParameters = 95;
    constexpr int timeIndex = 0, syncIndex = 1, freezeIndex = 3, mixIndex = 9, feedbackModeIndex = 94;

    /** A processor whose data folders are temporary ones, optionally with a factory "Basic"/"4th". */
    struct TestPlugin
    {
        // The folders member is declared before the processor, so the temporary folders exist
        // before the file is written and outlive the processor on destruction. The processor is
        // made only after the file is written, so its library sees that file from construction on.
        explicit TestPlugin (const Bytes* fourthPresetFile = nullptr)
        {
            if (fourthPresetFile != nullptr)
                writeFile (folders.defaultPresetFile(), *fourthPresetFile);

            processor = std::make_unique<PivrelAudioProcessor>();
        }

        PivrelAudioProcessor& operator*()   { return *processor; }
        PivrelAudioProcessor* operator->()  { return processor.get(); }

        ScopedTemporaryDataFolders folders;
        std::unique_ptr<PivrelAudioProcessor> processor;
    };

    void setValue (PivrelAudioProcessor& p, int index, float v)   { ProcessorInternals::setParameter (p, index, v); }

    int typeOf (PivrelAudioProcessor& p, int k)    { return ProcessorInternals::slotRequest (p, k / 4, k % 4).type.load(); }
    // The type is stored straight into the slot's atomic request with no range check, which lets a
    // test plant an out-of-range type such as 25.
    void setType (PivrelAudioProcessor& p, int k, int t)  { ProcessorInternals::slotRequest (p, k / 4, k % 4).type.store (t); }

    /** Puts a preset's values and slot types into the processor directly. */
    void load (PivrelAudioProcessor& p, const PresetContent& c)
    {
        // Only the stored values and the slot types are copied. Parameters beyond numStoredValues
        // keep whatever they held.
        for (int i = 0; i < numStoredValues; ++i)
            setValue (p, i, c.values[(size_t) i]);
        for (int k = 0; k < numSlots; ++k)
            setType (p, k, c.types[(size_t) k]);
    }

    std::vector<uint8_t> written (PivrelAudioProcessor& p, bool isPreset)
    {
        juce::MemoryBlock block;
        // A null-free MemoryBlock receives the block, and it is turned into a byte vector so tests
        // can compare it with EXPECT_EQ.
        ProcessorInternals::writeState (p, block, isPreset);
        return toVector (block);
    }

    void read (PivrelAudioProcessor& p, const Bytes& bytes, bool isPreset)
    {
        ProcessorInternals::readState (p, bytes.ptr(), bytes.intSize(), isPreset);
    }

    /** Renders a second of noise and returns whether every output sample was finite. */
    bool rendersFinite (PivrelAudioProcessor& p)
    {
        p.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // A fixed seed makes the noise the same on every run.
        juce::Random random (7);

        // 86 blocks of 512 samples at 44100 Hz make 44032 samples. The check stops at the first
        // non-finite sample.
        for (int block = 0; block < 86; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

            p.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        return false;
        }

        return true;
    }
}

//==================================================================================================
TEST (StateFormat, PresetFormIsTheValuesAndSlotTypesFieldByField)
{
    TestPlugin plugin;
    const auto content = distinctPreset (3);
    load (*plugin, content);
    setType (*plugin, 5, 25);   // a type outside 0..18 is stored as 0
    auto expected = content;
    expected.types[5] = 0;

    // The values are followed by the 12 slot types as 32-bit ints, 424 bytes in all. Slot 5's
    // out-of-range type must come out as 0 here.
    const auto bytes = written (*plugin, true);
    ASSERT_EQ (bytes.size(), 424u);
    EXPECT_EQ (bytes, presetForm (expected).data);
}

TEST (StateFormat, HostFormAddsTheTrailerAndTheNameHashesWhileALibraryPresetIsCurrent)
{
    {
        TestPlugin plugin;
        // A plugin without a preset file has no library preset current, so the host form gets the
        // trailer but no name hashes.
        ASSERT_FALSE (plugin->getPresetLibrary().getCurrentPreset().isLibraryEntry);

        const auto content = distinctPreset (4);
        load (*plugin, content);
        plugin->setLayoutMode (1);
        plugin->setShownRackRow (2);
        plugin->setMixLock (1);
        setValue (*plugin, feedbackModeIndex, 1.0f);

        const auto bytes = written (*plugin, false);
        ASSERT_EQ (bytes.size(), 453u);
        // hostTrailer takes the layout, the shown row, the mix lock and Feedback Mode, in the
        // order they are set above.
        EXPECT_EQ (bytes, Bytes (presetForm (content)).append (hostTrailer (1, 2, 1, 1.0f)).data);
    }

    {
        const auto file = presetFile (presetForm (distinctPreset (5)));
        TestPlugin plugin (&file);
        ASSERT_TRUE (plugin->getPresetLibrary().getCurrentPreset().isLibraryEntry);

        const auto content = distinctPreset (6);
        load (*plugin, content);

        const auto bytes = written (*plugin, false);
        // 461 = 453 + two 32-bit hashes, of the folder "Basic" and of the preset name "4th".
        ASSERT_EQ (bytes.size(), 461u);

        const auto expected = Bytes (presetForm (content))
                                  .append (hostTrailer (0, 1, 0, 0.0f))
                                  .i32 (nameHash ("Basic"))
                                  .i32 (nameHash ("4th"));
        EXPECT_EQ (bytes, expected.data);
    }
}

TEST (StateFormat, HostStateRoundTripsIntoASecondInstance)
{
    const auto file = presetFile (presetForm (distinctPreset (1)));
    TestPlugin source (&file);
    TestPlugin target (&file);
    // The target is moved off its library preset, so a library entry after the read can only come
    // from the name hashes in the state.
    target->getPresetLibrary().selectPresetByName ("Elsewhere", "Other");
    ASSERT_FALSE (target->getPresetLibrary().getCurrentPreset().isLibraryEntry);

    for (int i = 0; i < numParameters; ++i)
        setValue (*source, i, (float) ((i * 37) % 101) / 100.0f);
    for (int k = 0; k < numSlots; ++k)
        setType (*source, k, (k * 7 + 3) % 19);

    setValue (*source, freezeIndex, 1.0f);
    // Freeze differs between the two instances, so the check below shows that the target keeps its
    // own Freeze.
    setValue (*target, freezeIndex, 0.0f);
    source->setLayoutMode (1);
    source->setShownRackRow (0);
    source->setMixLock (1);
    setValue (*source, feedbackModeIndex, 1.0f);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    target->setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < numParameters; ++i)
    {
        if (i == freezeIndex)
        {
            EXPECT_EQ (target->getParameterValue (i), 0.0f) << "Freeze never loads";
        }
        else
            EXPECT_EQ (target->getParameterValue (i), source->getParameterValue (i)) << "parameter " << i;
    }

    for (int k = 0; k < numSlots; ++k)
        EXPECT_EQ (typeOf (*target, k), typeOf (*source, k)) << "slot " << k;

    EXPECT_EQ (target->getLayoutMode(), 1);
    EXPECT_EQ (target->getShownRackRow(), 0);
    EXPECT_EQ (target->getMixLock(), 1);

    const auto current = target->getPresetLibrary().getCurrentPreset();
    EXPECT_TRUE (current.isLibraryEntry) << "found again by its name hashes";
    EXPECT_EQ (current.name, "4th");
}

//==================================================================================================
TEST (StateFormat, OddBlocksAreAbsorbedFieldByField)
{
    // This is a complete 453-byte host block with a nonzero layout, row, lock and Feedback Mode.
    const auto full = Bytes (presetForm (distinctPreset (2))).append (hostTrailer (1, 2, 1, 1.0f));

    Bytes badTypes = presetForm (distinctPreset (2));
    // The slot types start at byte 376, right after the stored values, so these 8 bytes replace
    // the types of slots 0 and 1.
    std::memcpy (badTypes.data.data() + 376, "\x13\0\0\0\xff\xff\xff\xff", 8);   // 19 and -1

    Bytes nan;
    nan.data.assign (461, 0xff);   // every float a NaN, every int32 -1

    Bytes infinities;
    // Each value is infinite with alternating sign, each slot type is the largest int32, and the
    // trailer carries the smallest int32 for the layout and a row of 3.
    for (int i = 0; i < numStoredValues; ++i)
        infinities.f32 (i % 2 == 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    for (int k = 0; k < numSlots; ++k)
        infinities.i32 (std::numeric_limits<int32_t>::max());
    infinities.append (hostTrailer (std::numeric_limits<int32_t>::min(), 3, 0, std::numeric_limits<float>::infinity()));

    struct Expect
    {
        // The per-case outcome. Every case expects the library flag to be cleared after the read.
        float parameters;           // expected value of every parameter but Freeze (NaN: not checked)
        int layout, row, lock;
        bool libraryFlagAfter;
    };

    struct Case
    {
        const char* name;
        Bytes bytes;
        int sizeOverride;           // used instead of the byte count when not 0
        Expect expect;
        // Checks for this case alone, run after the common ones.
        std::function<void (PivrelAudioProcessor&)> extra;
    };

    // The empty block and the negative size reset every checked field to 0. Blocks that carry
    // values leave the parameters unchecked (NaN), and the NaN block expects row 1 and lock -1.
    const Case cases[] {
        { "empty block", {}, 0, { 0.0f, 0, 0, 0, false }, nullptr },
        { "negative size", full, -5, { 0.0f, 0, 0, 0, false }, nullptr },
        { "424 bytes read as host form", presetForm (distinctPreset (2)), 0,
          { std::nanf (""), 0, 0, 0, false },
          [] (PivrelAudioProcessor& p) { EXPECT_EQ (p.getParameterValue (feedbackModeIndex), 0.0f);
                                         // A 424-byte block read as host form still takes its
                                         // values, while Feedback Mode, which has no trailer to
                                         // come from, reads 0.
                                         EXPECT_EQ (p.getParameterValue (0), distinctPreset (2).values[0]); } },
        { "430 bytes", Bytes (presetForm (distinctPreset (2))).u32 (0).u8 (0).u8 (0), 0,
          { std::nanf (""), 0, 0, 0, false }, nullptr },
        { "453 bytes", full, 0, { std::nanf (""), 1, 2, 1, false },
          [] (PivrelAudioProcessor& p) { EXPECT_EQ (p.getParameterValue (feedbackModeIndex), 1.0f); } },
        { "slot types 19 and -1", badTypes, 0, { std::nanf (""), 0, 0, 0, false },
          [] (PivrelAudioProcessor& p) { EXPECT_EQ (typeOf (p, 0), 0); EXPECT_EQ (typeOf (p, 1), 0);
                                         EXPECT_EQ (typeOf (p, 2), distinctPreset (2).types[2]); } },
        { "a block full of NaN", nan, 0, { 0.0f, 0, 1, -1, false }, nullptr },
        { "infinities and extreme ints", infinities, 0, { 0.0f, 0, 1, 0, false }, nullptr },
    };

    const auto file = presetFile (presetForm (distinctPreset (1)));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a fresh plugin with a library preset current, Freeze on, layout 1,
        // row 2 and lock 1, so every reset or kept field shows in the results.
        TestPlugin plugin (&file);
        auto& p = *plugin;
        ASSERT_TRUE (p.getPresetLibrary().getCurrentPreset().isLibraryEntry);

        setValue (p, freezeIndex, 1.0f);
        p.setLayoutMode (1);
        p.setShownRackRow (2);
        p.setMixLock (1);

        test_support::ChangeCounter changes;
        p.addChangeListener (&changes);
        ProcessorInternals::readState (p, c.bytes.ptr(), c.sizeOverride != 0 ? c.sizeOverride : c.bytes.intSize(), false);
        // Change messages are asynchronous. Dispatching them before the listener is removed lets
        // the count see exactly the one the read sends.
        ProcessorInternals::dispatchPendingChangeMessages (p);
        p.removeChangeListener (&changes);

        EXPECT_EQ (changes.count, 1);
        EXPECT_EQ (p.getParameterValue (freezeIndex), 1.0f) << "Freeze untouched";

        for (int i = 0; i < numParameters; ++i)
        {
            const auto v = p.getParameterValue (i);
            // Whatever the case, each parameter must end finite and within 0 to 1.
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "parameter " << i << " = " << v;

            if (i != freezeIndex && ! std::isnan (c.expect.parameters))
            {
                EXPECT_EQ (v, c.expect.parameters) << "parameter " << i;
            }
        }

        for (int k = 0; k < numSlots; ++k)
            EXPECT_TRUE (typeOf (p, k) >= 0 && typeOf (p, k) <= 18) << "slot " << k;

        EXPECT_EQ (p.getLayoutMode(), c.expect.layout);
        EXPECT_EQ (p.getShownRackRow(), c.expect.row);
        EXPECT_EQ (p.getMixLock(), c.expect.lock);
        EXPECT_EQ (p.getPresetLibrary().getCurrentPreset().isLibraryEntry, c.expect.libraryFlagAfter);

        if (c.extra)
            c.extra (p);

        // The absorbed state must also render noise without producing NaN or infinity.
        EXPECT_TRUE (rendersFinite (p));
    }
}

TEST (StateFormat, ShownRowAndLayoutFollowTheirRules)
{
    TestPlugin plugin;
    auto& p = *plugin;

    struct Case { int32_t layout, row; int expectedLayout, expectedRow; };
    // A layout above 0 reads as 1 and one below 0 reads as 0, so 5 gives 1 and -3 gives 0. A row
    // outside 0 to 2, such as 3 or -1, reads as 1.
    const Case cases[] { { 0, 0, 0, 0 }, { 5, 1, 1, 1 }, { -3, 2, 0, 2 }, { 1, 3, 1, 1 }, { 1, -1, 1, 1 } };

    for (const auto& c : cases)
    {
        // Each block is the all-default preset form plus a trailer with only the layout and row
        // varied.
        read (p, Bytes (presetForm ({})).append (hostTrailer (c.layout, c.row, 0, 0.0f)), false);
        EXPECT_EQ (p.getLayoutMode(), c.expectedLayout) << c.layout;
        EXPECT_EQ (p.getShownRackRow(), c.expectedRow) << c.row;
    }
}

TEST (StateFormat, ARestoredStateKeepsALibraryPresetCurrentOnlyWhenItsHashesNameOne)
{
    // Whatever the block, the current preset is "4th" from the library when it arrives: a state
    // that names no library preset must not leave that name standing for another sound.
    const auto file = presetFile (presetForm (distinctPreset (1)));
    // This is a 453-byte host block without name hashes. The cases below append hashes, part of
    // one, or nothing.
    const auto block = Bytes (presetForm ({})).append (hostTrailer (0, 1, 0, 0.0f));

    struct Case { const char* what; Bytes bytes; bool isLibraryEntry; };
    const Case cases[] {
        { "hashes naming Basic/4th", Bytes (block).i32 (nameHash ("Basic")).i32 (nameHash ("4th")), true },
        { "hashes naming nothing", Bytes (block).i32 (nameHash ("Basic")).i32 (nameHash ("5th")), false },
        { "a short preset hash, read as 0", Bytes (block).i32 (nameHash ("Basic")).u8 (1), false },
        { "no hashes (453 bytes)", block, false },
        { "a block of 449 bytes, without Feedback Mode",
          Bytes (presetForm ({})).i32 (0).i32 (0).u8 (0).i32 (0).i32 (0).i32 (1).i32 (0), false },
        { "the preset form given as a host state", presetForm (distinctPreset (3)), false },
        { "an empty block", {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a fresh plugin, so "4th" is current from the library before every read.
        TestPlugin plugin (&file);
        auto& p = *plugin;
        ASSERT_TRUE (p.getPresetLibrary().getCurrentPreset().isLibraryEntry);

        read (p, c.bytes, false);

        const auto current = p.getPresetLibrary().getCurrentPreset();
        EXPECT_EQ (current.isLibraryEntry, c.isLibraryEntry);
        EXPECT_EQ (current.name, "4th") << "the record keeps its name either way";

        // Written again, the block names the preset only while one is current: the format stays.
        EXPECT_EQ (written (p, false).size(), c.isLibraryEntry ? 461u : 453u);
    }
}

//==================================================================================================
TEST (StateFormat, PresetReadsNeverLoadFreezeAndResetMixAndFeedbackMode)
{
    TestPlugin plugin;
    auto& p = *plugin;

    auto content = distinctPreset (8);
    // The preset stores Freeze on and Mix at 0.2. The read must load neither.
    content.values[freezeIndex] = 1.0f;
    content.values[mixIndex] = 0.2f;
    content.types[7] = 14;   // Loop slot 3 holds the pitch shifter
    content.types[0] = 14;   // and so does Pre slot 0
    content.types[1] = 3;
    // The pitch shifter's Range is stored as 0.25 for the Pre rack and 0.125 for the Loop rack, so
    // reading 1.0 below shows the read set it.
    content.values[10 + 2] = 0.25f;
    content.values[38 + 18 + 2] = 0.125f;

    // The same preset is read once with the mix lock off and once with it on.
    for (int lock : { 0, 1 })
    {
        SCOPED_TRACE (lock);
        p.setMixLock (lock);
        setValue (p, freezeIndex, 0.0f);
        setValue (p, mixIndex, 0.8f);
        setValue (p, feedbackModeIndex, 1.0f);
        p.setLayoutMode (1);
        p.setShownRackRow (2);

        read (p, presetForm (content), true);

        EXPECT_EQ (p.getParameterValue (freezeIndex), 0.0f);
        // With the lock on, Mix keeps its value of 0.8. With it off, Mix is reset to 0.5 rather
        // than loaded from the stored 0.2.
        EXPECT_EQ (p.getParameterValue (mixIndex), lock != 0 ? 0.8f : 0.5f);
        EXPECT_EQ (p.getParameterValue (feedbackModeIndex), 0.0f);
        // Index 58 is 38 + 18 + 2, the Loop rack's Range for slot 3. Index 12 is 10 + 2, the Pre
        // rack's Range for slot 0.
        EXPECT_EQ (p.getParameterValue (58), 1.0f) << "Range of the Loop rack's pitch shifter";
        EXPECT_EQ (p.getParameterValue (12), 1.0f) << "Range of the Pre rack's pitch shifter";
        EXPECT_EQ (p.getParameterValue (18), content.values[18]) << "slot 1 holds no pitch shifter";
        EXPECT_EQ (p.getParameterValue (57), content.values[57]);
        EXPECT_EQ (p.getParameterValue (59), content.values[59]);
        // A preset read leaves the layout, the shown row and the mix lock alone.
        EXPECT_EQ (p.getLayoutMode(), 1);
        EXPECT_EQ (p.getShownRackRow(), 2);
        EXPECT_EQ (p.getMixLock(), lock);

        for (int k = 0; k < numSlots; ++k)
            EXPECT_EQ (typeOf (p, k), content.types[(size_t) k]);
    }

    setValue (p, freezeIndex, 1.0f);
    // The preset now stores Freeze off. The read must not switch off a Freeze that is on.
    content.values[freezeIndex] = 0.0f;
    read (p, presetForm (content), true);
    EXPECT_EQ (p.getParameterValue (freezeIndex), 1.0f) << "with Freeze on, a read leaves it on";
}

//==================================================================================================
TEST (StateFormat, DelayChangesReachTheLineOnlyAtTheNextBlock)
{
    TestPlugin plugin;
    auto& p = *plugin;
    p.prepareToPlay (44100.0, 512);

    // The line's delay and read index are taken before the read so that any movement by the read
    // would show.
    const auto before = ProcessorInternals::delayLine (p).getDelay();
    const auto readIndexBefore = ProcessorInternals::delayLine (p).readIndex;

    PresetContent synced;
    synced.values[timeIndex] = 1.0f;
    synced.values[syncIndex] = 1.0f;
    read (p, presetForm (synced), false);

    // The read only stores a pending time. The audio thread applies it later through
    // applyPendingDelayTime.
    EXPECT_EQ (ProcessorInternals::delayLine (p).getDelay(), before) << "the reading thread does not move the line";
    EXPECT_EQ (ProcessorInternals::delayLine (p).readIndex, readIndexBefore);
    EXPECT_FALSE (p.isDelayTimeLimited());

    // The pending time is applied once, and the second call at 611 finds nothing left to apply.
    ASSERT_TRUE (ProcessorInternals::delayLine (p).applyPendingDelayTime());
    // At 120 bpm a beat is 0.5 s, so a dotted whole note of 6 beats is 3 s, and 3 × 44100 = 132300
    // samples.
    EXPECT_EQ (ProcessorInternals::delayLine (p).delayTime.getTarget(), 132300.0f) << "a dotted whole note at 120 bpm: 3 s";
    EXPECT_EQ (ProcessorInternals::delayLine (p).delayTime.getCurrent(), 132300.0f) << "a synced time is reached at once";
    EXPECT_FALSE (ProcessorInternals::delayLine (p).applyPendingDelayTime());

    // At 20 bpm a beat is 3 s, so the dotted whole note would be 18 s. Over 8 s, the time is
    // limited and the flag at 615 reports it.
    ProcessorInternals::setTempoBpm (p, 20.0);
    read (p, presetForm (synced), false);
    EXPECT_TRUE (p.isDelayTimeLimited());
    ASSERT_TRUE (ProcessorInternals::delayLine (p).applyPendingDelayTime());
    // 8 × 44100 = 352800 samples.
    EXPECT_EQ (ProcessorInternals::delayLine (p).delayTime.getTarget(), 352800.0f) << "cut to 8 s";

    p.prepareToPlay (48000.0, 512);
    PresetContent free;
    free.values[timeIndex] = 0.5f;
    read (p, presetForm (free), false);
    ASSERT_TRUE (ProcessorInternals::delayLine (p).applyPendingDelayTime());
    // The free time of 0.5 targets 96000 samples, 2 s at 48000 Hz.
    EXPECT_EQ (ProcessorInternals::delayLine (p).delayTime.getTarget(), 96000.0f);
    // The glide takes 24000 steps, which is half a second at 48000 Hz.
    EXPECT_EQ (ProcessorInternals::delayLine (p).delayTime.getStepsLeft(), 24000) << "a free time glides over half a second";
}

TEST (StateFormat, ASyncedTimeIsWorkedOutAtTheRateTheLineRuns)
{
    // The host announces a new rate (on its own thread) before it prepares again; a state read
    // meanwhile converts at the rate the line runs at, never at the one being changed.
    TestPlugin plugin;
    auto& p = *plugin;
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    // The rate is announced as 96000 but the line was prepared at 48000, and the read must convert
    // at the prepared rate.
    p.setRateAndBufferSizeDetails (96000.0, 512);

    PresetContent synced;
    synced.values[timeIndex] = 1.0f;
    synced.values[syncIndex] = 1.0f;
    read (p, presetForm (synced), false);

    ASSERT_TRUE (ProcessorInternals::delayLine (p).applyPendingDelayTime());
    // 3 s × 48000 = 144000. At 96000 Hz it would have been 288000.
    EXPECT_EQ (ProcessorInternals::delayLine (p).delayTime.getTarget(), 144000.0f) << "3 s at 48 kHz";
}

TEST (StateFormat, BlockProcessingAppliesTheRequestedDelay)
{
    TestPlugin plugin;
    auto& p = *plugin;
    p.prepareToPlay (44100.0, 256);

    PresetContent synced;
    synced.values[timeIndex] = 1.0f;
    synced.values[syncIndex] = 1.0f;
    // The read stores a pending synced time of 3 s, 132300 samples at 44100 Hz.
    read (p, presetForm (synced), false);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    // A synced time is reached at once, so a single 256-sample block leaves the line at the
    // target.
    p.processBlock (buffer, midi);

    EXPECT_NEAR (ProcessorInternals::delayLine (p).getDelay(), 132300.0f, 1.0f);
}

//==================================================================================================
TEST (StateFormat, StateCallsOnAnotherThreadWhileTheLibraryRescans)
{
    const auto file = presetFile (presetForm (distinctPreset (1)));
    TestPlugin plugin (&file);
    auto& p = *plugin;

    // Eight copies of the preset file give each rescan real work that overlaps with the host
    // thread's state calls.
    for (int i = 0; i < 8; ++i)
        writeFile (plugin.folders.userRoot().getChildFile ("p" + juce::String (i) + ".pivrelpreset"),
                   file);

    std::atomic<bool> stop { false };

    // The host thread writes the state and reads it straight back until it is told to stop, racing
    // the rescans and selections below.
    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            p.setStateInformation (block.getData(), (int) block.getSize());
        }
    });

    // Thirty rounds of full rescans, a selection by name and a single-folder rescan.
    for (int i = 0; i < 30; ++i)
    {
        p.getPresetLibrary().rescan();
        p.getPresetLibrary().selectPresetByName ("Basic", "4th");
        p.getPresetLibrary().rescanFolder (0, false);
    }

    stop = true;
    host.join();

    // After all the rescans the library still lists exactly two folders.
    EXPECT_EQ (p.getPresetLibrary().getFolders().size(), 2);
}
