/*
 * Checks the table of note values and the helpers around it. These map a normalised parameter
 * value to a table index, a rate to the lowest or highest index allowed, and an index to seconds
 * at a tempo. Each table entry is checked against its cycles per beat and its composed name, and
 * the values must rise strictly. The index rule is checked at every step boundary for three
 * ranges, and also for NaN, infinite and out-of-range inputs.
 */
#include "processor/NoteValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

TEST (NoteValue, TableValuesMatchTheirNames)
{
    // index: expected cycles per beat and display name
    const struct { double value; const char* name; } expected[numNoteValues] = {
        { 1.0 / 6.0, "1 bar." }, { 0.25, "1 bar" }, { 1.0 / 3.0, "2th." }, { 0.375, "1 bart" },
        { 0.5, "2th" }, { 2.0 / 3.0, "4th." }, { 0.75, "2tht" }, { 1.0, "4th" },
        { 4.0 / 3.0, "8th." }, { 1.5, "4tht" }, { 2.0, "8th" }, { 8.0 / 3.0, "16th." },
        { 3.0, "8tht" }, { 4.0, "16th" }, { 16.0 / 3.0, "32th." }, { 6.0, "16tht" },
        { 8.0, "32th" }, { 32.0 / 3.0, "64th." }, { 12.0, "32tht" }, { 16.0, "64th" }, { 24.0, "64tht" },
    };

    for (int i = 0; i < numNoteValues; ++i)
    {
        // Each display name is the base name joined to the modifier name, picked through the
        // entry's baseIndex and modifierIndex.
        EXPECT_NEAR (noteValues[i].value(), expected[i].value, 1.0e-12) << i;
        // noteValueAt must return exactly the table's value, not one merely close to it.
        EXPECT_EQ (noteValueAt (i), noteValues[i].value());
        const std::string name = std::string (noteBaseNames[noteValues[i].baseIndex])
                               + noteModifierNames[noteValues[i].modifierIndex];
        EXPECT_EQ (name, expected[i].name) << i;

        if (i > 0)
        {
            EXPECT_GT (noteValues[i].value(), noteValues[i - 1].value()) << "values rise strictly at " << i;
        }
    }
}

TEST (NoteValue, IndexRuleAtBothEndsAndAtEveryStepBoundary)
{
    // Over the range 0..20, value 0 selects hi and value 1 selects lo, so the index falls as the
    // value rises.
    EXPECT_EQ (noteValueIndexFor (0.0f, 0, 20), 20);
    EXPECT_EQ (noteValueIndexFor (1.0f, 0, 20), 0);
    EXPECT_EQ (noteValueIndexFor (1.0e-9f, 0, 20), 20);   // too small to move v*n + 1 off 1
    // 0.96 lies in (0.95, 1], so j = 20 and the index is 20 - 20 = 0.
    EXPECT_EQ (noteValueIndexFor (0.96f, 0, 20), 0);
    // With n = 20, 0.65 lies in (0.60, 0.65], so j = 13 and the index is 20 - 13 = 7.
    EXPECT_EQ (noteValueIndexFor (0.65f, 0, 20), 7);

    for (const auto& range : { std::pair<int, int> { 0, 20 }, { 1, 13 }, { 0, 19 } })
    {
        const int lo = range.first, hi = range.second, n = hi - lo;

        for (int j = 1; j <= n; ++j)
        {
            // v in ((j - 1)/n, j/n] selects hi - j
            const float top = (float) j / (float) n;
            // Sitting 1e-4 past the lower edge keeps the value inside step j for every n used
            // here; the smallest step is 1/20 = 0.05.
            const float justAbove = (float) (j - 1) / (float) n + 1.0e-4f;
            EXPECT_EQ (noteValueIndexFor (top, lo, hi), hi - j) << lo << ".." << hi << " j " << j;
            EXPECT_EQ (noteValueIndexFor (justAbove, lo, hi), hi - j) << lo << ".." << hi << " j " << j;
        }
    }
}

TEST (NoteValue, IndexRuleSurvivesValuesOutsideTheRange)
{
    // NaN and +infinity both give hi. A finite 7 gives lo and -3 gives hi, so finite values
    // outside [0, 1] are held at the ends.
    EXPECT_EQ (noteValueIndexFor (std::numeric_limits<float>::quiet_NaN(), 0, 20), 20);
    EXPECT_EQ (noteValueIndexFor (std::numeric_limits<float>::infinity(), 0, 20), 20);
    EXPECT_EQ (noteValueIndexFor (-3.0f, 1, 13), 13);
    EXPECT_EQ (noteValueIndexFor (7.0f, 1, 13), 1);
}

TEST (NoteValue, SyncRangeIndicesFromRates)
{
    // 0.25 is entry 1's value, 4.0 is entry 13's and 16.0 is entry 19's, so an exact table value
    // maps to its own index.
    EXPECT_EQ (lowestNoteIndexForRate (0.25), 1);
    EXPECT_EQ (highestNoteIndexForRate (4.0), 13);
    EXPECT_EQ (lowestNoteIndexForRate (0.0), 0);
    EXPECT_EQ (highestNoteIndexForRate (16.0), 19);
    // 0.1 is below the slowest entry (1/6) and 100 is above the fastest; both give 20.
    EXPECT_EQ (highestNoteIndexForRate (0.1), 20);   // below the slowest value
    EXPECT_EQ (highestNoteIndexForRate (100.0), 20);
}

TEST (NoteValue, SecondsAtTempo)
{
    // Index 7 is one cycle per beat, and at 120 bpm a beat lasts 0.5 s. Index 0 is 1/6 cycle per
    // beat, so one cycle lasts 6 beats of 3 s each at 20 bpm: 18 s.
    EXPECT_DOUBLE_EQ (noteSecondsAt (7, 120.0), 0.5);
    EXPECT_DOUBLE_EQ (noteSecondsAt (0, 20.0), 18.0);
}
