/*
 * Keeps the delay slider's one value in either of two ranges, milliseconds or a note ladder, and
 * converts between them when the mode changes. setSyncMode swaps the range, converts or re-reads
 * the value, then refreshes the text and the double-click default. The text methods and
 * setNormalisedValue branch on syncMode and defer to PivrelSlider in free mode. Mode, tempoBpm and
 * the ladder constant are the state they share.
 */
#include "editor/PivrelSyncSlider.h"

#include "editor/NoteValueText.h"
#include "editor/NumberText.h"
#include "processor/NoteValue.h"

#include <cmath>

namespace
{
    // The top of the free range; the free skew 0.4 is set in the constructor and again with each
    // return to free mode.
    constexpr double maximumMilliseconds = 4000.0;
    constexpr double freeSkew = 0.4;

    /** The note index of one beat, the straight quarter note. */
    constexpr int quarterNoteIndex = 7;

    /** A note text reduced to what typing it must match: lower case, no blanks. */
    juce::String comparable (const juce::String& text)
    {
        // For example "64th t" becomes "64tht", so typing "64TH T" matches it.
        return text.removeCharacters (" \t\r\n").toLowerCase();
    }
}

PivrelSyncSlider::PivrelSyncSlider()
{
    // A new slider starts in free mode, since syncMode starts false.
    setSkewFactor (freeSkew, false);
}

PivrelSyncSlider::~PivrelSyncSlider() = default;

// Returns a slider value, not an index: the index of the nearest rate, subtracted from 20.
int PivrelSyncSlider::nearestSyncValue (double milliseconds, double bpm)
{
    // No finite rate: the shortest note.
    if (! (milliseconds > 0.0))
        return 0;

    const double rate = 1.0 / (milliseconds / 1000.0);
    int best = 0;

    // The strict comparison keeps the lower index on a tie, which the header calls the longer
    // note.
    for (int k = 1; k < numNoteValues; ++k)
    {
        const double candidate = noteValueAt (k) * bpm / 60.0;
        const double bestRate = noteValueAt (best) * bpm / 60.0;

        if (std::abs (rate - candidate) < std::abs (rate - bestRate))
            best = k;
    }

    return highestSyncValue - best;
}

int PivrelSyncSlider::currentNoteIndex() const
{
    // The value is rounded half to even before it becomes an index: 12.5 gives 12, so index 8, and
    // 13 gives index 7.
    return juce::jlimit (0, numNoteValues - 1, highestSyncValue - (int) NumberText::roundHalfToEven (getValue()));
}

void PivrelSyncSlider::setFreeRange()
{
    setNormalisableRange ({ 0.0, maximumMilliseconds, 1.0, freeSkew, false });
}

void PivrelSyncSlider::setSyncRange()
{
    setNormalisableRange ({ 0.0, (double) highestSyncValue, 1.0, 1.0, false });
}

void PivrelSyncSlider::setSyncMode (bool sync, bool fromUser)
{
    if (syncMode == sync)
        return;

    syncMode = sync;
    // The value is read before the range changes, because the value in the old mode is what gets
    // converted.
    const double x = getValue();

    if (sync)
    {
        setSyncRange();

        if (fromUser)
            setValue (nearestSyncValue (x, tempoBpm), juce::dontSendNotification);
        else if (parameter != nullptr)
            setNormalisedValue (parameter->getValue());
        else    // a placeholder; the owner sets the value next
            setValue (highestSyncValue - (int) NumberText::roundHalfToEven (x), juce::dontSendNotification);
    }
    else
    {
        setFreeRange();

        if (fromUser || parameter == nullptr)
            setValue (1000.0 * noteSecondsAt (highestSyncValue - (int) NumberText::roundHalfToEven (x), tempoBpm),
                      juce::dontSendNotification);
        else
            setNormalisedValue (parameter->getValue());
    }

    // Sent only after the new range and value are in place, so the host receives the value already
    // converted.
    if (fromUser)
        sendValueAsGesture();

    // Needed even when the value did not change: setValue then does nothing, yet the text must
    // switch between milliseconds and a note name.
    updateText();
    setDoubleClickToDefault();
}

juce::String PivrelSyncSlider::getTextFromValue (double value)
{
    if (syncMode)
        return noteValueText (currentNoteIndex());

    return PivrelSlider::getTextFromValue (value);
}

double PivrelSyncSlider::getValueFromText (const juce::String& text)
{
    if (! syncMode)
        return PivrelSlider::getValueFromText (text);

    const auto typed = comparable (text);

    for (int k = 0; k < numNoteValues; ++k)
        if (typed == comparable (noteValueText (k)))
            return highestSyncValue - k;

    // Text that matches no note keeps the current value, so the slider does not move.
    return getValue();
}

void PivrelSyncSlider::setNormalisedValue (float v)
{
    if (! syncMode)
    {
        PivrelSlider::setNormalisedValue (v);
        return;
    }

    // The processor's own rule, so that the note shown is the note played, also for a value
    // between two steps.
    const double target = highestSyncValue - noteValueIndexFor (v, 0, highestSyncValue);

    // Skipping an unchanged target avoids refreshing the text again.
    if (target == getValue())
        return;

    setValue (target, juce::dontSendNotification);
    updateText();
}

void PivrelSyncSlider::setDoubleClickToDefault()
{
    if (syncMode)
        setDoubleClickReturnValue (true, highestSyncValue - quarterNoteIndex, juce::ModifierKeys());
    else
        PivrelSlider::setDoubleClickToDefault();
}
