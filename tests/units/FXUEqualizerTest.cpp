#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
enum { loCut = 0, loShelf = 1, loGain = 2, hiCut = 3, hiShelf = 4, hiGain = 5 };
}

TEST (FXUEqualizer, FlatBetweenItsDefaultCutsWhichAreMinusThreeDecibels)
{
    for (float rate : { 44100.0f, 48000.0f })
    {
        SCOPED_TRACE (rate);
        auto unit = prepared (FXUnitType::equalizer, rate);

        for (double hz : { 200.0, 500.0, 1000.0, 2000.0, 5000.0 })
        {
            unit->reset();
            EXPECT_NEAR (gainDbAt (*unit, hz, 0.25f, 0.25, rate), 0.0, 0.1) << hz;
        }

        unit->reset();
        EXPECT_NEAR (gainDbAt (*unit, 20.0, 0.25f, 2.0, rate), -3.01, 0.1);
        unit->reset();
        EXPECT_NEAR (gainDbAt (*unit, 20000.0, 0.25f, 0.25, rate), -3.01, 0.1);
    }
}

TEST (FXUEqualizer, ShelfGainsReachTheirDepthInTheirBands)
{
    struct Case { int gainIndex; float gainValue; float shelfValue; double probeHz; double expectedDb; };
    const Case cases[] {
        { loGain, 1.0f, 1.0f, 50.0, 24.0 },     // 500 Hz shelf, probed three octaves down
        { loGain, 0.0f, 1.0f, 50.0, -24.0 },
        { hiGain, 1.0f, 0.0f, 12000.0, 24.0 },  // 1600 Hz shelf, probed three octaves up
        { hiGain, 0.0f, 0.0f, 12000.0, -24.0 },
    };

    for (const auto& c : cases)
    {
        const int shelfIndex = c.gainIndex == loGain ? loShelf : hiShelf;
        auto unit = prepared (FXUnitType::equalizer, sampleRate, { { c.gainIndex, c.gainValue }, { shelfIndex, c.shelfValue } });

        // The cut in the same band takes a little (about 0.1 dB at 50 Hz, 0.6 dB at 12 kHz).
        const double inBand = gainDbAt (*unit, c.probeHz, 0.01f, 1.0);
        EXPECT_NEAR (inBand, c.expectedDb, 1.0) << c.gainIndex << " " << c.gainValue;

        // The other end of the range is untouched by this shelf.
        unit->reset();
        const double otherEnd = gainDbAt (*unit, c.gainIndex == loGain ? 8000.0 : 150.0, 0.01f, 1.0);
        EXPECT_NEAR (otherEnd, 0.0, 0.5) << c.gainIndex << " " << c.gainValue;
    }
}

TEST (FXUEqualizer, ParameterChangesTakeEffectOnTheNextFrame)
{
    // The values reach the ramps inside process over the call's one frame: a gain change set before
    // a call is complete within it, and the section then stays still.
    auto unit = prepared (FXUnitType::equalizer, sampleRate);
    auto reference = prepared (FXUnitType::equalizer, sampleRate, { { loGain, 1.0f } });

    unit->setParameter (loGain, 1.0f);
    const auto input = noise (4800, 0.5f);
    const auto a = runLeft (*unit, 4800, [&] (int i) { return input[(size_t) i]; });
    const auto b = runLeft (*reference, 4800, [&] (int i) { return input[(size_t) i]; });

    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << i;
}
