// What a panel does with its controls: gestures and values reach its listeners with the unit
// parameter index, values pushed in by the owner do not; bypass; double-click defaults; the
// filter's stepped Orders knob; the synced texts decided by the panel's own Sync switch; the
// scale ticks painted around the knobs.

#include "editor/HorizontalSwitch.h"
#include "editor/OnOffKnob.h"
#include "editor/panels/FXUDelayView.h"
#include "editor/panels/FXUFilterView.h"
#include "editor/panels/FXUTremoloView.h"
#include "editor/panels/UnitPanelFactory.h"
#include "processor/NoteValue.h"
#include "tests/editor/WidgetTestSupport.h"
#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace widget_test;

namespace
{
    /** Records what a panel tells its listener, as "begin 1", "value 1 0.2", "end 1". */
    class RecordingPanelListener : public FXUnitView::Listener
    {
    public:
        void gestureBegin (FXUnitView* p, int index) override               { record (p, "begin " + std::to_string (index)); }
        void gestureEnd (FXUnitView* p, int index) override                 { record (p, "end " + std::to_string (index)); }
        void valueChanged (FXUnitView* p, int index, float value) override  { record (p, "value " + std::to_string (index)); values.push_back (value); }

        void record (FXUnitView* p, std::string s)
        {
            panels.push_back (p);
            calls.push_back (std::move (s));
        }

        std::vector<std::string> calls;
        std::vector<float> values;
        std::vector<FXUnitView*> panels;
    };

    std::unique_ptr<FXUnitView> makePanel (int type)
    {
        auto panel = createUnitPanel (type);
        panel->showUnitOfType (type);
        panel->setBounds (0, 0, 225, 181);
        return panel;
    }

    juce::MouseEvent doubleClickAt (juce::Component& c, juce::Point<float> p)
    {
        return mouseAt (c, p, leftButton(), 2, p);
    }
}

TEST (UnitPanelBehaviour, KnobGestureReachesListenersWithTheParameterIndex)
{
    auto panel = makePanel (FXUnitType::delay);
    RecordingPanelListener listener;
    panel->addListener (&listener);
    panel->addListener (&listener);   // registered once only

    drag (*panel->getControl (1), { 21, 21 }, { 21, 1 }, false, 2);

    ASSERT_GE (listener.calls.size(), 4u);
    EXPECT_EQ (listener.calls.front(), "begin 1");
    EXPECT_EQ (listener.calls[1], "value 1");
    EXPECT_EQ (listener.calls.back(), "end 1");
    EXPECT_GT (listener.values.back(), 0.2f);                  // up from the default
    EXPECT_EQ (listener.panels.front(), panel.get());
    EXPECT_FLOAT_EQ (panel->getControlValue (1), listener.values.back());
}

TEST (UnitPanelBehaviour, ValuesPushedByTheOwnerReachNoListener)
{
    auto panel = makePanel (FXUnitType::chorus);
    RecordingPanelListener listener;
    panel->addListener (&listener);

    panel->setControlValue (0, 0.7f);
    panel->setControlValue (9, 0.7f);    // no such control: nothing happens
    panel->setControlValue (-1, 0.7f);

    EXPECT_FLOAT_EQ (panel->getControlValue (0), 0.7f);
    EXPECT_EQ (panel->getControlValue (9), 0.0f);
    EXPECT_TRUE (listener.calls.empty());
}

TEST (UnitPanelBehaviour, BypassTouchesTheControlsOnlyWhenItChanges)
{
    auto panel = makePanel (FXUnitType::flanger);
    auto* knob = panel->getControl (0);

    panel->setBypassed (true);
    EXPECT_TRUE (panel->isBypassed());
    EXPECT_FALSE (knob->isEnabled());

    // A second, unchanged call must leave the controls alone.
    knob->setEnabled (true);
    panel->setBypassed (true);
    EXPECT_TRUE (knob->isEnabled());

    knob->setEnabled (false);
    panel->setBypassed (false);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (panel->getControl (i)->isEnabled()) << i;
}

TEST (UnitPanelBehaviour, DoubleClickReportsTheDisplayUnitsDefault)
{
    auto panel = makePanel (FXUnitType::tapeSaturation);
    RecordingPanelListener listener;
    panel->addListener (&listener);
    auto* knob = panel->getControl (2);   // Gloss, default 0.7
    knob->setValue (0.1f);

    knob->mouseDoubleClick (doubleClickAt (*knob, { 21, 21 }));

    EXPECT_EQ (listener.calls, (std::vector<std::string> { "begin 2", "value 2", "end 2" }));
    ASSERT_EQ (listener.values.size(), 1u);
    EXPECT_FLOAT_EQ (listener.values[0], 0.7f);
    EXPECT_FLOAT_EQ (knob->getValue(), 0.7f);

    // A panel whose controls were built without handing it the display unit has no defaults.
    auto bare = createUnitPanel (FXUnitType::tapeSaturation);
    std::unique_ptr<FXUnit> unit (createFXUnit (FXUnitType::tapeSaturation));
    bare->setUnit (unit.get());
    RecordingPanelListener bareListener;
    bare->addListener (&bareListener);
    auto* bareKnob = bare->getControl (2);
    bareKnob->mouseDoubleClick (doubleClickAt (*bareKnob, { 21, 21 }));
    ASSERT_EQ (bareListener.values.size(), 1u);
    EXPECT_EQ (bareListener.values[0], 0.0f);
}

