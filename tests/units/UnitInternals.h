#pragma once

// The one place where unit tests reach private members of a unit, for checks that no public
// operation can express (forgetting a kept derived value, so that a unit recomputes it). Production
// headers declare no test as a friend: the members are named here through explicit template
// instantiation, where the language does not check access, and nowhere else.

#include "units/FXUDelay.h"
#include "units/FXUFlanger.h"
#include "units/FXUPhaser.h"

namespace unitinternals
{
/** Instantiated once per exposed member: defines pointerTo (Tag), found by argument-dependent
    lookup on the tag, which returns the member pointer. */
template <typename Tag, typename Tag::Pointer member>
struct Expose
{
    friend typename Tag::Pointer pointerTo (Tag) { return member; }
};

#define PIVREL_EXPOSE_UNIT_MEMBER(TagName, Type, UnitClass, memberName)                         \
    struct TagName                                                                               \
    {                                                                                            \
        using Pointer = Type UnitClass::*;                                                       \
        friend Pointer pointerTo (TagName);                                                      \
    };                                                                                           \
    template struct Expose<TagName, &UnitClass::memberName>;

PIVREL_EXPOSE_UNIT_MEMBER (DelayFreeTimeKey,       float, FXUDelay,   freeTimeKey)
PIVREL_EXPOSE_UNIT_MEMBER (DelayLowPassKey,        float, FXUDelay,   lowPassKey)
PIVREL_EXPOSE_UNIT_MEMBER (DelayHighPassKey,       float, FXUDelay,   highPassKey)
PIVREL_EXPOSE_UNIT_MEMBER (FlangerToneKey,         float, FXUFlanger, toneKey)
PIVREL_EXPOSE_UNIT_MEMBER (PhaserOutputLowPassKey, float, FXUPhaser,  outputLowPassKey)

#undef PIVREL_EXPOSE_UNIT_MEMBER

/** The member of the unit that the tag names. */
template <typename Tag, typename Unit>
auto& member (Unit& unit, Tag tag)      { return unit.*pointerTo (tag); }
} // namespace unitinternals
