// pivrel_factory_presets: writes the factory preset bank that ships with Pivrel.
//
// Every preset below is written out as the values a user sees on the panels (milliseconds, percent,
// hertz, decibels, note values, switch positions), by parameter name. The program turns them into
// the plug-in's normalised values through the units' own display conversions, so a preset reads
// like a recipe and a typing error in a name or a value out of a control's range stops the program
// instead of shipping. "Basic"/"4th", the preset the plug-in starts on, is the built-in default
// state byte for byte, so a first start sounds the same with or without the bank installed.
//
// The bank is committed under resources/factory-presets; after changing a recipe run
//   cmake --build <build> --target pivrel_factory_presets
//   <build>/tools/presets/pivrel_factory_presets <repo>/resources/factory-presets
// and commit the result. The integration tests check that the committed files are what this program
// writes, and play every one of them through the plug-in binary.
//
// Rules of the preset form that shape the recipes: loading a preset never loads Freeze, sets Mix to
// 50 % (or keeps it while the mix lock is on) and sets Feedback Mode to "NORM"; so a recipe names
// none of them, and a preset that holds its sound does so with Feedback at 100 % and a Loop rack
// that neither loses nor gains level. Saturators and reverbs gain more than they seem at low levels:
// inside the loop they need their output turned down, or they keep the repeats going for ever.

#include "presets/PresetFileHeader.h"
#include "presets/PresetFormat.h"
#include "processor/NoteValue.h"
#include "processor/ParameterDescriptor.h"
#include "processor/PivrelWindowInterface.h"
#include "units/FXUnitFactory.h"

#include <PivrelBinaryData.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
//==================================================================================================
// Recipes

enum Rack { pre = 0, loop = 1, post = 2 };

/** One control as the user sets it: a number in the control's display unit, or a word (a note
    value such as "8th." or "4tht", "On"/"Off", or a choice named in choiceLabels below). */
struct Setting
{
    Setting (const char* n, double v) : name (n), value (v) {}
    Setting (const char* n, int v) : name (n), value (v) {}
    Setting (const char* n, const char* t) : name (n), text (t) {}

    const char* name;
    double value = 0.0;
    const char* text = nullptr;
};

/** A unit in a rack slot, switched on, with the settings that differ from the unit's defaults. */
struct SlotRecipe
{
    Rack rack;
    int slot;              ///< 0..3
    int type;              ///< FXUnitType
    std::vector<Setting> settings;
};

struct PresetRecipe
{
    const char* folder;    ///< directory name: "NN_Display Name"
    const char* file;      ///< file name without extension: "NN_Display Name"
    std::vector<Setting> delay;       ///< delay-section settings; the rest stay at their defaults
    std::vector<SlotRecipe> slots;    ///< the other slots stay empty
};

