/*
 * Holds both layouts' placements as one constant table with a row per Child, so placementOf is an
 * array lookup by the enum's value. Each row pairs a child with its compact and its large
 * placement. Rows must stay in the enum's order: the static_assert checks only the count, and the
 * jassert checks each looked-up row in debug builds.
 */
#include "editor/EditorLayout.h"

namespace EditorLayout
{
namespace
{
    // One table row; child repeats the enum value so that a row out of order is caught at lookup.
    struct Row
    {
        Child child;
        Placement compact, large;
    };

    // at gives literal bounds; picture gives a position with zero size and pictureSized set, so
    // the editor takes the picture's logical size; notPlaced gives the default Placement, whose
    // placed is false.
    constexpr Placement at (int x, int y, int w, int h) { return { true, x, y, w, h, false }; }
    constexpr Placement picture (int x, int y)          { return { true, x, y, 0, 0, true }; }
    constexpr Placement notPlaced()                     { return {}; }

    // Short alias that keeps the knob rows on one line.
    constexpr int ks = knobSize;

    // In the compact layout the three rows share one place, since only one rack row shows there.
    // In the large layout the rows stack: rack views step by 240 and labels and sockets by 245, so
    // rowLabel1 sits at y 19 + 245 = 264. rowStepper is placed only in the compact layout and
    // makerLogo only in the large one.
    constexpr Row table[] =
    {
        //  child                         compact                         large
        { Child::backgroundDrawings, at (0, 0, 1024, 460),           at (0, 0, 1224, 720) },
        { Child::productLogo,        picture (848, 334),             picture (1019, 17) },
        { Child::makerLogo,          notPlaced(),                    picture (1067, 691) },
        { Child::sectionOverlay,     at (40, 250, 480, 200),         picture (989, 167) },
        { Child::versionLabel,       at (848, 378, 158, 14),         at (1019, 63, 158, 14) },
        { Child::rowLabel0,          picture (12, 19),               picture (12, 19) },
        { Child::rowLabel1,          picture (12, 19),               picture (12, 19 + 245) },
        { Child::rowLabel2,          picture (12, 19),               picture (12, 19 + 490) },
        { Child::rackView0,          at (42, 12, 1070, 259),         at (42, 12, 1070, 259) },
        { Child::rackView1,          at (42, 12, 1070, 259),         at (42, 12 + 240, 1070, 259) },
        { Child::rackView2,          at (42, 12, 1070, 259),         at (42, 12 + 480, 1070, 259) },
        { Child::sockets0,           picture (35, 19),               picture (35, 19) },
        { Child::sockets1,           picture (35, 19),               picture (35, 19 + 245) },
        { Child::sockets2,           picture (35, 19),               picture (35, 19 + 490) },
        { Child::rowStepper,         at (987, 49, 25, 142),          notPlaced() },
        { Child::presetNameButton,   at (581, 284, 238, 25),         at (977, 114, 239, 25) },
        { Child::presetBrowser,      at (210, 105, 370, 335),        at (610, 45, 370, 335) },
        { Child::presetLabel,        at (604, 261, 192, 24),         at (1000, 91, 192, 24) },
        { Child::presetPlate,        at (604, 284, 192, 25),         at (1000, 114, 192, 25) },
        { Child::delayTimeLabel,     at (70, 262, 104, 24),          at (1005, 172, 104, 24) },
        { Child::timeSlider,         at (70, 285, 182, 62),          at (1005, 195, 182, 62) },
        { Child::syncLabel,          at (179, 262, 70, 24),          at (1113, 172, 70, 24) },
        { Child::syncBox,            at (179, 285, 70, 25),          at (1113, 195, 70, 25) },
        { Child::feedbackLabel,      at (70, 349, 104, 24),          at (1005, 269, 104, 24) },
        { Child::feedbackSlider,     at (70, 372, 182, 62),          at (1005, 292, 182, 62) },
        { Child::feedbackModeLabel,  at (179, 349, 70, 24),          at (1113, 269, 70, 24) },
        { Child::feedbackModeBox,    at (179, 372, 70, 25),          at (1113, 292, 70, 25) },
        { Child::freezeLabel,        at (289, 262, 72, 24),          at (1005, 365, 72, 24) },
        { Child::freezeBox,          at (289, 285, 72, 25),          at (1005, 388, 72, 25) },
        { Child::freezeModeLabel,    at (396, 262, 72, 24),          at (1112, 365, 72, 24) },
        { Child::freezeModeBox,      at (396, 285, 72, 25),          at (1112, 388, 72, 25) },
        { Child::modulationLabel,    at (272, 324, 216, 24),         at (1005, 440, 182, 24) },
        { Child::modMixKnob,         at (287, 364, ks, ks),          at (1004, 480, ks, ks) },
        { Child::depthKnob,          at (359, 364, ks, ks),          at (1076, 480, ks, ks) },
        { Child::freqKnob,           at (431, 364, ks, ks),          at (1148, 480, ks, ks) },
        { Child::limiterLabel,       at (604, 334, 96, 24),          at (1002, 569, 96, 24) },
        { Child::masterLabel,        at (699, 334, 96, 24),          at (1097, 569, 96, 24) },
        { Child::thresholdKnob,      at (631, 364, ks, ks),          at (1029, 600, ks, ks) },
        { Child::masterMixKnob,      at (726, 364, ks, ks),          at (1124, 600, ks, ks) },
        { Child::zoomButton,         at (11, 11, 18, 18),            at (11, 11, 18, 18) },
        { Child::zoomMenu,           at (11, 33, 80, 120),           at (11, 33, 80, 120) },
    };

    // Catches an enum member added without a row, though not two rows swapped.
    static_assert (std::size (table) == (size_t) Child::numChildren, "every child has one row");
}

// The cast of child is the row index; numChildren itself must never be passed, as it lies one past
// the table.
Placement placementOf (Child child, bool compact) noexcept
{
    const auto& row = table[(size_t) child];
    jassert (row.child == child);
    return compact ? row.compact : row.large;
}
}
