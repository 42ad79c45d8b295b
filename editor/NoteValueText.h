#pragma once

#include <juce_core/juce_core.h>

/** The text of a note value by its index in the processor's note table (0 the longest note,
    clamped into the table): the note name, one blank, the modifier ("4th " for the quarter note,
    "8th ." for the dotted eighth, "1 bar ." for the longest). Any thread. */
juce::String noteValueText (int index);
