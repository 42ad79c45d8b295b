// What the editor's display units of the filter, equalizer, compressor, booster, distortion and bit
// crusher answer straight from the factory: never initialised, never given a sample rate.

#include "units/FXUnitFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// One check of convertFromNormalized: the normalized input, the value expected to be shown, and
// the allowed error, where 0 requires an exact match.
struct DisplayPoint
{
    float normalized;
    float shown;
    float tolerance;
};

struct ParameterRow
{
    const char* name;
    const char* unit;
    float defaultValue;
    // Compared with getParameterKind; the rows with discrete choices (the Type parameters) use 2,
    // and all the others use 0.
    int kind;
    std::vector<DisplayPoint> display;
};

struct UnitRow
{
    int type;
    const char* name;
    std::vector<ParameterRow> parameters;
    // What an index just beyond the count answers.
    const char* unitBeyond;
    float displayScaleBeyond;   // convertFromNormalized (count, x) == scale * x
};

// Built once, on first call, as a function-local static and shared by every test.
const std::vector<UnitRow>& unitTable()
{
    // Worked examples from the rows: the equalizer shelves are linear (80 + 420 x 0.5 = 290, 1600
    // + 16400 x 0.5 = 9800), and so are the bits (3 + 13 x 0.5 = 9.5). Filter Type switches
    // between 0.32 and 0.33 and again between 0.66 and 0.67. The compressor Output matches 20
    // log10(2x) (0.25 gives -6.02 dB), while the distortion Output matches 20 log10(x) (0.7 gives
    // -3.098 dB). Both floor at -100 dB near zero.
    static const std::vector<UnitRow> table {
        { FXUnitType::filter, "Filter",
          { { "Frequency", "Hz", 1.0f, 0, { { 1.0f, 20000.0f, 0.01f }, { 0.0f, 20.0f, 0.0f }, { 0.5f, 2517.5f, 0.01f } } },
            { "Resonance", "%", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.25f, 25.0f, 1e-4f }, { 1.0f, 100.0f, 0.0f } } },
            { "Type", "", 0.0f, 2, { { 0.0f, 0.0f, 0.0f }, { 0.32f, 0.0f, 0.0f }, { 0.33f, 1.0f, 0.0f },
                                     { 0.5f, 1.0f, 0.0f }, { 0.66f, 1.0f, 0.0f }, { 0.67f, 2.0f, 0.0f }, { 1.0f, 2.0f, 0.0f } } },
            { "Orders", "dB/oct", 0.0f, 0, { { 0.0f, 12.0f, 0.0f }, { 1.0f / 3.0f, 24.0f, 0.0f }, { 0.5f, 24.0f, 0.0f },
                                             { 0.99f, 36.0f, 0.0f }, { 1.0f, 48.0f, 0.0f } } } },
          "", 1.0f },

        { FXUnitType::equalizer, "Equalizer",
          { { "Lo Cut", "Hz", 0.0f, 0, { { 0.0f, 20.0f, 0.0f }, { 1.0f, 120.0f, 1e-4f } } },
            { "Lo Shelf", "Hz", 0.5f, 0, { { 0.5f, 290.0f, 1e-4f }, { 0.0f, 80.0f, 0.0f }, { 1.0f, 500.0f, 1e-4f } } },
            { "Lo Gain", "dB", 0.5f, 0, { { 0.0f, -24.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 1.0f, 24.0f, 0.0f } } },
            { "Hi Cut", "Hz", 1.0f, 0, { { 1.0f, 20000.0f, 0.0f }, { 0.0f, 7500.0f, 0.0f } } },
            { "Hi Shelf", "Hz", 0.5f, 0, { { 0.5f, 9800.0f, 0.0f }, { 0.0f, 1600.0f, 0.0f }, { 1.0f, 18000.0f, 0.0f } } },
            { "Hi Gain", "dB", 0.5f, 0, { { 0.0f, -24.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 1.0f, 24.0f, 0.0f } } } },
          "dB", 1.0f },

        { FXUnitType::compressor, "Compressor",
          { { "Sustain", "%", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.5f, 50.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } },
            { "Output", "dB", 0.5f, 0, { { 0.5f, 0.0f, 1e-6f }, { 1.0f, 6.0206f, 1e-3f }, { 0.25f, -6.0206f, 1e-3f },
                                         { 0.0f, -100.0f, 0.0f }, { 0.000005f, -100.0f, 0.0f } } },
            { "Type", "", 0.0f, 2, { { 0.0f, 0.0f, 0.0f }, { 0.49f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } } },
          "%", 100.0f },

        { FXUnitType::booster, "Booster",
          { { "Boost", "", 0.0f, 0, { { 0.3f, 0.3f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
            { "Bass", "", 0.0f, 0, { { 0.7f, 0.7f, 0.0f } } },
            { "Treble", "", 0.0f, 0, { { 0.2f, 0.2f, 0.0f } } } },
          "", 1.0f },

        { FXUnitType::distortion, "Distortion",
          { { "Drive", "%", 0.0f, 0, { { 0.0f, 0.0f, 0.0f }, { 0.5f, 50.0f, 0.0f }, { 1.0f, 100.0f, 0.0f } } },
            { "Tone", "Hz", 0.5f, 0, { { 0.0f, 1000.0f, 0.0f }, { 0.5f, 2750.0f, 0.0f }, { 1.0f, 8000.0f, 0.0f } } },
            { "Output", "dB", 0.7f, 0, { { 0.7f, -3.098f, 1e-3f }, { 1.0f, 0.0f, 0.0f }, { 0.00001f, -100.0f, 0.0f },
                                         { 0.0f, -100.0f, 0.0f } } } },
          "", 1.0f },

        { FXUnitType::bitCrush, "Bitcrush",
          { { "Bits", "", 1.0f, 0, { { 1.0f, 16.0f, 0.0f }, { 0.0f, 3.0f, 0.0f }, { 0.5f, 9.5f, 0.0f } } } },
          "", 1.0f },
    };

    return table;
}
} // namespace

