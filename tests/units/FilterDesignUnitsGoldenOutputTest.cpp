// Pins every output bit of the units whose filter sections and parameter ramps share one design
// (delay, chorus, flanger, phaser, auto-panner, equalizer, booster, distortion, filter) over a
// long, varied run (see GoldenOutputRun.h). A change that moves one of these hashes changes that
// unit's sound; one that only moves code into a shared piece must not.

#include "tests/units/GoldenOutputRun.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace
{
struct GoldenRow
{
    const char* name;
    int type;
    uint64_t hash;
};

const GoldenRow goldenRows[] {
    { "Delay",      FXUnitType::delay,      12039181414939619996ull },
    { "Chorus",     FXUnitType::chorus,     16134953589615893342ull },
    { "Flanger",    FXUnitType::flanger,    18388915340187772047ull },
    { "Phaser",     FXUnitType::phaser,     5962050141150701691ull },
    { "Panner",     FXUnitType::panner,     8405196150303655951ull },
    { "Equalizer",  FXUnitType::equalizer,  8446687471133956015ull },
    { "Booster",    FXUnitType::booster,    3651234242527369837ull },
    { "Distortion", FXUnitType::distortion, 15180951069434440709ull },
    { "Filter",     FXUnitType::filter,     6419596544571258038ull },
};

void PrintTo (const GoldenRow& row, std::ostream* out)     { *out << row.name; }

class FilterDesignUnitsGoldenOutput : public ::testing::TestWithParam<GoldenRow> {};

TEST_P (FilterDesignUnitsGoldenOutput, VariedRunKeepsEveryOutputBit)
{
    EXPECT_EQ (golden::hashOfVariedRun (GetParam().type), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P (SharedDesigns, FilterDesignUnitsGoldenOutput, ::testing::ValuesIn (goldenRows),
                          [] (const ::testing::TestParamInfo<GoldenRow>& row) { return std::string (row.param.name); });
} // namespace
