/*
 * Defines the placement tables that PivrelInsertView panels are built with. Each Layout is
 * aggregate-initialised in member order: controls, titles, then synced parameter and sync switch.
 * Each Placement fills kind, x, y, label height, switch texts and knob steps in that order. Fields
 * left out keep the header defaults (-1, 20, null texts, 0). Row position is the unit parameter
 * index, so rows must follow the unit's parameter order exactly.
 */
#include "editor/panels/UnitPanelLayouts.h"

namespace UnitPanelLayouts
{
    namespace
    {
        using Layout = PivrelInsertView::Layout;
        // Plain int copies of the ControlKind values, since Placement::kind is an int and
        // unqualified names keep the rows short.
        constexpr int smallKnob = PivrelInsertView::smallKnob;
        constexpr int bigKnob = PivrelInsertView::bigKnob;
        constexpr int switch2 = PivrelInsertView::switch2;
        constexpr int switch3 = PivrelInsertView::switch3;
    }

    // Each table lists the unit's parameters in order: { kind, centre x, centre y, label height,
    // switch texts for states 0, 1, 2 (none: "OFF" / "ON"), knob steps }.

    const Layout panner {
        { { smallKnob, 164, 129 },                                   // Width
          { bigKnob,    57, 118 },                                   // Rate
          { switch2,   164,  77, 20, { "SINE", "SQUARE", "" } },     // Waveform
          { switch2,   164,  31, 20, { "OFF", "ON", "" } },          // Sync
          { smallKnob,  57,  31 } },                                 // Pan
        { { 3, "Sync" }, { 2, "WAVEFORM" } },
        1, 3 };

    // Time (row 0) is the synced parameter and Sync (row 4) its switch: at 0.5 or above, Time's
    // text becomes a note value. Sync leaves its texts null, so it reads OFF and ON. The panner
    // works alike with Rate (1) and Sync (3).
    const Layout delay {
        { { smallKnob,  45, 132 },                                   // Time
          { smallKnob, 112, 132 },                                   // Feedback
          { smallKnob, 112,  60 },                                   // HP
          { smallKnob,  45,  60 },                                   // LP
          { switch2,   164,  25 },                                   // Sync
          { smallKnob, 179, 132 } },                                 // Mix
        { { 4, "Sync" } },
        0, 4 };

    // No titles and no sync fields: syncedParameter stays -1, so no parameter of this panel is
    // ever shown as a note.
    const Layout chorus {
        { { bigKnob,    57, 116 },                                   // Speed
          { bigKnob,   169, 116 },                                   // Amount
          { smallKnob,  77,  28 },                                   // Stereo
          { smallKnob, 149,  28 } } };                               // Mix

    const Layout flanger {
        { { bigKnob,    57, 116 },                                   // Speed
          { bigKnob,   169, 116 },                                   // Amount
          { smallKnob,  46,  28 },                                   // Feedback
          { smallKnob, 114,  28 },                                   // Tone
          { smallKnob, 181,  28 } } };                               // Mix

    const Layout reverb {
        { { bigKnob,    57, 116 },                                   // Width
          { smallKnob,  77,  28 },                                   // Damping
          { bigKnob,   169, 116 },                                   // Size
          { smallKnob, 149,  28 } } };                               // Mix

    const Layout vibrato {
        { { bigKnob,   169, 116 },                                   // Amount
          { bigKnob,    57, 116 },                                   // Frequency
          { smallKnob,  77,  28 },                                   // Duty
          { smallKnob, 149,  28 } } };                               // Phase

    // Frequency (1) becomes a note value when the Sync switch (4) stands at 0.5 or above, and the
    // title Sync is added to that switch's labels.
    const Layout tremolo {
        { { smallKnob, 175, 124 },                                   // Depth
          { bigKnob,    51, 124 },                                   // Frequency
          { smallKnob,  51,  31 },                                   // Duty
          { smallKnob, 115,  76 },                                   // Phase
          { switch2,   164,  31 } },                                 // Sync
        { { 4, "Sync" } },
        1, 4 };

    const Layout compressor {
        { { bigKnob,    73, 116 },                                   // Sustain
          { smallKnob, 163, 126 },                                   // Output
          { switch2,   112,  38, 20, { "SLOW", "FAST", "" } } } };   // Type

    const Layout booster {
        { { bigKnob,   112, 116 },                                   // Boost
          { smallKnob,  62,  28 },                                   // Bass
          { smallKnob, 162,  28 } } };                               // Treble

    const Layout distortion {
        { { bigKnob,   112, 116 },                                   // Drive
          { smallKnob,  62,  28 },                                   // Tone
          { smallKnob, 162,  28 } } };                               // Output

    // A label height of 40 gives the four threshold knobs room for a two-line name; Release keeps
    // the default 20.
    const Layout multibandGate {
        { { smallKnob,  45,  28, 40 },                               // Thrs Bass
          { smallKnob, 179,  28, 40 },                               // Thrs Low Mid
          { smallKnob,  45, 120, 40 },                               // Thrs High Mid
          { smallKnob, 179, 120, 40 },                               // Thrs Treble
          { smallKnob, 112,  80 } } };                               // Release

    const Layout pitchShift {
        { { bigKnob,   112, 121 },                                   // Pitch
          { smallKnob, 173,  45 },                                   // Gain
          { smallKnob,  51,  45 } } };                               // Range

    // Rows follow parameter order, not screen order: Gloss (right) comes before Quality (left),
    // both with 40 for two-line names.
    const Layout tapeSaturation {
        { { smallKnob,  45, 120 },                                   // Input
          { smallKnob, 179, 120 },                                   // Output
          { smallKnob, 179,  28, 40 },                               // Gloss
          { smallKnob,  45,  28, 40 },                               // Quality
          { smallKnob, 112,  80 } } };                               // Mix

    // The switch3 names states 0, 1 and 2. The Orders row must spell out the default label height
    // and empty texts to reach knobSteps, which snaps that knob to four positions.
    const Layout filter {
        { { bigKnob,    57, 116 },                                   // Frequency
          { bigKnob,   169, 116 },                                   // Resonance
          { switch3,    67,  28, 20, { "HPF", "BPF", "LPF" } },      // Type
          { smallKnob, 169,  28, 20, {}, 4 } },                      // Orders: four slopes
        { { 2, "Type" } } };

    // A title's entry is a row index: Diffusion's title goes to row 3, while Side (row 2) has only
    // its two texts.
    const Layout stereoWidth {
        { { bigKnob,    53,  39 },                                   // Width
          { smallKnob, 154,  53 },                                   // Offset
          { switch2,   154,  12, 20, { "RIGHT", "LEFT", "" } },      // Side
          { switch2,   112, 149 } },                                 // Diffusion
        { { 3, "Diffusion" } } };

    // A single big knob on x 112, the middle of the 225-pixel width, the same column as the
    // booster, distortion and pitch-shift knobs.
    const Layout bitCrush {
        { { bigKnob,   112,  76 } } };                               // Bits
}
