// The delay-time slider's two modes against a real processor: the conversions when the user
// switches SYNC (each one gesture in the host's log), the poll's silent switches, the 21 note
// texts, typing a note, and the rule that the note shown is the note the processor plays.

#include "editor/NoteValueText.h"
#include "editor/PivrelSyncSlider.h"
#include "processor/NoteValue.h"
#include "processor/ParameterDescriptor.h"
#include "tests/editor/SliderTestSupport.h"
#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace slider_test;

namespace
{
    struct TimeSlider : public ::testing::Test
    {
        editor_test::EditorFixture host;   // a real processor in temporary data folders
        PivrelSyncSlider slider;

        juce::AudioProcessorParameter& timeParameter()  { return host.parameter (DelayParameter::time); }

        void SetUp() override
        {
            setUpLikeTheEditor (slider, &timeParameter(), "ms", 4000.0);
        }

        /** Puts the slider into sync mode at a value as the poll would after automation. */
        void syncAt (int value)
        {
            host.setHostValue (DelayParameter::time, (float) value / 20.0f);
            slider.setSyncMode (true, false);
            slider.setNormalisedValue (timeParameter().getValue());
            ASSERT_EQ (slider.getValue(), value);
        }
    };

    /** The text of each slider value in sync mode, 0 (the shortest note) to 20. */
    const char* const noteTexts[21] = {
        "64th t", "64th ", "32th t", "64th .", "32th ", "16th t", "32th .", "16th ", "8th t", "16th .",
        "8th ", "4th t", "8th .", "4th ", "2th t", "4th .", "2th ", "1 bar t", "2th .", "1 bar ", "1 bar ." };
}

TEST_F (TimeSlider, TurningSyncOnPicksTheNoteOfTheNearestRateAndSendsItAsOneGesture)
{
    struct Case { double bpm; double ms; int value; const char* text; };
    const Case cases[] = {
        { 120.0,  500.0, 13, "4th " },
        { 120.0,  375.0, 12, "8th ." },
        { 120.0, 4000.0, 20, "1 bar ." },
        { 120.0,    0.0,  0, "64th t" },    // no finite rate: the shortest note
        { 120.0,   25.0,  1, "64th " },     // 40 Hz lies halfway between 32 and 48: the longer note wins
        {  60.0,  500.0, 10, "8th " },
        {  90.0, 1000.0, 15, "4th ." } };   // 1 Hz is two thirds of a beat's rate: the dotted quarter

    for (const auto& c : cases)
    {
        slider.setSyncMode (false, false);
        slider.tempoBpm = c.bpm;
        slider.setNormalisedValue ((float) (c.ms / 4000.0));
        ASSERT_EQ (slider.getValue(), c.ms);

        ParameterLog log (timeParameter());
        slider.setSyncMode (true, true);

        EXPECT_TRUE (slider.isSyncMode());
        EXPECT_EQ (slider.getValue(), c.value) << c.ms;
        EXPECT_EQ (textBox (slider).getText(), c.text) << c.ms;
        EXPECT_EQ (log.kinds(), "begin value end") << c.ms;
        EXPECT_FLOAT_EQ (log.values().front(), (float) c.value / 20.0f) << c.ms;

        // What the host now holds plays the note shown.
        EXPECT_EQ (noteValueIndexFor (timeParameter().getValue(), 0, 20), 20 - c.value) << c.ms;

        EXPECT_EQ (slider.getMaximum(), 20.0);
        EXPECT_EQ (slider.getSkewFactor(), 1.0);
        EXPECT_EQ (slider.getDoubleClickReturnValue(), 13.0);
    }
}