TEST (UnitPanelBehaviour, FilterOrdersKnobSnapsToFourSlopes)
{
    auto panel = makePanel (FXUnitType::filter);
    auto& orders = dynamic_cast<BVImageKnob&> (*panel->getControl (3));
    EXPECT_EQ (orders.numSteps, 4);
    EXPECT_EQ (dynamic_cast<BVImageKnob&> (*panel->getControl (0)).numSteps, 0);

    for (int pixels : { 10, 30, 50, 75, 100 })
    {
        orders.setValue (0.0f);
        drag (orders, { 21, 60 }, { 21, 60.0f - (float) pixels });
        const float v = orders.getValue() * 3.0f;
        EXPECT_FLOAT_EQ (v, std::round (v)) << pixels << " pixels up";
    }
}

TEST (UnitPanelBehaviour, TremoloFrequencyIsANoteOnlyWhileItsOwnSyncSwitchIsOn)
{
    FXUTremoloView panel;
    panel.showUnitOfType (FXUnitType::tremolo);
    panel.setBounds (0, 0, 225, 181);
    auto& sync = dynamic_cast<HorizontalSwitch&> (*panel.getControl (4));

    ASSERT_EQ (sync.getValue(), 0.0f);   // thumb at the right: OFF
    EXPECT_EQ (panel.getParameterText (1, 0.5f), "5.25 Hz");

    click (sync, { 10, 10 });            // the user flips it on; the host takes no part
    ASSERT_EQ (sync.getValue(), 1.0f);
    EXPECT_TRUE (panel.isParameterSynced (1));
    EXPECT_FALSE (panel.isParameterSynced (0));
    EXPECT_EQ (panel.getParameterText (1, 1.0f), "1 bar .");
    EXPECT_EQ (panel.getParameterText (1, 0.9f), "1 bar ");
    EXPECT_EQ (panel.getParameterText (1, 0.3f), "16th ");
    EXPECT_EQ (panel.getParameterText (1, 0.0f), "64th ");   // the tremolo's range ends at 16 per beat
    EXPECT_EQ (panel.getParameterText (0, 0.5f), "50 %");     // Depth stays a number

    panel.setTempo (90.0);                                   // no text depends on the tempo
    EXPECT_EQ (panel.getTempo(), 90.0);
    EXPECT_EQ (panel.getParameterText (1, 0.3f), "16th ");

    panel.setControlValue (4, 0.49f);
    EXPECT_EQ (panel.getParameterText (1, 0.5f), "5.25 Hz");
}

TEST (UnitPanelBehaviour, SyncedTextNamesTheNoteTheProcessorPlays)
{
    FXUDelayView panel;
    panel.showUnitOfType (FXUnitType::delay);
    panel.setControlValue (4, 1.0f);

    EXPECT_EQ (panel.getParameterText (0, 1.0f), "1 bar ");   // entry 1, the delay's longest
    EXPECT_EQ (panel.getParameterText (0, 0.0f), "16th ");    // entry 13, its shortest

    // Every value, steps and the values between them, names the processor's note for the unit's
    // sync range (entries 1 to 13).
    for (int k = 0; k <= 1000; ++k)
    {
        const float v = (float) k / 1000.0f;
        const auto& note = noteValues[noteValueIndexFor (v, 1, 13)];
        const auto expected = juce::String (noteBaseNames[note.baseIndex]) + " " + noteModifierNames[note.modifierIndex];
        ASSERT_EQ (panel.getParameterText (0, v), expected) << v;
    }

    EXPECT_EQ (panel.getParameterText (0, 2.0f), "1 bar ");   // out of range: clamped
    EXPECT_EQ (panel.getParameterText (0, -1.0f), "16th ");
}

namespace
{
    /** A tremolo whose sync range lies below every note: the range then reaches entry 20. */
    class SlowTremolo : public FXUnit
    {
    public:
        SlowTremolo() : inner (createFXUnit (FXUnitType::tremolo)) {}
        void init() override {}
        void reset() override {}
        void setSampleRate (float) override {}
        int getNumParameters() override                 { return inner->getNumParameters(); }
        float getParameter (int) override               { return 0.0f; }
        void setParameter (int, float) override {}
        float getDefaultParameter (int i) override      { return inner->getDefaultParameter (i); }
        const char* getName() override                  { return "Slow"; }
        const char* getParameterName (int i) override   { return inner->getParameterName (i); }
        void prepare() override {}
        void process (float*, int) override {}
        double getSyncMinRate() override                { return 0.0; }
        double getSyncMaxRate() override                { return 0.1; }

