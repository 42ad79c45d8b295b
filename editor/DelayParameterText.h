#pragma once

#include "processor/ParameterDescriptor.h"

#include <string>

/** The text the value overlay shows for a delay-section value, in UTF-8.

    `value` is in the parameter's own units (min + normalised * (max - min)), not normalised.
    A choice parameter shows the name of the choice nearest the value, the index clamped into
    its names (or the index itself when the record has no names). A continuous one by its unit:

    | unit     | text                                                        |
    |----------|-------------------------------------------------------------|
    | "ms"     | whole milliseconds, halves away from zero: "500 ms"         |
    | "%"      | whole percent, halves away from zero, no blank: "50%"       |
    | other    | two decimals below 10 in size, one below 100, else whole;   |
    |          | then a blank and the unit: "0.50 Hz", "-10.0 dB", "3.00 "   |

    The decimals are chosen from the value before rounding, so 9.999 Hz shows "10.00 Hz".
    The decimal mark is always a point, whatever the process locale.
*/
std::string formatParameterValue (const ParameterDescriptor& record, float value);
