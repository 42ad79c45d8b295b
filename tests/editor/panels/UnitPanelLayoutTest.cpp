// Every unit type's panel, built through the same type -> class table the slot views use and laid
// out at the slot's 225 x 181, checked against the placement table of the panel layouts: control
// count, kind, bounds, label texts and label bounds; plus the switches' orientation and the grid
// of the generic panel.

#include "editor/HorizontalSwitch3.h"
#include "editor/OnOffKnob.h"
#include "editor/panels/FXUGenericView.h"
#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelFactory.h"
#include "editor/panels/UnitValueText.h"
#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
    // Kinds are listed in the order the panel's own numbering uses: getControlKind is compared
    // with the enum cast to int, so smallKnob is 0, bigKnob 1, switch2 2 and switch3 3, and
    // reordering them breaks that check.
    enum Kind { smallKnob, bigKnob, switch2, switch3 };

    struct PlacementRow
    {
        // Compared with className() of the built panel, so it must be the bare class name as that
        // helper returns it.
        const char* panelClass;
        // Both the control's index in the panel and the unit parameter index it drives.
        int index;
        // Checked against the unit's parameter name for knobs, except on the equalizer, which
        // borrows the generic rows.
        const char* parameter;
        Kind kind;
        // The centre of the control in panel coordinates; expectedBounds derives every rectangle
        // from this point.
        int x, y;
        // Height of a knob's label: 40 where the name needs two lines, such as "THRS LOW MID";
        // switches ignore it.
        int labelHeight;
    };

    // The placement table, as the layouts give it.
    const PlacementRow placementTable[] = {
        { "FXUPannerView",         0, "Width",         smallKnob, 164, 129, 20 },
        { "FXUPannerView",         1, "Rate",          bigKnob,    57, 118, 20 },
        { "FXUPannerView",         2, "Waveform",      switch2,   164,  77, 20 },
        { "FXUPannerView",         3, "Sync",          switch2,   164,  31, 20 },
        { "FXUPannerView",         4, "Pan",           smallKnob,  57,  31, 20 },
        { "FXUDelayView",          0, "Time",          smallKnob,  45, 132, 20 },
        { "FXUDelayView",          1, "Feedback",      smallKnob, 112, 132, 20 },
        { "FXUDelayView",          2, "HP",            smallKnob, 112,  60, 20 },
        { "FXUDelayView",          3, "LP",            smallKnob,  45,  60, 20 },
        { "FXUDelayView",          4, "Sync",          switch2,   164,  25, 20 },
        { "FXUDelayView",          5, "Mix",           smallKnob, 179, 132, 20 },
        { "FXUChorusView",         0, "Speed",         bigKnob,    57, 116, 20 },
        { "FXUChorusView",         1, "Amount",        bigKnob,   169, 116, 20 },
        { "FXUChorusView",         2, "Stereo",        smallKnob,  77,  28, 20 },
        { "FXUChorusView",         3, "Mix",           smallKnob, 149,  28, 20 },
        { "FXUFlangerView",        0, "Speed",         bigKnob,    57, 116, 20 },
        { "FXUFlangerView",        1, "Amount",        bigKnob,   169, 116, 20 },
        { "FXUFlangerView",        2, "Feedback",      smallKnob,  46,  28, 20 },
        { "FXUFlangerView",        3, "Tone",          smallKnob, 114,  28, 20 },
        { "FXUFlangerView",        4, "Mix",           smallKnob, 181,  28, 20 },
        { "FXUReverbView",         0, "Width",         bigKnob,    57, 116, 20 },
        { "FXUReverbView",         1, "Damping",       smallKnob,  77,  28, 20 },
        { "FXUReverbView",         2, "Size",          bigKnob,   169, 116, 20 },
        { "FXUReverbView",         3, "Mix",           smallKnob, 149,  28, 20 },
        { "FXUVibratoView",        0, "Amount",        bigKnob,   169, 116, 20 },
        { "FXUVibratoView",        1, "Frequency",     bigKnob,    57, 116, 20 },
        { "FXUVibratoView",        2, "Duty",          smallKnob,  77,  28, 20 },
        { "FXUVibratoView",        3, "Phase",         smallKnob, 149,  28, 20 },
        { "FXUTremoloView",        0, "Depth",         smallKnob, 175, 124, 20 },
        { "FXUTremoloView",        1, "Frequency",     bigKnob,    51, 124, 20 },
        { "FXUTremoloView",        2, "Duty",          smallKnob,  51,  31, 20 },
        { "FXUTremoloView",        3, "Phase",         smallKnob, 115,  76, 20 },
        { "FXUTremoloView",        4, "Sync",          switch2,   164,  31, 20 },
        { "FXUCompressorView",     0, "Sustain",       bigKnob,    73, 116, 20 },
        { "FXUCompressorView",     1, "Output",        smallKnob, 163, 126, 20 },
        { "FXUCompressorView",     2, "Type",          switch2,   112,  38, 20 },
        { "FXUBoosterView",        0, "Boost",         bigKnob,   112, 116, 20 },
        { "FXUBoosterView",        1, "Bass",          smallKnob,  62,  28, 20 },
        { "FXUBoosterView",        2, "Treble",        smallKnob, 162,  28, 20 },
        { "FXUDistortionView",     0, "Drive",         bigKnob,   112, 116, 20 },
        { "FXUDistortionView",     1, "Tone",          smallKnob,  62,  28, 20 },
        { "FXUDistortionView",     2, "Output",        smallKnob, 162,  28, 20 },
        { "FXUMBGateView",         0, "Thrs Bass",     smallKnob,  45,  28, 40 },
        { "FXUMBGateView",         1, "Thrs Low Mid",  smallKnob, 179,  28, 40 },
        { "FXUMBGateView",         2, "Thrs High Mid", smallKnob,  45, 120, 40 },
        { "FXUMBGateView",         3, "Thrs Treble",   smallKnob, 179, 120, 40 },
        { "FXUMBGateView",         4, "Release",       smallKnob, 112,  80, 20 },
        { "FXUPitchShiftView",     0, "Pitch",         bigKnob,   112, 121, 20 },
        { "FXUPitchShiftView",     1, "Gain",          smallKnob, 173,  45, 20 },
        { "FXUPitchShiftView",     2, "Range",         smallKnob,  51,  45, 20 },
        { "FXUTapeSaturationView", 0, "Input",         smallKnob,  45, 120, 20 },
        { "FXUTapeSaturationView", 1, "Output",        smallKnob, 179, 120, 20 },
        { "FXUTapeSaturationView", 2, "Gloss",         smallKnob, 179,  28, 40 },
        { "FXUTapeSaturationView", 3, "Quality",       smallKnob,  45,  28, 40 },
        { "FXUTapeSaturationView", 4, "Mix",           smallKnob, 112,  80, 20 },
        { "FXUFilterView",         0, "Frequency",     bigKnob,    57, 116, 20 },
        { "FXUFilterView",         1, "Resonance",     bigKnob,   169, 116, 20 },
        { "FXUFilterView",         2, "Type",          switch3,    67,  28, 20 },
        { "FXUFilterView",         3, "Orders",        smallKnob, 169,  28, 20 },
        { "FXUStereoWidthView",    0, "Width",         bigKnob,    53,  39, 20 },
        { "FXUStereoWidthView",    1, "Offset",        smallKnob, 154,  53, 20 },
        { "FXUStereoWidthView",    2, "Side",          switch2,   154,  12, 20 },
        { "FXUStereoWidthView",    3, "Diffusion",     switch2,   112, 149, 20 },
        { "FXUBitCrushView",       0, "Bits",          bigKnob,   112,  76, 20 },
        // The generic panel's grid on 225 x 181: six knobs in two rows of three.
        { "FXUGenericView",        0, "Freq",          smallKnob,  45,  43, 20 },
        { "FXUGenericView",        1, "Depth",         smallKnob, 112,  43, 20 },
        { "FXUGenericView",        2, "Center",        smallKnob, 179,  43, 20 },
        { "FXUGenericView",        3, "Feedback",      smallKnob,  45, 117, 20 },
        { "FXUGenericView",        4, "Mix",           smallKnob, 112, 117, 20 },
        { "FXUGenericView",        5, "Stages",        smallKnob, 179, 117, 20 },
    };

    /** A switch's texts as they read from left to right (a three-position switch: left, under,
        right), then its title; "" for none. */
    struct SwitchRow
    {
        // Looked up together with index by findSwitch, so each pair must be unique.
        const char* panelClass;
        int index;
        // Label texts in creation order; their count decides how many label rectangles are checked
        // against expectedBounds.
        std::vector<std::string> texts;
        // An empty string means the switch has no title label, so the panel must then have one
        // label fewer.
        const char* title;
    };

    // Every switch2 or switch3 row in the placement table needs an entry here, or the layout test
    // fails at the lookup.
    const SwitchRow switchTable[] = {
        { "FXUPannerView",      2, { "SQUARE", "SINE" },      "WAVEFORM" },
        { "FXUPannerView",      3, { "ON", "OFF" },           "SYNC" },
        { "FXUDelayView",       4, { "ON", "OFF" },           "SYNC" },
        { "FXUTremoloView",     4, { "ON", "OFF" },           "SYNC" },
        { "FXUCompressorView",  2, { "FAST", "SLOW" },        "" },
        { "FXUFilterView",      2, { "LPF", "BPF", "HPF" },   "TYPE" },
        { "FXUStereoWidthView", 2, { "LEFT", "RIGHT" },       "" },
        { "FXUStereoWidthView", 3, { "ON", "OFF" },           "DIFFUSION" },
    };

    // One entry per type number in type order; three type numbers map to the generic panel.
    const char* const classOfType[FXUnitType::numTypes] = {
        "FXUGenericView", "FXUPannerView", "FXUDelayView", "FXUChorusView", "FXUFlangerView", "FXUGenericView",
        "FXUReverbView", "FXUVibratoView", "FXUTremoloView", "FXUGenericView", "FXUCompressorView", "FXUBoosterView",
        "FXUDistortionView", "FXUMBGateView", "FXUPitchShiftView", "FXUTapeSaturationView", "FXUFilterView",
        "FXUStereoWidthView", "FXUBitCrushView"
    };

    // Turns the dynamic type's typeid name into a bare class name for comparison with the tables.
    std::string className (const FXUnitView& panel)
    {
        const std::string mangled = typeid (panel).name();
        // With the length-prefixed names GCC and Clang give a class at global scope,
        // "12FXUDelayView" loses its leading "12" here.
        auto start = mangled.find_first_not_of ("0123456789");
        return mangled.substr (start);
    }

    /** A panel as a slot view makes it: built for its type, then given the slot's panel size. */
    std::unique_ptr<PivrelInsertView> makePanel (int type)
    {
        // Built the same way the slot view builds it, so the test covers the factory's
        // type-to-class mapping.
        auto panel = createUnitPanel (type);
        panel->showUnitOfType (type);
        // Placed 34 pixels down at the slot's panel size; control and label bounds are relative to
        // the panel, so the offset does not enter the expected numbers.
        panel->setBounds (0, 34, 225, 181);
        // Comes back null if the factory's panel is not a PivrelInsertView; the tests assert on
        // that before use.
        return std::unique_ptr<PivrelInsertView> (dynamic_cast<PivrelInsertView*> (panel.release()));
    }

    Kind kindOf (EComponent* control)
    {
        // A knob's size tells the kinds apart: 65 is big, any other size is small.
        if (auto* knob = dynamic_cast<OnOffKnob*> (control))
            return knob->size == 65 ? bigKnob : smallKnob;

        // Any control that is neither a knob nor a three-position switch counts as a two-position
        // switch.
        return dynamic_cast<HorizontalSwitch3*> (control) != nullptr ? switch3 : switch2;
    }

    using R = juce::Rectangle<int>;

    /** The control's bounds and its labels' bounds (in creation order) for a placement row. */
    std::vector<R> expectedBounds (const PlacementRow& row)
    {
        // Held as doubles so half of an odd size stays exact until the int cast, which truncates
        // toward zero: a big knob's label at x 57 starts at (int) -4.5 = -4, not -5.
        const double cx = row.x, cy = row.y;

        switch (row.kind)
        {
            case smallKnob:
            case bigKnob:
            {
                // Example, small knob at (77, 28): body (56, 7, 42, 42), label (37, 49, 79, 20),
                // which sits right under the body.
                const int s = row.kind == bigKnob ? 65 : 42, w = row.kind == bigKnob ? 123 : 79;
                return { R ((int) (cx - s / 2.0), (int) (cy - s / 2.0), s, s),
                         R ((int) (cx - w / 2.0), (int) (cy + s / 2.0), w, row.labelHeight) };
            }
            case switch2:
            {
                // The body is 38 x 20, centred on the point; side texts are 72 wide with a 4 pixel
                // gap (x - 76 + 72 = x - 4, and x + 38 + 4 = x + 42), and the 190 wide title sits
                // one row above. At (164, 31) this gives body x 145, texts at 69 and 187, title at
                // (69, 1).
                const int x = (int) (cx - 19), y = row.y - 10;
                return { R (x, y, 38, 20), R (x - 76, y, 72, 20), R (x + 42, y, 72, 20), R ((int) (cx - 95.0), y - 20, 190, 20) };
            }
            case switch3:
            {
                // Three positions need a 56 wide body; side texts keep a 2 pixel gap, the middle
                // text sits directly under the body at its width, and the 204 wide title is 22
                // above the body.
                const int x = (int) (cx - 28), y = row.y - 10;
                return { R (x, y, 56, 20), R (x - 74, y, 72, 20), R (x, row.y + 10, 56, 20), R (x + 58, y, 72, 20),
                         R ((int) (cx - 102.0), y - 22, 204, 20) };
            }
        }

        // Reached only for a value outside the four kinds; the switch has no default case.
        return {};
    }

    // Linear search that returns the first matching entry, or nullptr when the switch has no texts
    // listed.
    const SwitchRow* findSwitch (const std::string& panelClass, int index)
    {
        for (auto& s : switchTable)
            if (panelClass == s.panelClass && index == s.index)
                return &s;

        return nullptr;
    }
}