TEST_F (TimeSlider, TurningSyncOffGivesTheNotesLengthAtTheTempoUpTo4000Ms)
{
    struct Case { double bpm; int value; double ms; };
    const Case cases[] = { { 60.0, 20, 4000.0 },   // 6000 ms, limited
                           { 120.0, 13, 500.0 },
                           { 120.0, 12, 375.0 },
                           { 120.0, 0, 21.0 },      // 20.83 ms in whole milliseconds
                           { 140.0, 16, 857.0 } };

    for (const auto& c : cases)
    {
        slider.setSyncMode (false, false);
        syncAt (c.value);
        slider.tempoBpm = c.bpm;

        ParameterLog log (timeParameter());
        slider.setSyncMode (false, true);

        EXPECT_FALSE (slider.isSyncMode());
        EXPECT_EQ (slider.getValue(), c.ms) << c.value;
        EXPECT_EQ (textBox (slider).getText(), juce::String ((int) c.ms) + " ms");
        EXPECT_EQ (log.kinds(), "begin value end");
        EXPECT_FLOAT_EQ (log.values().front(), (float) (c.ms / 4000.0));
        EXPECT_EQ (slider.getMaximum(), 4000.0);
        EXPECT_DOUBLE_EQ (slider.getSkewFactor(), 0.4);
        EXPECT_EQ (slider.getDoubleClickReturnValue(), 500.0);
    }
}

TEST_F (TimeSlider, SwitchesFromThePollOrToTheSameModeSendNothing)
{
    ParameterLog log (timeParameter());
    slider.setNormalisedValue (0.125f);

    slider.setSyncMode (false, true);            // already free
    EXPECT_EQ (slider.getValue(), 500.0);

    // Automation turns SYNC on with the time parameter at 0.65: the slider shows that note at once.
    host.setHostValue (DelayParameter::time, 0.65f);
    slider.setSyncMode (true, false);
    EXPECT_EQ (slider.getValue(), 13.0);
    EXPECT_EQ (textBox (slider).getText(), "4th ");

    slider.setSyncMode (true, true);             // already synced
    EXPECT_EQ (slider.getValue(), 13.0);

    // And off again: the same parameter value now reads as milliseconds.
    host.setHostValue (DelayParameter::time, 0.3f);
    slider.setSyncMode (false, false);
    EXPECT_EQ (slider.getValue(), 1200.0);
    EXPECT_EQ (textBox (slider).getText(), "1200 ms");

    EXPECT_TRUE (log.calls.empty()) << log.kinds();
}

TEST_F (TimeSlider, ShowsTheTwentyOneNoteTexts)
{
    slider.setSyncMode (true, false);

    for (int v = 0; v <= 20; ++v)
    {
        slider.setNormalisedValue ((float) v / 20.0f);
        EXPECT_EQ (slider.getValue(), v);
        EXPECT_EQ (textBox (slider).getText(), noteTexts[v]) << v;
        EXPECT_EQ (noteValueText (20 - v), noteTexts[v]);
    }

    // The text lookup holds its index inside the ladder.
    EXPECT_EQ (noteValueText (-3), "1 bar .");
    EXPECT_EQ (noteValueText (21), "64th t");
    EXPECT_EQ (noteValueText (4000), "64th t");
}

TEST_F (TimeSlider, ShowsTheNotePlayedForEveryNormalisedValue)
{
    slider.setSyncMode (true, false);

    // A dense sweep and the values just around every step.
    std::vector<float> values;

    for (int i = 0; i <= 4000; ++i)
        values.push_back ((float) i / 4000.0f);

    for (int v = 0; v <= 20; ++v)
        for (float d : { -1.0e-4f, -1.0e-6f, 0.0f, 1.0e-6f, 1.0e-4f })
            values.push_back ((float) v / 20.0f + d);

    for (float p : values)
    {
        slider.setNormalisedValue (p);
        EXPECT_EQ (20 - (int) slider.getValue(), noteValueIndexFor (p, 0, 20)) << p;
    }

    // 0.65 and 0.6499 both show the straight quarter note.
    slider.setNormalisedValue (0.6499f);
    EXPECT_EQ (slider.getValue(), 13.0);
    slider.setNormalisedValue (0.65f);
    EXPECT_EQ (slider.getValue(), 13.0);

    // Every value the slider writes plays the note it shows.
    for (int v = 0; v <= 20; ++v)
    {
        slider.setValue (v, juce::dontSendNotification);
        EXPECT_EQ (noteValueIndexFor (slider.getNormalisedValue(), 0, 20), 20 - v) << v;
    }
}

