#pragma once

#include <juce_core/juce_core.h>

class FXUnit;

/** The texts the value overlay shows for the parameters of a unit panel.

    Every text here is built with locale-independent number formatting: a host that switched the
    process to a decimal-comma locale still sees "0.50 Hz". Pure functions of their arguments and
    the display unit's answers; message thread only (the unit is a panel's display unit).
*/

/** The text of a unit parameter's normalised value (0..1). unitType is the FXUnitType, unit the
    panel's display unit, index the unit parameter index; index 6 (the slot's on/off switch) and
    a null unit give the empty text. */
juce::String getParameterValueText (int unitType, FXUnit* unit, int index, float value);

/** x with `decimals` decimals, a blank and the label (an empty label leaves the blank). With no
    decimals x is rounded to the nearest integer, halves to the even neighbour. */
juce::String formatValueText (const juce::String& unitLabel, float value, int decimals);

/** Below 1000: "<hz> Hz" with `decimals` decimals; from 1000 up: kilohertz with two more
    decimals. The test comes before the rounding, so 999.6 with no decimals reads "1000 Hz". */
juce::String formatFrequencyText (float hz, int decimals);

/** "-inf" at or below -100, else the level with one decimal and " dB". */
juce::String formatDecibelText (float dB);

/** The plain number text: halves-to-even integer for no decimals, fixed notation otherwise. */
juce::String formatNumberText (double value, int decimals);
