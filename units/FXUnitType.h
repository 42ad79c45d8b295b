#pragma once

/** Unit type numbers. The same numbers are stored in the state block, written into the processor's
    slot requests and used (plus one) as the unit selector's item ids, so their order never changes. */
namespace FXUnitType
{
    enum : int
    {
        empty = 0,
        panner,
        delay,
        chorus,
        flanger,
        phaser,
        reverb,
        vibrato,
        tremolo,
        equalizer,
        compressor,
        booster,
        distortion,
        multibandGate,
        pitchShift,
        tapeSaturation,
        filter,
        stereoWidth,
        bitCrush,

        numTypes
    };

    inline bool isValid (int type) noexcept    { return type >= 0 && type < numTypes; }
}