TEST (ToneAndDynamicsUnitsMetadata, DisplayUnitsAnswerWithoutInitialisation)
{
    for (const auto& row : unitTable())
    {
        SCOPED_TRACE (row.name);
        // The units come straight from the factory, with no init and no sample rate, so every
        // answer here must hold before preparation.
        std::unique_ptr<FXUnit> unit (createFXUnit (row.type));
        const int count = (int) row.parameters.size();

        EXPECT_STREQ (unit->getName(), row.name);
        EXPECT_EQ (unit->getNumParameters(), count);
        EXPECT_FALSE (unit->isBypassed());

        for (int i = 0; i < count; ++i)
        {
            const auto& p = row.parameters[(size_t) i];
            SCOPED_TRACE (p.name);
            EXPECT_STREQ (unit->getParameterName (i), p.name);
            EXPECT_STREQ (unit->getParameterUnit (i), p.unit);
            EXPECT_EQ (unit->getDefaultParameter (i), p.defaultValue);
            EXPECT_EQ (unit->getParameterKind (i), p.kind);
            EXPECT_FALSE (unit->isParameterSynced (i));

            for (const auto& d : p.display)
                EXPECT_NEAR (unit->convertFromNormalized (i, d.normalized), d.shown, d.tolerance) << "at x = " << d.normalized;
        }

        // Just beyond the count.
        EXPECT_STREQ (unit->getParameterName (count), "");
        // Beyond the last parameter, the equalizer still answers "dB" and the compressor "%". The
        // compressor also scales by 100 there, while the others return x unchanged.
        EXPECT_STREQ (unit->getParameterUnit (count), row.unitBeyond);
        EXPECT_FLOAT_EQ (unit->convertFromNormalized (count, 0.25f), row.displayScaleBeyond * 0.25f);
        EXPECT_EQ (unit->getParameterKind (count), 0);

        // Index 6 lies beyond every unit listed, and none of them is synced there either.
        EXPECT_FALSE (unit->isParameterSynced (6));
        // The sync range is the same for every unit here: 0 to 16.
        EXPECT_EQ (unit->getSyncMinRate(), 0.0);
        EXPECT_EQ (unit->getSyncMaxRate(), 16.0);
    }
}

TEST (ToneAndDynamicsUnitsMetadata, EqualizerAnswersDecibelsForEveryIndexAboveItsLastAndFilterNothing)
{
    std::unique_ptr<FXUnit> equalizer (createFXUnit (FXUnitType::equalizer));
    std::unique_ptr<FXUnit> filter (createFXUnit (FXUnitType::filter));

    // The equalizer has six parameters, so index 7 lies beyond them and still answers "dB". The
    // filter has four, so indexes 4 and 7 give an empty unit and a default of 0.
    EXPECT_STREQ (equalizer->getParameterUnit (7), "dB");
    EXPECT_STREQ (filter->getParameterUnit (7), "");
    EXPECT_EQ (filter->getDefaultParameter (4), 0.0f);
}

TEST (ToneAndDynamicsUnitsMetadata, OnlyTheDistortionDriveHasTheOneTenthOption)
{
    std::unique_ptr<FXUnit> distortion (createFXUnit (FXUnitType::distortion));

    EXPECT_FALSE (distortion->getParameterOption (0));
    // The option is ignored on any index but 0.
    distortion->setParameterOption (1, true);
    EXPECT_FALSE (distortion->getParameterOption (1));

    distortion->setParameterOption (0, true);
    EXPECT_TRUE (distortion->getParameterOption (0));
    // With the option on, the Drive display shrinks tenfold (1 shows 10 and 0.5 shows 5), while
    // Tone keeps its 2750 at 0.5.
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (0, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (0, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (1, 0.5f), 2750.0f);

    distortion->setParameterOption (0, false);
    EXPECT_FLOAT_EQ (distortion->convertFromNormalized (0, 1.0f), 100.0f);

    for (int type : { FXUnitType::filter, FXUnitType::equalizer, FXUnitType::compressor, FXUnitType::booster, FXUnitType::bitCrush })
    {
        // Each other unit ignores the option even on index 0.
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        unit->setParameterOption (0, true);
        EXPECT_FALSE (unit->getParameterOption (0)) << unit->getName();
    }
}