/** The bank beside "Basic"/"4th". Times noted as notes follow the host tempo (Sync "On"). */
const std::vector<PresetRecipe>& recipes()
{
    using namespace FXUnitType;

    // The delay section of "Basic"/"4th": a light, slow modulation that keeps repeats alive.
    const auto basic = [] (const char* note, double feedback)
    {
        return std::vector<Setting> { { "Sync", "On" }, { "Time", note }, { "Feedback", feedback },
                                      { "Modulation Mix", 16 }, { "Modulation Freq", 0.2 },
                                      { "Modulation Depth", 31 } };
    };

    static const std::vector<PresetRecipe> bank
    {
        //------------------------------------------------------------------------------------------
        // Basic: clean echoes on the common note values, the family of "4th".
        { "01_Basic", "01_16th", basic ("16th", 30), {} },
        { "01_Basic", "02_8th", basic ("8th", 40), {} },
        { "01_Basic", "04_8th Dotted", basic ("8th.", 45), {} },
        { "01_Basic", "05_4th Triplet", basic ("4tht", 45), {} },

        //------------------------------------------------------------------------------------------
        // Tape and modulation: saturated, darkened, wavering repeats.
        { "02_Tape & Modulation", "01_Tape Slap",
          { { "Time", 120 }, { "Feedback", 15 },
            { "Modulation Mix", 60 }, { "Modulation Freq", 0.8 }, { "Modulation Depth", 5 } },
          { { loop, 0, tapeSaturation, { { "Input", 6 }, { "Output", -6 }, { "Gloss", 50 }, { "Quality", 40 } } },
            { loop, 1, filter, { { "Frequency", 6000 } } } } },

        { "02_Tape & Modulation", "02_Worn Tape",
          { { "Time", 330 }, { "Feedback", 70 },
            { "Modulation Mix", 70 }, { "Modulation Freq", 0.45 }, { "Modulation Depth", 15 } },
          // worn tape drives hard even at 0 dB in: its output sits low so the loop gain stays below one
          { { loop, 0, tapeSaturation, { { "Output", -5 }, { "Gloss", 30 }, { "Quality", 25 } } },
            { loop, 1, equalizer, { { "Lo Cut", 110 } } },
            { loop, 2, filter, { { "Frequency", 3200 }, { "Resonance", 10 } } } } },

        { "02_Tape & Modulation", "03_Chorus Echo",
          { { "Sync", "On" }, { "Time", "4th." }, { "Feedback", 40 }, { "Modulation Mix", 0 } },
          { { loop, 0, chorus, { { "Speed", 0.6 }, { "Amount", 40 }, { "Stereo", 80 }, { "Mix", 50 } } },
            { loop, 1, filter, { { "Frequency", 8000 } } } } },

        { "02_Tape & Modulation", "04_Analog Drift",
          { { "Time", 420 }, { "Feedback", 70 },
            { "Modulation Mix", 50 }, { "Modulation Freq", 0.25 }, { "Modulation Depth", 25 } },
          { { loop, 0, filter, { { "Frequency", 2200 } } },
            { loop, 1, tapeSaturation, { { "Output", -6 }, { "Gloss", 60 }, { "Quality", 40 } } } } },

        //------------------------------------------------------------------------------------------
        // Rhythm and space: echoes placed in time and across the stereo field.
        { "03_Rhythm & Space", "01_Ping-Pong 8th",
          { { "Sync", "On" }, { "Time", "8th" }, { "Feedback", 50 }, { "Modulation Mix", 0 } },
          // one panner cycle a beat: every 8th echo lands on the other side
          { { post, 0, panner, { { "Width", 100 }, { "Waveform", "Square" }, { "Sync", "On" }, { "Rate", "4th" } } } } },

        { "03_Rhythm & Space", "02_Ping-Pong Dotted",
          { { "Sync", "On" }, { "Time", "8th." }, { "Feedback", 50 }, { "Modulation Mix", 0 } },
          { { post, 0, panner, { { "Width", 100 }, { "Waveform", "Square" }, { "Sync", "On" }, { "Rate", "4th." } } } } },

        { "03_Rhythm & Space", "03_Sliced 16ths",
          { { "Sync", "On" }, { "Time", "4th" }, { "Feedback", 45 }, { "Modulation Mix", 0 } },
          { { post, 0, tremolo, { { "Depth", 100 }, { "Sync", "On" }, { "Frequency", "16th" } } } } },

        { "03_Rhythm & Space", "04_Dub Throw",
          { { "Sync", "On" }, { "Time", "4th." }, { "Feedback", 80 },
            { "Modulation Mix", 30 }, { "Modulation Freq", 0.3 }, { "Modulation Depth", 10 } },
          { { loop, 0, filter, { { "Frequency", 1200 }, { "Resonance", 35 }, { "Type", "Band-pass" } } },
            { loop, 1, tapeSaturation, { { "Output", -6 } } },
            { post, 0, reverb, { { "Size", 50 }, { "Mix", 20 } } } } },

        { "03_Rhythm & Space", "05_Wide Drift",
          { { "Sync", "On" }, { "Time", "4tht" }, { "Feedback", 55 },
            { "Modulation Mix", 20 }, { "Modulation Freq", 0.2 }, { "Modulation Depth", 20 } },
          // a slow, partial pan inside the loop moves every repeat a little further
          { { loop, 0, panner, { { "Width", 40 }, { "Rate", 0.3 } } },
            { post, 0, filter, { { "Frequency", 250 }, { "Type", "High-pass" } } },
            { post, 1, stereoWidth, { { "Width", 160 } } } } },

        //------------------------------------------------------------------------------------------
        // Textures: pitched and endless repeats from the Loop rack.
        { "04_Textures", "01_Rising Octaves",
          { { "Sync", "On" }, { "Time", "4th" }, { "Feedback", 55 }, { "Modulation Mix", 0 } },
          // every repeat an octave above the last, until the feedback filters take it away
          { { loop, 0, pitchShift, { { "Pitch", 100 } } },
            { post, 0, reverb, { { "Size", 60 }, { "Mix", 30 }, { "Width", 100 } } } } },

        { "04_Textures", "02_Falling Octaves",
          { { "Sync", "On" }, { "Time", "4th" }, { "Feedback", 60 }, { "Modulation Mix", 0 } },
          { { loop, 0, pitchShift, { { "Pitch", -100 } } },
            { post, 0, reverb, { { "Size", 60 }, { "Mix", 25 }, { "Width", 100 } } } } },

        { "04_Textures", "03_Echo Cathedral",
          { { "Time", 800 }, { "Feedback", 90 }, { "Limiter Threshold", -3 },
            { "Modulation Mix", 40 }, { "Modulation Freq", 0.15 }, { "Modulation Depth", 20 } },
          // the repeats circle for many seconds through a slow chorus and a gentle top cut; the hall
          // comes after the loop, since a reverb inside it gains more than the feedback takes away
          { { loop, 0, chorus, { { "Speed", 0.3 }, { "Amount", 30 }, { "Stereo", 100 }, { "Mix", 30 } } },
            { loop, 1, filter, { { "Frequency", 6000 } } },
            { post, 0, reverb, { { "Size", 85 }, { "Damping", 60 }, { "Width", 100 }, { "Mix", 35 } } } } },

        { "04_Textures", "04_Lo-Fi Looper",
          { { "Sync", "On" }, { "Time", "1 bar" }, { "Feedback", 100 }, { "Modulation Mix", 0 },
            { "Limiter Threshold", -3 } },
          // a one-bar loop that holds what was played, a little grainier on every pass
          { { pre, 0, filter, { { "Frequency", 80 }, { "Type", "High-pass" } } },
            { loop, 0, bitCrush, { { "Bits", 12 } } } } },
    };

    return bank;
}