TEST (UnitPanelLayout, EveryTypeMatchesThePlacementTable)
{
    for (int type = 0; type < FXUnitType::numTypes; ++type)
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        // Each type gets a fresh panel, so no state carries over from the previous type.
        auto panel = makePanel (type);
        ASSERT_NE (panel, nullptr);
        const auto cls = className (*panel);
        EXPECT_EQ (cls, classOfType[type]);

        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        // Asserted rather than expected because later rows index controls by parameter index.
        ASSERT_EQ (panel->getNumControls(), unit->getNumParameters());

        // The generic rows hold the phaser's names; the equalizer shares their positions.
        int rows = 0;

        for (auto& row : placementTable)
        {
            // Rows of other classes are skipped, and so are rows past this unit's parameter count,
            // which lets the six generic rows serve generic types with fewer parameters.
            if (cls != row.panelClass || row.index >= unit->getNumParameters())
                continue;

            ++rows;
            SCOPED_TRACE (std::string (row.panelClass) + " " + std::to_string (row.index));
            auto* control = panel->getControl (row.index);
            ASSERT_NE (control, nullptr);
            EXPECT_EQ (kindOf (control), row.kind);
            // The panel's own kind code must agree with what the control's class implies, checked
            // just above.
            EXPECT_EQ (panel->getControlKind (row.index), (int) row.kind);
            EXPECT_EQ (control->getParameterIndex(), row.index);
            // The area the panel reports for a control must be the control's actual bounds.
            EXPECT_EQ (panel->getControlArea (row.index), control->getBounds());

            const auto bounds = expectedBounds (row);
            // bounds[0] is always the control; the label rectangles follow in the same order the
            // panel creates them.
            EXPECT_EQ (control->getBounds(), bounds[0]);

            if (row.kind == smallKnob || row.kind == bigKnob)
            {
                // The equalizer shares the generic rows' positions but not their names, so only
                // its label is checked, against its own parameter name.
                if (type != FXUnitType::equalizer)
                {
                    EXPECT_EQ (juce::String (row.parameter), juce::String (unit->getParameterName (row.index)));
                }

                ASSERT_EQ (panel->getNumLabels (row.index), 1);
                // A knob's label is its parameter name in upper case.
                EXPECT_EQ (panel->getLabel (row.index, 0)->getText(), juce::String (unit->getParameterName (row.index)).toUpperCase());
                EXPECT_EQ (panel->getLabel (row.index, 0)->getBounds(), bounds[1]);
                continue;
            }

            const auto* texts = findSwitch (cls, row.index);
            ASSERT_NE (texts, nullptr);
            const int numTexts = (int) texts->texts.size();
            // A switch has one label per text plus, when titled, one more holding the title last.
            const bool titled = std::string (texts->title).size() > 0;
            ASSERT_EQ (panel->getNumLabels (row.index), numTexts + (titled ? 1 : 0));

            for (int k = 0; k < numTexts; ++k)
            {
                EXPECT_EQ (panel->getLabel (row.index, k)->getText(), juce::String (texts->texts[(size_t) k]));
                EXPECT_EQ (panel->getLabel (row.index, k)->getBounds(), bounds[(size_t) k + 1]);
            }

            if (titled)
            {
                EXPECT_EQ (panel->getLabel (row.index, numTexts)->getText(), juce::String (texts->title));
                // The title rectangle is always the last one expectedBounds returns, whatever the
                // switch's text count.
                EXPECT_EQ (panel->getLabel (row.index, numTexts)->getBounds(), bounds.back());
            }
        }

        // A parameter with no row lowers this count and a duplicate row raises it, so the table
        // must have exactly one row per parameter.
        EXPECT_EQ (rows, unit->getNumParameters()) << "every parameter has its row";
    }
}

