#pragma once

#include <cstddef>

/** What a unit tells about one of its parameters: everything a panel or host needs to name it,
    start it and show its value, with no processing state involved.

    Each unit keeps one `constexpr` array of these in its own source file; its `FXUnit` metadata
    operations answer from it, and its processing uses the same display conversions wherever a
    shown quantity is also what it computes with (a corner in hertz, a time in milliseconds), so
    that every range is written once.
*/
struct UnitParameterInfo
{
    /** Maps a normalised value 0..1 to the value the user sees. */
    using Conversion = float (*) (float normalized);

    const char* name;       ///< the parameter's display name
    const char* label;      ///< the unit of the shown value: "Hz", "%", "dB", "ms", "deg", "dB/oct" or ""
    float defaultValue;     ///< normalised
    Conversion toDisplay;   ///< normalised value to the value shown, in the label's unit
    int kind = 0;           ///< 2 for a unit's Type selector, 0 for every other parameter
};

/** The display conversions many units share. */
namespace UnitDisplay
{
    /** The normalised value itself (a bare number, or a parameter shown as 0..1). */
    constexpr float asNormalized (float x) noexcept     { return x; }

    /** 0..100 %. */
    constexpr float asPercent (float x) noexcept        { return 100.0f * x; }

    /** A switch: 0 below one half, 1 from one half on. */
    constexpr float asSwitch (float x) noexcept         { return x < 0.5f ? 0.0f : 1.0f; }
}

/** A unit's parameter rows plus what it answers for an index outside them (indices at or beyond
    the count, and negative ones): the empty name, a default of 0, kind 0, and the unit's own
    fallback label and display conversion.

    Tables are `constexpr` objects with static storage; an `FXUnit` keeps a pointer to its table for
    its whole life. Every member may be called from any thread.
*/
class UnitParameterTable
{
public:
    /** A table without parameters (the empty unit). */
    constexpr UnitParameterTable() noexcept = default;

    template <std::size_t count>
    constexpr UnitParameterTable (const UnitParameterInfo (&parameterRows)[count],
                                  const char* labelBeyondRows = "",
                                  UnitParameterInfo::Conversion displayBeyondRows = UnitDisplay::asNormalized) noexcept
        : rows (parameterRows), numRows ((int) count), labelBeyond (labelBeyondRows), displayBeyond (displayBeyondRows)
    {
    }

    constexpr int size() const noexcept                         { return numRows; }
    constexpr bool contains (int index) const noexcept          { return index >= 0 && index < numRows; }

    /** The row of a parameter; the index must lie below the count. */
    constexpr const UnitParameterInfo& operator[] (int index) const noexcept  { return rows[index]; }

    constexpr const char* nameOf (int index) const noexcept     { return contains (index) ? rows[index].name : ""; }
    constexpr const char* labelOf (int index) const noexcept    { return contains (index) ? rows[index].label : labelBeyond; }
    constexpr float defaultOf (int index) const noexcept        { return contains (index) ? rows[index].defaultValue : 0.0f; }
    constexpr int kindOf (int index) const noexcept             { return contains (index) ? rows[index].kind : 0; }

    float toDisplay (int index, float normalized) const noexcept
    {
        return contains (index) ? rows[index].toDisplay (normalized) : displayBeyond (normalized);
    }

private:
    const UnitParameterInfo* rows = nullptr;
    int numRows = 0;
    const char* labelBeyond = "";
    UnitParameterInfo::Conversion displayBeyond = UnitDisplay::asNormalized;
};

/** The table of a unit without parameters. */
inline constexpr UnitParameterTable noUnitParameters {};
