/*
 * Holds the tempo-sync note tables and the lookups built on them. Each NoteValue pairs a base with
 * a modifier, and its value in cycles per beat is their product. The index lookups clamp into the
 * table, and the rate searches scan all of it, relying on values rising with the index.
 */
#include "processor/NoteValue.h"

#include <cmath>

const double noteBaseValues[numNoteBases] = { 1.0, 2.0, 4.0, 8.0, 16.0, 0.5, 0.25 };
const double noteModifierValues[numNoteModifiers] = { 1.0, 1.5, 2.0 / 3.0 };

const char* const noteBaseNames[numNoteBases] = { "4th", "8th", "16th", "32th", "64th", "2th", "1 bar" };
const char* const noteModifierNames[numNoteModifiers] = { "", "t", "." };

const NoteValue noteValues[numNoteValues] =
{
    { 6, 2 }, { 6, 0 }, { 5, 2 }, { 6, 1 }, { 5, 0 }, { 0, 2 }, { 5, 1 },
    { 0, 0 }, { 1, 2 }, { 0, 1 }, { 1, 0 }, { 2, 2 }, { 1, 1 }, { 2, 0 },
    { 3, 2 }, { 2, 1 }, { 3, 0 }, { 4, 2 }, { 3, 1 }, { 4, 0 }, { 4, 1 }
};

double NoteValue::value() const noexcept
{
    return noteBaseValues[baseIndex] * noteModifierValues[modifierIndex];
}

double noteValueAt (int index) noexcept
{
    if (index < 0)
        index = 0;
    else if (index >= numNoteValues)
        index = numNoteValues - 1;

    return noteValues[index].value();
}

double noteSecondsAt (int index, double bpm) noexcept
{
    // This is beat length times cycle length. At 120 bpm, index 7 (value 1) gives 0.5 * 1 = 0.5 s.
    // Every table value is positive, so the division never meets zero.
    return (60.0 / bpm) * (1.0 / noteValueAt (index));
}

int noteValueIndexFor (float v, int lo, int hi) noexcept
{
    if (! std::isfinite (v))
        v = 0.0f;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);

    const float span = (float) (hi - lo);
    // With lo 0 and hi 20: v 0 gives scaled 1, fromTop 20, index 20. v 0.5 gives 11, 10, index 10.
    // v 1 gives 21, 0, index 0.
    const float scaled = v * span + 1.0f;
    const float fromTop = (float) (hi - lo + 1) - scaled;
    const int index = (int) ((float) lo + fromTop);

    return index < lo ? lo : (index > hi ? hi : index);
}

int highestNoteIndexForRate (double maxRate) noexcept
{
    int found = numNoteValues - 1;
    bool any = false;

    for (int i = 0; i < numNoteValues; ++i)
    {
        if (noteValues[i].value() <= maxRate)
        {
            found = i;
            any = true;
        }
    }

    return any ? found : numNoteValues - 1;
}

int lowestNoteIndexForRate (double minRate) noexcept
{
    int found = 0;

    for (int i = 0; i < numNoteValues; ++i)
        if (noteValues[i].value() <= minRate)
            found = i;

    return found;
}