// Pins worked values by hand so that a mistake shared by expectedBounds and the panels still shows
// up.
TEST (UnitPanelLayout, BoundsThatMustHold)
{
    auto chorus = makePanel (FXUnitType::chorus);
    EXPECT_EQ (chorus->getControl (0)->getBounds(), R (24, 83, 65, 65));      // big knob at (57, 116)
    EXPECT_EQ (chorus->getLabel (0, 0)->getBounds(), R (-4, 148, 123, 20));   // -4.5 truncates to -4
    EXPECT_EQ (chorus->getControl (2)->getBounds(), R (56, 7, 42, 42));       // small knob at (77, 28)
    EXPECT_EQ (chorus->getLabel (2, 0)->getBounds(), R (37, 49, 79, 20));

    auto panner = makePanel (FXUnitType::panner);
    EXPECT_EQ (panner->getControl (3)->getBounds(), R (145, 21, 38, 20));     // switch at (164, 31)
    EXPECT_EQ (panner->getLabel (3, 0)->getX(), 69);
    EXPECT_EQ (panner->getLabel (3, 1)->getX(), 187);
    // The title row lies 20 pixels above the switch body's top at 21.
    EXPECT_EQ (panner->getLabel (3, 2)->getBounds(), R (69, 1, 190, 20));

    auto delay = makePanel (FXUnitType::delay);
    EXPECT_EQ (delay->getLabel (4, 2)->getBounds(), R (69, -5, 190, 20));     // reaches above the panel

    auto filter = makePanel (FXUnitType::filter);
    // Three-position body centred on (67, 28): 67 - 28 = 39 and 28 - 10 = 18.
    EXPECT_EQ (filter->getControl (2)->getBounds(), R (39, 18, 56, 20));
    // The title is 204 wide, so it starts left of the panel and 22 above the body.
    EXPECT_EQ (filter->getLabel (2, 3)->getBounds(), R (-35, -4, 204, 20));

    auto equalizer = makePanel (FXUnitType::equalizer);
    // The equalizer's centres are the same as those of the generic rows in the placement table.
    const juce::Point<int> grid[] = { { 45, 43 }, { 112, 43 }, { 179, 43 }, { 45, 117 }, { 112, 117 }, { 179, 117 } };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (equalizer->getControl (i)->getBounds().getCentre(), grid[i]) << i;
}

