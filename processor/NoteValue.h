#pragma once

#include <cstdint>

/** One tempo-sync note value: a base note times a modifier (straight, triplet or dotted).

    Its value is in note cycles per beat (quarter note); a synced duration lasts
    60 / (bpm * value) seconds. The processor, the state reader and the unit panels all read the
    one constant table below.
*/
struct NoteValue
{
    uint32_t baseIndex;      ///< index into noteBaseValues / noteBaseNames
    uint32_t modifierIndex;  ///< index into noteModifierValues / noteModifierNames

    /** Cycles per beat: base value times modifier value, in double. */
    double value() const noexcept;
};

constexpr int numNoteValues = 21;
constexpr int numNoteBases = 7;
constexpr int numNoteModifiers = 3;

/** The 21 note values, from the longest (index 0, a dotted whole note: 1/6 cycle per beat) to the
    shortest (index 20, a sixty-fourth triplet: 24 cycles per beat); values rise strictly. */
extern const NoteValue noteValues[numNoteValues];

/** Base values in cycles per beat: 1, 2, 4, 8, 16, 0.5, 0.25. */
extern const double noteBaseValues[numNoteBases];
/** Modifier values: 1 (straight), 1.5 (triplet), 2/3 (dotted). */
extern const double noteModifierValues[numNoteModifiers];

/** "4th", "8th", "16th", "32th", "64th", "2th", "1 bar". */
extern const char* const noteBaseNames[numNoteBases];
/** "", "t", ".". */
extern const char* const noteModifierNames[numNoteModifiers];

/** The value of note index i in cycles per beat; an index outside 0..20 is clamped into it. */
double noteValueAt (int index) noexcept;

/** Note length in seconds of note index i at the given tempo (bpm must be positive). */
double noteSecondsAt (int index, double bpm) noexcept;

/** The note index a normalised value v selects between lo and hi (lo <= hi, both in 0..20), computed
    in single precision in a fixed order so that every caller agrees to the bit: v = 0 gives hi,
    v = 1 gives lo, larger values give longer notes. A value that is not finite counts as 0; values
    outside 0..1 are clamped. */
int noteValueIndexFor (float v, int lo, int hi) noexcept;

/** The largest index whose value is at most maxRate (cycles per beat), or 20 when there is none. */
int highestNoteIndexForRate (double maxRate) noexcept;

/** The largest index whose value is at most minRate (cycles per beat), or 0 when there is none. */
int lowestNoteIndexForRate (double minRate) noexcept;
