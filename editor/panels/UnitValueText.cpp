#include "editor/panels/UnitValueText.h"

#include "editor/NumberText.h"
#include "processor/FXUnit.h"
#include "units/FXUnitType.h"

#include <cmath>

juce::String formatNumberText (double x, int decimals)
{
    return NumberText::fixed (x, decimals);
}

juce::String formatValueText (const juce::String& unitLabel, float value, int decimals)
{
    return formatNumberText ((double) value, decimals) + " " + unitLabel;
}

juce::String formatFrequencyText (float hz, int decimals)
{
    if (hz < 1000.0f)
        return formatNumberText ((double) hz, decimals) + " Hz";

    return formatNumberText ((double) hz * 0.001, decimals + 2) + " kHz";
}

juce::String formatDecibelText (float dB)
{
    if (dB <= -100.0f)
        return "-inf";

    return NumberText::fixed ((double) dB, 1) + " dB";
}

namespace
{
    juce::String panText (float v)
    {
        if (v < 0.5f)
            return "R: " + formatNumberText ((double) ((0.5f - v) * 200.0f), 0);

        if (v > 0.5f)
            return "L: " + formatNumberText ((double) ((v - 0.5f) * 200.0f), 0);

        return "C";
    }

    juce::String filterTypeText (float v)
    {
        if (v < 0.33f)
            return "Lowpass";

        if (v > 0.66f)
            return "Highpass";

        return "Bandpass";
    }

    juce::String widthText (const juce::String& label, float c)
    {
        const double n = NumberText::roundHalfToEven ((double) c);

        if (n == 0.0)
            return "Mono";

        if (n == 100.0)
            return "Stereo";

        return formatNumberText ((double) c, 0) + " " + label;
    }

    /** How a cell of the per-type table formats: V d, F d, D, or a special text. */
    enum class Format { value, frequency, decibel, empty, pan, percent, threshold, release, filterType, width, general };

    struct Cell
    {
        Format format;
        int decimals;
    };

    constexpr Cell V0 { Format::value, 0 }, V1 { Format::value, 1 }, V2 { Format::value, 2 },
                   F0 { Format::frequency, 0 }, F2 { Format::frequency, 2 }, D { Format::decibel, 0 },
                   E { Format::empty, 0 }, PAN { Format::pan, 0 }, PCT { Format::percent, 0 },
                   THR { Format::threshold, 0 }, REL { Format::release, 0 }, TYP { Format::filterType, 0 },
                   WID { Format::width, 0 }, GEN { Format::general, 0 };

    /** Rows by FXUnitType, columns by unit parameter index 0..5. */
    constexpr Cell cells[FXUnitType::numTypes][6] =
    {
        { GEN, GEN, GEN, GEN, GEN, GEN },   // empty
        { V0,  V2,  E,   E,   PAN, V0 },    // auto-panner: Width, Rate, Waveform, Sync, Pan
        { V0,  V0,  F0,  F0,  E,   V0 },    // delay: Time, Feedback, HP, LP, Sync, Mix
        { V2,  V0,  V0,  V0,  V0,  V0 },    // chorus: Speed, Amount, Stereo, Mix
        { F2,  V0,  V0,  F0,  V0,  V0 },    // flanger: Speed, Amount, Feedback, Tone, Mix
        { F2,  V0,  F0,  V0,  V0,  V0 },    // phaser: Freq, Depth, Center, Feedback, Mix, Stages
        { V0,  V0,  V0,  V0,  V0,  V0 },    // reverb: Width, Damping, Size, Mix
        { V0,  F2,  V0,  V0,  V0,  V0 },    // vibrato: Amount, Frequency, Duty, Phase
        { V0,  V2,  V0,  V0,  E,   V0 },    // tremolo: Depth, Frequency, Duty, Phase, Sync
        { F0,  F0,  V1,  F0,  F0,  V1 },    // equalizer: Lo Cut, Lo Shelf, Lo Gain, Hi Cut, Hi Shelf, Hi Gain
        { V0,  D,   E,   V0,  V0,  V0 },    // compressor: Sustain, Output, Type
        { PCT, PCT, PCT, PCT, PCT, PCT },   // booster
        { V0,  F0,  D,   V0,  V0,  V0 },    // distortion: Drive, Tone, Output
        { THR, THR, THR, THR, REL, THR },   // multiband gate: four thresholds, Release
        { V0,  D,   V0,  V0,  V0,  V0 },    // pitch shifter: Pitch, Gain, Range
        { V1,  V1,  V0,  V0,  V0,  V0 },    // tape saturation: Input, Output, Gloss, Quality, Mix
        { V0,  V0,  TYP, V0,  V0,  V0 },    // filter: Frequency, Resonance, Type, Orders
        { WID, V0,  V0,  V0,  V0,  V0 },    // stereo width: Width, Offset, Side, Diffusion
        { V2,  V2,  V2,  V2,  V2,  V2 },    // bit crusher: Bits
    };
}

juce::String getParameterValueText (int unitType, FXUnit* unit, int index, float value)
{
    if (unit == nullptr || index < 0 || index >= 6)
        return {};

    const float c = unit->convertFromNormalized (index, value);
    const char* rawLabel = unit->getParameterUnit (index);
    const juce::String label (rawLabel != nullptr ? rawLabel : "");

    const Cell cell = FXUnitType::isValid (unitType) ? cells[unitType][index] : GEN;

    switch (cell.format)
    {
        case Format::value:       return formatValueText (label, c, cell.decimals);
        case Format::frequency:   return formatFrequencyText (c, cell.decimals);
        case Format::decibel:     return formatDecibelText (c);
        case Format::empty:       return {};
        case Format::pan:         return panText (value);
        case Format::percent:     return formatNumberText ((double) (value * 100.0f), 0) + " %";
        case Format::threshold:   return NumberText::fixed ((double) c, 1) + " dB";
        case Format::release:     return formatNumberText ((double) c, 0) + " %";
        case Format::filterType:  return filterTypeText (value);
        case Format::width:       return widthText (label, c);
        case Format::general:     return NumberText::general ((double) c) + " " + label;
    }

    return {};
}
