#include "editor/PivrelSyncSlider.h"

#include "processor/NoteValue.h"

#include <cmath>

namespace
{
    constexpr double maximumMilliseconds = 4000.0;
    constexpr double freeSkew = 0.4;

    /** The note index of one beat, the straight quarter note. */
    constexpr int quarterNoteIndex = 7;

    /** Rounds to the nearest whole number, halves to even. */
    int roundHalfEven (double v)
    {
        return (int) std::nearbyint (v);
    }

    /** A note text reduced to what typing it must match: lower case, no blanks. */
    juce::String comparable (const juce::String& text)
    {
        return text.removeCharacters (" \t\r\n").toLowerCase();
    }
}

PivrelSyncSlider::PivrelSyncSlider()
{
    setSkewFactor (freeSkew, false);
}

PivrelSyncSlider::~PivrelSyncSlider() = default;

juce::String PivrelSyncSlider::noteText (int k)
{
    const auto& note = noteValues[juce::jlimit (0, numNoteValues - 1, k)];
    return juce::String (noteBaseNames[note.baseIndex]) + " " + noteModifierNames[note.modifierIndex];
}

int PivrelSyncSlider::nearestSyncValue (double milliseconds, double bpm)
{
    // No finite rate: the shortest note.
    if (! (milliseconds > 0.0))
        return 0;

    const double rate = 1.0 / (milliseconds / 1000.0);
    int best = 0;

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
    return juce::jlimit (0, numNoteValues - 1, highestSyncValue - roundHalfEven (getValue()));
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
    const double x = getValue();

    if (sync)
    {
        int value = 0;

        if (fromUser)
            value = nearestSyncValue (x, tempoBpm);
        else if (parameter != nullptr)
            value = highestSyncValue - noteValueIndexFor (parameter->getValue(), 0, highestSyncValue);
        else
            value = highestSyncValue - roundHalfEven (x);   // a placeholder; the owner sets the value next

        setSyncRange();
        setValue (value, juce::dontSendNotification);
    }
    else
    {
        double milliseconds = 0.0;

        if (fromUser || parameter == nullptr)
            milliseconds = 1000.0 * noteSecondsAt (highestSyncValue - roundHalfEven (x), tempoBpm);
        else
            milliseconds = (double) asProcessorReadsIt (parameter->getValue()) * maximumMilliseconds;

        setFreeRange();
        setValue (milliseconds, juce::dontSendNotification);
    }

    if (fromUser)
        sendValueAsGesture();

    updateText();
    setDoubleClickToDefault();
}

juce::String PivrelSyncSlider::getTextFromValue (double value)
{
    if (syncMode)
        return noteText (currentNoteIndex());

    return PivrelSlider::getTextFromValue (value);
}

double PivrelSyncSlider::getValueFromText (const juce::String& text)
{
    if (! syncMode)
        return PivrelSlider::getValueFromText (text);

    const auto typed = comparable (text);

    for (int k = 0; k < numNoteValues; ++k)
        if (typed == comparable (noteText (k)))
            return highestSyncValue - k;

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
