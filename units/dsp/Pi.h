#pragma once

/** π and 2π in single precision for the units, their DSP toolkit and the delay engine, which do
    not include JUCE; code that does uses juce::MathConstants, whose floats are the same. */
namespace dsp
{
    constexpr float pi = 3.1415927f;
    constexpr float twoPi = 2.0f * pi;   // 6.2831855f exactly

    static_assert (twoPi == 6.2831855f, "2 pi is the float nearest to it");
}
