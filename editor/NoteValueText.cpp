/*
 * Clamps an index into the processor's note table and joins that entry's base and modifier names.
 */
#include "editor/NoteValueText.h"

#include "processor/NoteValue.h"

juce::String noteValueText (int index)
{
    const auto& note = noteValues[juce::jlimit (0, numNoteValues - 1, index)];
    return juce::String (noteBaseNames[note.baseIndex]) + " " + noteModifierNames[note.modifierIndex];
}
