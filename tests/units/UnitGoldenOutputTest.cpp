// Pins every output bit of every unit type from the factory over the long runs of
// GoldenOutputRun.h. The units' arithmetic is exact by contract: speed work and reshaping must
// leave every hash as it is, and a failure names the unit whose sound moved.
//
// When a deliberate change of a unit's arithmetic moves a hash, run the test with
// PIVREL_PRINT_GOLDEN=1 in the environment: it prints every unit's fresh hashes. Replace a row's
// constant only after the change has been checked by that unit's signal tests.

#include "tests/units/GoldenOutputRun.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using Script = std::vector<golden::Segment> (*)();

std::vector<golden::Segment> vibratoScript()    { return golden::modulationScript (false); }
std::vector<golden::Segment> tremoloScript()    { return golden::modulationScript (true); }

struct GoldenRow
{
    const char* name;
    int type;
    uint64_t variedRunHash;

    // The scripted run, for the units whose events the varied run never produces.
    Script script = nullptr;
    uint64_t scriptedRunHash = 0;
};

const GoldenRow goldenRows[] {
    { "Empty",          FXUnitType::empty,          11870942822976233795ull },
    { "Panner",         FXUnitType::panner,         8405196150303655951ull },
    { "Delay",          FXUnitType::delay,          12039181414939619996ull },
    { "Chorus",         FXUnitType::chorus,         16134953589615893342ull },
    { "Flanger",        FXUnitType::flanger,        18388915340187772047ull },
    { "Phaser",         FXUnitType::phaser,         5962050141150701691ull },
    { "Reverb",         FXUnitType::reverb,         10624381007470326449ull },
    { "Vibrato",        FXUnitType::vibrato,        5767276312585512211ull, vibratoScript, 0x2179ceb055a9473full },
    { "Tremolo",        FXUnitType::tremolo,        10799499366528423666ull, tremoloScript, 0x0f47ed7e6af68a77ull },
    { "Equalizer",      FXUnitType::equalizer,      8446687471133956015ull },
    { "Compressor",     FXUnitType::compressor,     1177892699720351986ull, golden::compressorScript, 0xd4d2add520a9be4dull },
    { "Booster",        FXUnitType::booster,        3651234242527369837ull },
    { "Distortion",     FXUnitType::distortion,     15180951069434440709ull },
    { "MultibandGate",  FXUnitType::multibandGate,  12579979339194851181ull },
    { "PitchShift",     FXUnitType::pitchShift,     3901238155012571441ull },
    { "TapeSaturation", FXUnitType::tapeSaturation, 12574945765885649070ull },
    { "Filter",         FXUnitType::filter,         6419596544571258038ull },
    { "StereoWidth",    FXUnitType::stereoWidth,    11509215353813921155ull },
    { "BitCrush",       FXUnitType::bitCrush,       4596597652783364350ull },
};

bool printingFreshHashes()
{
    const char* setting = std::getenv ("PIVREL_PRINT_GOLDEN");
    return setting != nullptr && std::strcmp (setting, "1") == 0;
}

void PrintTo (const GoldenRow& row, std::ostream* out)     { *out << row.name; }

class UnitGoldenOutput : public ::testing::TestWithParam<GoldenRow> {};

TEST_P (UnitGoldenOutput, EveryOutputBitMatchesItsPinnedHash)
{
    const auto& row = GetParam();
    const uint64_t varied = golden::hashOfVariedRun (row.type);
    const uint64_t scripted = row.script != nullptr ? golden::hashOfScriptedRun (row.type, row.script()) : 0;

    if (printingFreshHashes())
    {
        std::cout << "fresh golden hashes of " << row.name << ": varied run " << varied << "ull";

        if (row.script != nullptr)
            std::cout << ", scripted run 0x" << std::hex << std::setw (16) << std::setfill ('0') << scripted
                      << std::dec << std::setfill (' ') << "ull";

        std::cout << std::endl;
    }

    EXPECT_EQ (varied, row.variedRunHash) << row.name << ": the varied run's output moved";

    if (row.script != nullptr)
    {
        EXPECT_EQ (scripted, row.scriptedRunHash) << row.name << ": the scripted run's output moved (0x"
                                                  << std::hex << scripted << ")";
    }
}

std::string goldenRowName (const ::testing::TestParamInfo<GoldenRow>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P (EveryUnitType, UnitGoldenOutput, ::testing::ValuesIn (goldenRows), goldenRowName);

TEST (UnitGoldenOutput, TheRowsCoverEveryUnitType)
{
    std::vector<bool> seen ((size_t) FXUnitType::numTypes, false);

    for (const auto& row : goldenRows)
        seen[(size_t) row.type] = true;

    for (int type = 0; type < FXUnitType::numTypes; ++type)
        EXPECT_TRUE (seen[(size_t) type]) << "type " << type;
}
} // namespace
