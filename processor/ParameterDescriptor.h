#pragma once

/** Describes one delay-section host parameter: how its normalised value maps to what the user sees.

    Choice parameters (kind 2) hold whole numbers in minimum, maximum and defaultValue; they are kept
    as floats here because every such value (0 and 1) is exact in both types.
*/
struct ParameterDescriptor
{
    int index;               ///< host parameter index
    int kind;                ///< 0 continuous, 2 choice
    float minimum;           ///< displayed value at normalised 0
    float maximum;           ///< displayed value at normalised 1
    float defaultValue;      ///< default displayed value
    const char* name;
    const char* unitLabel;   ///< unit of the displayed value, or ""
    const char* extraLabel;  ///< "" in every row
    const char* const* choiceLabels; ///< the names of choices 0 and 1, or nullptr

    float toDisplay (float normalised) const noexcept       { return minimum + normalised * (maximum - minimum); }
    float normalisedDefault() const noexcept                { return (defaultValue - minimum) / (maximum - minimum); }
};

/** The host indices of the delay-section parameters. */
namespace DelayParameter
{
    enum : int
    {
        time = 0,
        sync,
        feedback,
        freeze,
        freezeMode,
        modulationMix,
        modulationFreq,
        modulationDepth,
        limiterThreshold,
        mix,
        feedbackMode = 94
    };
}

/** The eleven delay-section descriptors: rows 0..9 for host parameters 0..9, row 10 for
    parameter 94 "Feedback Mode". */
constexpr int numDelayParameterRows = 11;
extern const ParameterDescriptor delayParameters[numDelayParameterRows];