/** Words for switch and choice controls, by unit type and parameter name, in display-value order. */
struct ChoiceLabels { int type; const char* parameter; std::vector<const char*> labels; };

const std::vector<ChoiceLabels> choiceLabels
{
    { FXUnitType::filter, "Type", { "Low-pass", "Band-pass", "High-pass" } },
    { FXUnitType::panner, "Waveform", { "Cosine", "Square" } },
    { FXUnitType::compressor, "Type", { "Slow", "Fast" } },
};

//==================================================================================================
// Turning displayed values into normalised ones

[[noreturn]] void fail (const std::string& message)
{
    throw std::runtime_error (message);
}

/** The normalised value at which a non-decreasing display mapping shows target: within a step of a
    stepped control the plainest value (0, 1 or 0.5, else the middle of the step). */
float normalisedFor (const std::function<float (float)>& display, double target, const std::string& what)
{
    const double tolerance = 1.0e-4 * std::max (1.0, std::abs (target));

    for (int i = 0; i < 100; ++i)
        if (display ((float) (i + 1) / 100.0f) < display ((float) i / 100.0f))
            fail (what + ": the control's display is not rising; give it a word");

    // the first value showing at least target, and the last showing at most target
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 60; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (display ((float) mid) >= target - tolerance ? hi : lo) = mid;
    }
    const double first = display ((float) lo) >= target - tolerance ? lo : hi;

    lo = 0.0; hi = 1.0;
    for (int i = 0; i < 60; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (display ((float) mid) <= target + tolerance ? lo : hi) = mid;
    }
    const double last = display ((float) hi) <= target + tolerance ? hi : lo;

    float x = (float) first;

    if (last - first > 1.0e-3)
    {
        x = (float) (0.5 * (first + last));

        for (const float plain : { 0.0f, 1.0f, 0.5f })
            if (plain >= first && plain <= last)
            {
                x = plain;
                break;
            }
    }

    // the shortest decimal that shows the same value, so that the files hold plain numbers
    for (double scale = 10.0; scale <= 1.0e6; scale *= 10.0)
    {
        const auto rounded = (float) (std::round ((double) x * scale) / scale);

        if (rounded >= 0.0f && rounded <= 1.0f && std::abs ((double) display (rounded) - target) <= tolerance)
        {
            x = rounded;
            break;
        }
    }

    const double shown = display (x);
    const double range = std::abs ((double) display (1.0f) - (double) display (0.0f));

    if (std::abs (shown - target) > std::max (tolerance, 0.002 * range))
        fail (what + ": " + std::to_string (target) + " lies outside the control's range (closest "
              + std::to_string (shown) + ")");

    return x;
}

/** The index in the note table of a name as the panels show it: base name and modifier ("8th.",
    "4tht", "1 bar"). */
int noteIndexNamed (const std::string& name)
{
    for (int i = 0; i < numNoteValues; ++i)
        if (name == std::string (noteBaseNames[noteValues[i].baseIndex]) + noteModifierNames[noteValues[i].modifierIndex])
            return i;

    return -1;
}

