/*
 * Turns the layout's synced parameter's value text into a note name while the panel's own sync
 * switch reads 0.5 or more, and otherwise uses the base panel's text; the tempo is only stored.
 */
#include "editor/panels/PivrelSyncableView.h"

#include "editor/NoteValueText.h"
#include "processor/NoteValue.h"

PivrelSyncableView::PivrelSyncableView (const Layout* panelLayout)
    : PivrelInsertView (panelLayout)
{
}

void PivrelSyncableView::setTempo (double beatsPerMinute)
{
    tempo = beatsPerMinute;
}

bool PivrelSyncableView::isParameterSynced (int index)
{
    // The index >= 0 test matters because syncedParameter defaults to -1, and the switch is read
    // only once the index matches.
    return layout != nullptr && index >= 0 && index == layout->syncedParameter
        && getControlValue (layout->syncSwitch) >= 0.5f;
}

juce::String PivrelSyncableView::getParameterText (int index, float value)
{
    if (! isParameterSynced (index))
        return PivrelInsertView::getParameterText (index, value);

    return getSyncedText (value);
}

juce::String PivrelSyncableView::getSyncedText (float value)
{
    if (displayUnit == nullptr)
        return {};

    // The same range and index the processor derives when it hands the unit its note length.
    const int lo = lowestNoteIndexForRate (displayUnit->getSyncMinRate());
    const int hi = highestNoteIndexForRate (displayUnit->getSyncMaxRate());
    return noteValueText (noteValueIndexFor (value, lo, hi > lo ? hi : lo));
}