TEST (TimeSliderAndProcessor, TheDelayHeardIsTheNoteShownBetweenSteps)
{
    // Values between two steps, where rounding to the nearest step would show a neighbour.
    for (float p : { 0.02f, 0.31f, 0.66f, 0.96f })
    {
        ProcessorHarness h (48000.0, 512);
        h.setPlainDelay (p);
        h.set (DelayParameter::sync, 1.0f);
        h.prepare();

        PivrelSyncSlider slider;
        setUpLikeTheEditor (slider, h->getParameters()[DelayParameter::time], "ms", 4000.0);
        slider.setSyncMode (true, false);
        slider.setNormalisedValue (p);

        const int k = 20 - (int) slider.getValue();
        const double shownSamples = noteSecondsAt (k, 120.0) * 48000.0;

        // Let the line glide to the synced time, then send one impulse through it.
        const int settle = 48000;
        const int total = settle + (int) shownSamples + 2000;
        const auto out = h.runStereo (signals::impulse (total, 1.0f, settle));

        int loudest = 0;
        for (int i = 1; i < total; ++i)
            if (std::abs (out[0][(size_t) i]) > std::abs (out[0][(size_t) loudest]))
                loudest = i;

        EXPECT_NEAR (loudest - settle, shownSamples, 2.0) << p << " shows " << slider.getTextFromValue (slider.getValue());
    }
}

TEST_F (TimeSlider, TypingANoteInSyncModeSelectsItIgnoringCaseAndBlanks)
{
    syncAt (13);

    struct Case { const char* typed; int expected; };   // expected < 0: refused
    const Case cases[] = { { "8th .", 12 }, { " 1 BAR . ", 20 }, { "64th t", 0 }, { "4th", 13 }, { "64tht", 0 },
                           { "2TH T", 14 }, { "16th", 7 },
                           { "500", -1 }, { "500 ms", -1 }, { "5th", -1 }, { "4th t t", -1 }, { "", -1 }, { "bar", -1 } };

    for (const auto& c : cases)
    {
        slider.setNormalisedValue (0.65f);
        ParameterLog log (timeParameter());

        textBox (slider).setText (c.typed, juce::sendNotificationSync);

        const int expected = c.expected < 0 ? 13 : c.expected;
        EXPECT_EQ (slider.getValue(), expected) << c.typed;
        EXPECT_EQ (textBox (slider).getText(), noteTexts[expected]) << c.typed;

        if (expected == 13)
        {
            EXPECT_TRUE (log.calls.empty()) << c.typed;
        }
        else
        {
            EXPECT_EQ (log.kinds(), "begin value end") << c.typed;
            EXPECT_EQ (noteValueIndexFor (log.values().front(), 0, 20), 20 - expected) << c.typed;
        }
    }
}

TEST_F (TimeSlider, DoubleClickInSyncModeGivesOneBeat)
{
    syncAt (3);
    ParameterLog log (timeParameter());

    slider.mouseDoubleClick (eventAt (slider, { 90.0f, 46.0f }, 9000, {}, 2));

    EXPECT_EQ (slider.getValue(), 13.0);
    EXPECT_EQ (textBox (slider).getText(), "4th ");
    EXPECT_EQ (log.kinds(), "begin value end");
    EXPECT_FLOAT_EQ (log.values().front(), 0.65f);

    // Also without a parameter.
    PivrelSyncSlider unbound;
    setUpLikeTheEditor (unbound, nullptr, "ms", 4000.0);
    unbound.setSyncMode (true, true);
    EXPECT_TRUE (unbound.isDoubleClickReturnEnabled());
    EXPECT_EQ (unbound.getDoubleClickReturnValue(), 13.0);
}