/** The normalised value that selects note index i between lo and hi: the middle of its span. */
float normalisedForNote (int index, int lo, int hi, const std::string& what)
{
    if (index < lo || index > hi)
        fail (what + ": the note lies outside the control's range");

    // index = lo + trunc ((hi - lo) * (1 - x)); only x = 0 reaches the shortest note
    const float x = index == hi ? 0.0f : (float) (((double) (hi - index) - 0.5) / (double) (hi - lo));

    if (noteValueIndexFor (x, lo, hi) != index)
        fail (what + ": no value selects the note");

    return x;
}

//==================================================================================================
// Building a state

// The preset form: the values of host parameters 0..93 (Feedback Mode, the last, is not stored),
// then each slot's unit type, rack by rack.
constexpr int numStoredValues = 94;
constexpr int numSlots = PivrelWindowInterface::numRacks * PivrelWindowInterface::numSlotsPerRack;
static_assert (numStoredValues * 4 + numSlots * 4 == PresetFormat::payloadSize,
               "the preset form is the stored parameter values and the slot types");

// Slot parameter 6 is the slot's on/off switch; the pitch shifter's parameter 2 is its Range.
constexpr int slotSwitchParameter = 6;
constexpr int pitchShifterRangeParameter = 2;

struct State
{
    float values[numStoredValues] {};
    int32_t types[numSlots] {};

    juce::MemoryBlock toPresetForm() const
    {
        juce::MemoryOutputStream out;

        for (const auto v : values)
            out.writeFloat (v);

        for (const auto t : types)
            out.writeInt (t);

        return out.getMemoryBlock();
    }
};

void applyDelaySettings (State& state, const std::vector<Setting>& settings, const std::string& preset)
{
    for (const auto& row : delayParameters)
        if (row.index < numStoredValues)
            state.values[row.index] = row.normalisedDefault();

    bool synced = false;

    for (const auto& s : settings)
        if (std::strcmp (s.name, "Sync") == 0)
            synced = s.text != nullptr && std::strcmp (s.text, "On") == 0;

    for (const auto& s : settings)
    {
        const auto what = preset + ", " + s.name;
        const ParameterDescriptor* row = nullptr;

        for (const auto& r : delayParameters)
            if (std::strcmp (r.name, s.name) == 0)
                row = &r;

        if (row == nullptr)
            fail (what + ": no such delay control");

        if (row->index == DelayParameter::mix || row->index == DelayParameter::freeze
            || row->index == DelayParameter::freezeMode || row->index == DelayParameter::feedbackMode)
            fail (what + ": a preset never sets this control");

        float& value = state.values[row->index];

        if (row->index == DelayParameter::time && synced)
        {
            if (s.text == nullptr)
                fail (what + ": with Sync on the time is a note");

            value = normalisedForNote (noteIndexNamed (s.text), 0, numNoteValues - 1, what);
        }
        else if (row->choiceLabels != nullptr)
        {
            if (s.text == nullptr || (std::strcmp (s.text, row->choiceLabels[0]) != 0 && std::strcmp (s.text, row->choiceLabels[1]) != 0))
                fail (what + ": give one of the choices");

            value = std::strcmp (s.text, row->choiceLabels[1]) == 0 ? 1.0f : 0.0f;
        }
        else
        {
            if (s.text != nullptr)
                fail (what + ": give a number" + (row->index == DelayParameter::time ? " (or Sync \"On\" for a note)" : ""));

            value = normalisedFor ([row] (float x) { return row->toDisplay (x); }, s.value, what);
        }
    }
}