namespace
{
    /** A display unit with any number of plain parameters. */
    class PlainUnit : public FXUnit
    {
    public:
        // Only the parameter count varies; every parameter is named "Knob" with a 0.5 default, so
        // the cases test the grid alone.
        explicit PlainUnit (int n) : count (n) {}
        void init() override {}
        void reset() override {}
        void setSampleRate (float) override {}
        int getNumParameters() override                 { return count; }
        float getParameter (int) override               { return 0.0f; }
        void setParameter (int, float) override {}
        float getDefaultParameter (int) override        { return 0.5f; }
        const char* getName() override                  { return "Plain"; }
        const char* getParameterName (int) override     { return "Knob"; }
        void prepare() override {}
        void process (float*, int) override {}

        int count;
    };
}

TEST (UnitPanelLayout, GenericGridOfFiveAndFourKnobs)
{
    struct Case { int n; std::vector<juce::Point<int>> centres; };
    // Five keeps the six-knob grid and leaves its last cell empty, four switches to two columns at
    // x 62 and 162, and a single knob sits in the left column at half height.
    const Case cases[] = {
        { 5, { { 45, 43 }, { 112, 43 }, { 179, 43 }, { 45, 117 }, { 112, 117 } } },   // three, then two
        { 4, { { 62, 43 }, { 162, 43 }, { 62, 117 }, { 162, 117 } } },
        { 1, { { 62, 80 } } },
    };

    for (auto& c : cases)
    {
        FXUGenericView panel;
        // The slot's panel size is set before the unit, the same order in which makePanel sizes a
        // panel.
        panel.setSize (225, 181);
        PlainUnit unit (c.n);
        panel.setUnit (&unit);

        ASSERT_EQ (panel.getNumControls(), c.n);

        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ (panel.getControl (i)->getBounds().getCentre(), c.centres[(size_t) i]) << c.n << " knobs, knob " << i;
    }

    // The empty type builds a panel with no controls and no child components at all.
    auto empty = makePanel (FXUnitType::empty);
    EXPECT_EQ (empty->getNumControls(), 0);
    EXPECT_EQ (empty->getNumChildComponents(), 0);
    // Asking for a control past the end gives nullptr rather than failing.
    EXPECT_EQ (empty->getControl (0), nullptr);
}

