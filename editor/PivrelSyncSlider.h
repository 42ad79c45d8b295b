#pragma once

#include "editor/PivrelSlider.h"

/** The delay-time slider: a time in milliseconds (free mode) or one of the 21 tempo-synced note
    values (sync mode).

    | mode | range  | skew | slider value                     | host value  |
    |------|--------|------|----------------------------------|-------------|
    | free | 0..4000| 0.4  | the delay time in ms             | value / 4000|
    | sync | 0..20  | 1.0  | 20 - k, k the processor's note index | value / 20 |

    In sync mode the text box shows the note's name ("4th ", "8th .", "64th t", "1 bar .") and
    accepts any of the 21 note texts typed back, ignoring case and blanks; in free mode it
    behaves like the base slider's (" ms"). A normalised value always shows the note the
    processor plays for it (the same note-index rule).

    The owner's poll switches the mode from the SYNC parameter (fromUser false, nothing is sent)
    and copies the host tempo into tempoBpm; a click on the SYNC box switches it with fromUser
    true, which converts the current setting into the other mode and sends the result to the
    host inside one gesture. Message thread only.
*/
class PivrelSyncSlider : public PivrelSlider
{
public:
    PivrelSyncSlider();
    ~PivrelSyncSlider() override;

    /** The slider value shown for note index k (0 the longest note, 20 the shortest). */
    static constexpr int highestSyncValue = 20;

    /** Switches between free and sync mode; nothing happens when the mode is already in force.

        With fromUser true the current setting is converted (a time to the note of the nearest
        rate at tempoBpm, a note to its length in ms, at most 4000) and written to the
        parameter inside one gesture. With fromUser false nothing is written: the slider shows
        the parameter's value read in the new mode (without a parameter, a placeholder the
        owner replaces). */
    void setSyncMode (bool sync, bool fromUser);

    bool isSyncMode() const noexcept    { return syncMode; }

    /** Sync mode: the note text of the slider's current value (an index outside the ladder is
        clamped into it). Free mode: the value in whole milliseconds with the suffix. */
    juce::String getTextFromValue (double value) override;

    /** Sync mode: one of the note texts, ignoring case and blanks; anything else is refused
        (the current value is answered). Free mode: as the base slider. */
    double getValueFromText (const juce::String& text) override;

    /** Sync mode: shows the note that the processor plays for v, without notification. */
    void setNormalisedValue (float v) override;

    /** Sync mode: a double-click gives the straight quarter note (value 13), with or without a
        parameter. Free mode: the parameter's default. */
    void setDoubleClickToDefault() override;

    /** The slider value of the note whose rate lies nearest the rate of a time in ms at the
        given tempo; ties keep the longer note. 0 ms gives the shortest note (value 0). */
    static int nearestSyncValue (double milliseconds, double bpm);

    /** The host tempo in beats per minute, copied in by the owner's poll. */
    double tempoBpm = 120.0;

private:
    void setFreeRange();
    void setSyncRange();

    /** The note index k of the current sync value. */
    int currentNoteIndex() const;

    bool syncMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelSyncSlider)
};