void applySlot (State& state, const SlotRecipe& recipe, const std::string& preset)
{
    const auto where = preset + ", " + (recipe.rack == pre ? "Pre" : recipe.rack == loop ? "Loop" : "Post")
                     + " slot " + std::to_string (recipe.slot + 1);

    if (recipe.slot < 0 || recipe.slot >= PivrelWindowInterface::numSlotsPerRack || recipe.type <= FXUnitType::empty || recipe.type >= FXUnitType::numTypes)
        fail (where + ": no such slot or unit");

    auto& type = state.types[PivrelWindowInterface::numSlotsPerRack * (int) recipe.rack + recipe.slot];

    if (type != FXUnitType::empty)
        fail (where + ": the slot is used twice");

    type = recipe.type;

    std::unique_ptr<FXUnit> unit (createFXUnit (recipe.type));
    unit->init();
    unit->setParameterOption (0, recipe.rack == loop);   // the Loop rack's distortion works at a tenth of its drive

    float values[6] {};
    const int count = unit->getNumParameters();

    for (int p = 0; p < count; ++p)
        values[p] = unit->getDefaultParameter (p);

    std::vector<std::pair<int, std::string>> notes;

    for (const auto& s : recipe.settings)
    {
        const auto what = where + ", " + unit->getName() + " " + s.name;
        int p = 0;

        while (p < count && std::strcmp (unit->getParameterName (p), s.name) != 0)
            ++p;

        if (p == count)
            fail (what + ": no such control");

        const auto display = [&unit, p] (float x) { return unit->convertFromNormalized (p, x); };

        if (s.text == nullptr)
        {
            values[p] = normalisedFor (display, s.value, what);
            continue;
        }

        if (noteIndexNamed (s.text) >= 0)
        {
            notes.emplace_back (p, s.text);
            continue;
        }

        // a switch is on from one half up, whatever its display shows
        if (std::strcmp (s.text, "On") == 0 || std::strcmp (s.text, "Off") == 0)
        {
            values[p] = std::strcmp (s.text, "On") == 0 ? 1.0f : 0.0f;
            continue;
        }

        double shown = -1.0;

        for (const auto& c : choiceLabels)
            if (c.type == recipe.type && std::strcmp (c.parameter, s.name) == 0)
                for (size_t i = 0; i < c.labels.size(); ++i)
                    if (std::strcmp (c.labels[i], s.text) == 0)
                        shown = (double) i;

        if (shown < 0.0)
            fail (what + ": unknown word \"" + s.text + "\"");

        values[p] = normalisedFor (display, shown, what);
    }

    for (int p = 0; p < count; ++p)
        unit->setParameter (p, values[p]);

    for (const auto& [p, name] : notes)
    {
        const auto what = where + ", " + unit->getName() + " " + unit->getParameterName (p);

        if (! unit->isParameterSynced (p))
            fail (what + ": a note needs the unit's Sync on");

        values[p] = normalisedForNote (noteIndexNamed (name), lowestNoteIndexForRate (unit->getSyncMinRate()),
                                       highestNoteIndexForRate (unit->getSyncMaxRate()), what);
    }

    const auto slotParameter = [&recipe] (int p) { return PivrelWindowInterface::slotParameterIndex ((int) recipe.rack, recipe.slot, p); };

    for (int p = 0; p < 6; ++p)
        state.values[slotParameter (p)] = p < count ? values[p] : 0.0f;

    state.values[slotParameter (slotSwitchParameter)] = 0.0f;   // on

    // Loading a preset puts the pitch shifter's Range at its full span; the file says the same.
    if (recipe.type == FXUnitType::pitchShift)
        state.values[slotParameter (pitchShifterRangeParameter)] = 1.0f;
}

juce::MemoryBlock presetFormOf (const PresetRecipe& recipe)
{
    const auto name = std::string (recipe.folder) + "/" + recipe.file;
    State state;
    applyDelaySettings (state, recipe.delay, name);

    for (const auto& slot : recipe.slots)
        applySlot (state, slot, name);

    return state.toPresetForm();
}

//==================================================================================================
void writePreset (const juce::File& root, const char* folder, const char* file, juce::MemoryBlock payload)
{
    PresetFileHeader::addTo (payload, PresetFormat::headerVersion);

    const auto target = root.getChildFile (folder).getChildFile (juce::String (file) + "." + PresetFormat::extension);

    if (! target.getParentDirectory().createDirectory() || ! target.replaceWithData (payload.getData(), payload.getSize()))
        fail ("cannot write " + target.getFullPathName().toStdString());

    std::printf ("%s\n", target.getFullPathName().toRawUTF8());
}

int writeBank (const juce::File& root)
{
    // "Basic"/"4th" is the built-in default state itself.
    writePreset (root, "01_Basic", "03_4th",
                 juce::MemoryBlock (PivrelBinaryData::default_state_bin, (size_t) PivrelBinaryData::default_state_binSize));

    for (const auto& recipe : recipes())
        writePreset (root, recipe.folder, recipe.file, presetFormOf (recipe));

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 || std::strcmp (argv[1], "--help") == 0)
    {
        std::fprintf (stderr, "Usage: pivrel_factory_presets OUTPUT_FOLDER\n"
                              "Writes the factory preset bank into OUTPUT_FOLDER (one sub-folder per category).\n");
        return argc == 2 ? 0 : 2;
    }

    try
    {
        return writeBank (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "pivrel_factory_presets: %s\n", e.what());
        return 1;
    }
}