TEST (UnitPanelLayout, SwitchOrientation)
{
    // Two positions: value 1 has its thumb at the left, beside the text of state 1.
    auto compressor = makePanel (FXUnitType::compressor);
    // A reference cast, so a control of another class throws std::bad_cast and fails the test.
    auto& type = dynamic_cast<HorizontalSwitch&> (*compressor->getControl (2));
    EXPECT_EQ (type.getValue(), 0.0f);   // the unit's default: SLOW
    // At value 0 the thumb rests at the right end; the position is kept to compare after the
    // change.
    const int rightThumb = type.getThumbX();
    compressor->setControlValue (2, 1.0f);
    // Value 1 moves the thumb left, toward the text of state 1.
    EXPECT_LT (type.getThumbX(), rightThumb);
    EXPECT_EQ (compressor->getLabel (2, 0)->getText(), "FAST");
    // The state-1 text ends left of the switch body, on the same side as the thumb at value 1.
    EXPECT_LT (compressor->getLabel (2, 0)->getRight(), type.getX());

    // Three positions: value 0 has its thumb at the left, beside "LPF", and the filter unit
    // reads value 0 as low-pass.
    auto filter = makePanel (FXUnitType::filter);
    auto& filterType = dynamic_cast<HorizontalSwitch3&> (*filter->getControl (2));
    EXPECT_EQ (filterType.getValue(), 0.0f);
    // At value 0 the three-position thumb rests at the left end, the opposite side from the
    // two-position switch.
    const int leftThumb = filterType.getThumbX();
    filter->setControlValue (2, 1.0f);
    // Value 1.0 is the far end of a three-position switch, so the thumb moves right.
    EXPECT_GT (filterType.getThumbX(), leftThumb);
    EXPECT_EQ (filter->getLabel (2, 0)->getText(), "LPF");
    EXPECT_LT (filter->getLabel (2, 0)->getRight(), filterType.getX());
    EXPECT_EQ (filter->getLabel (2, 2)->getText(), "HPF");
    // The last text sits right of the body, matching the end that value 1 moves the thumb to.
    EXPECT_GT (filter->getLabel (2, 2)->getX(), filterType.getRight());
    EXPECT_EQ (filter->getParameterText (2, 0.0f), "Lowpass");
    // The unit reads the switch's two end values as low-pass and high-pass, agreeing with the left
    // and right texts.
    EXPECT_EQ (filter->getParameterText (2, 1.0f), "Highpass");
}