        std::unique_ptr<FXUnit> inner;
    };
}

TEST (UnitPanelBehaviour, SyncRangeBelowEveryNoteReachesTheShortest)
{
    FXUTremoloView panel;
    panel.setUnitType (FXUnitType::tremolo);
    panel.setDisplayUnit (std::make_unique<SlowTremolo>());
    panel.setUnit (panel.getDisplayUnit());
    panel.setControlValue (4, 1.0f);

    EXPECT_EQ (panel.getParameterText (1, 0.0f), "64th t");   // entry 20
    EXPECT_EQ (panel.getParameterText (1, 1.0f), "1 bar .");  // entry 0
}

TEST (UnitPanelBehaviour, TicksArePaintedAroundTheKnobs)
{
    auto panel = makePanel (FXUnitType::chorus);
    panel->setBounds (0, 0, 225, 181);
    const auto image = paintToImage (*panel);

    // The Speed knob: bounds (24, 83, 65, 65), centre (56.5, 115.5), radius 32.5. The middle tick
    // (j = 20) points straight up and is a long one, from y 83 to 75.
    EXPECT_GT (image.getPixelAt (56, 77).getAlpha(), 60);
    EXPECT_LT (image.getPixelAt (56, 77).getBrightness(), 0.2f);
    EXPECT_EQ (image.getPixelAt (56, 72).getAlpha(), 0);

    // Its neighbour (j = 21, 6.75 degrees clockwise) is a short one: painted near the knob's
    // edge, nothing at the long ticks' outer end.
    EXPECT_GT (image.getPixelAt (60, 81).getAlpha(), 20);
    EXPECT_EQ (image.getPixelAt (61, 77).getAlpha(), 0);

    // The Stereo knob (small, bounds (56, 7, 42, 42)): its upright tick runs from radius 24 to 28
    // (y 4 to 0), leaving a gap above the knob's edge.
    EXPECT_GT (image.getPixelAt (77, 2).getAlpha(), 40);
    EXPECT_EQ (image.getPixelAt (77, 5).getAlpha(), 0);
}

namespace
{
    /** A delay unit that counts the calls a display unit must never get. */
    class WatchedDelay : public FXUnit
    {
    public:
        WatchedDelay() : inner (createFXUnit (FXUnitType::delay)) {}
        void init() override                                    { ++forbidden; }
        void reset() override                                   { ++forbidden; }
        void setSampleRate (float) override                     { ++forbidden; }
        int getNumParameters() override                         { return inner->getNumParameters(); }
        float getParameter (int) override                       { ++forbidden; return 0.0f; }
        void setParameter (int, float) override                 { ++forbidden; }
        float getDefaultParameter (int i) override              { return inner->getDefaultParameter (i); }
        float convertFromNormalized (int i, float v) override   { return inner->convertFromNormalized (i, v); }
        const char* getName() override                          { return inner->getName(); }
        const char* getParameterName (int i) override           { return inner->getParameterName (i); }
        const char* getParameterUnit (int i) override           { return inner->getParameterUnit (i); }
        void prepare() override                                 { ++forbidden; }
        void process (float*, int) override                     { ++forbidden; }
        void setSyncedParameter (int, float, double, double) override { ++forbidden; }
        double getSyncMinRate() override                        { return inner->getSyncMinRate(); }
        double getSyncMaxRate() override                        { return inner->getSyncMaxRate(); }

        std::unique_ptr<FXUnit> inner;
        static inline int forbidden = 0;
    };
}

TEST (UnitPanelBehaviour, TheDisplayUnitOnlyAnswersQuestions)
{
    WatchedDelay::forbidden = 0;
    {
        FXUDelayView panel;
        panel.setUnitType (FXUnitType::delay);
        panel.setDisplayUnit (std::make_unique<WatchedDelay>());
        panel.setUnit (panel.getDisplayUnit());
        panel.setBounds (0, 0, 225, 181);
        RecordingPanelListener listener;
        panel.addListener (&listener);

        for (int i = 0; i < 6; ++i)
        {
            panel.setControlValue (i, 0.6f);
            panel.getParameterText (i, 0.6f, i == 0);
        }

        drag (*panel.getControl (1), { 21, 21 }, { 21, 5 });
        panel.getControl (2)->mouseDoubleClick (doubleClickAt (*panel.getControl (2), { 21, 21 }));
        panel.setBypassed (true);
        panel.setTempo (97.0);
        paintToImage (panel);

        EXPECT_FALSE (listener.calls.empty());
    }
    EXPECT_EQ (WatchedDelay::forbidden, 0);
}
