#include "processor/PivrelAudioProcessor.h"

#include "processor/NoteValue.h"
#include "units/FXUnitType.h"

#include <cmath>
#include <limits>

// The state block, all numbers little-endian, floats IEEE-754 single precision:
//
//   offset  size  field
//        0   376  94 float32: normalised values of host parameters 0..93
//      376    48  12 int32: requested unit type of each slot, Pre 0..3, Loop 0..3, Post 0..3
//   ---- preset form ends here (424 bytes) ----
//      424    13  reserved zeros: int32, int32, one byte, int32
//      437     4  int32 layoutMode
//      441     4  int32 shownRackRow
//      445     4  int32 mixLock
//      449     4  float32: normalised value of host parameter 94 (Feedback Mode)
//   ---- 453 bytes ----
//      453     4  int32 hash of the current preset's folder name  } only while a library
//      457     4  int32 hash of the current preset's name         } preset is current
//
// The block carries no version and no length: the caller says which form it holds. A short block
// is absorbed field by field: whatever is missing reads as zero.

namespace
{
    constexpr int numStoredParameters = 94;
    constexpr int pitchShifterRangeParameter = 2;

    static_assert (numStoredParameters * 4 + PivrelAudioProcessor::numRacks * PivrelAudioProcessor::numSlotsPerRack * 4
                       == PivrelAudioProcessor::presetStateSize,
                   "the preset form is the parameter values and the slot types");

    /** Reads an int32; `whole` tells whether all four bytes were there (a short read gives 0). */
    int32_t readIntNotingWhole (juce::MemoryInputStream& in, bool& whole)
    {
        whole = in.getNumBytesRemaining() >= 4;
        return in.readInt();
    }
}

/** Applies a stored value without notifying the host. The parameter limits it to 0..1; a value
    that is not finite (a corrupt block) counts as a missing one. */
void PivrelAudioProcessor::applyStoredValue (int index, float value)
{
    setHostParameterValue (index, std::isfinite (value) ? value : 0.0f);
}

/** Hands the delay time that Time and Sync now select to the delay engine, which applies it at
    the start of its next block; the calling thread never moves the line's read position.

    Synced: the note length at the current tempo and effective sample rate, at most 8 seconds
    (delayTimeLimited tells whether it was cut), reached at once. Free: Time × 4 seconds at the
    line's rate, reached over half a second.

    Both read the rate the delay line published: the host may change the processor's own rate on
    another thread meanwhile (it prepares while a state read runs), so that one is never read here. */
void PivrelAudioProcessor::requestDelayTimeFromParameters()
{
    const float time = getParameterValue (DelayParameter::time);
    const float sync = getParameterValue (DelayParameter::sync);
    const float lineRate = delayLine.getSampleRateFromAnyThread();

    if (sync >= 0.5f)
    {
        const double sampleRate = juce::jmax (44100.0, (double) lineRate);
        const int index = noteValueIndexFor (time, 0, numNoteValues - 1);
        const auto samples = (float) (((1.0 / noteValueAt (index)) * (60.0 / tempoBpm.load())) * sampleRate);
        const float limit = 8.0f * (float) sampleRate;

        delayTimeLimited.store (samples > limit);
        delayLine.requestDelayTime (juce::jmin (samples, limit), true);
    }
    else
    {
        delayLine.requestDelayTime (time * 4.0f * lineRate, false);
    }
}

void PivrelAudioProcessor::writeState (juce::MemoryBlock& destination, bool isPreset)
{
    juce::MemoryOutputStream out (destination, true);

    for (int i = 0; i < numStoredParameters; ++i)
        out.writeFloat (getParameterValue (i));

    for (auto& row : slotRequests)
    {
        for (auto& request : row)
        {
            const auto type = request.type.load();
            out.writeInt (FXUnitType::isValid (type) ? type : 0);
        }
    }

    if (isPreset)
        return;

    out.writeInt (0);
    out.writeInt (0);
    out.writeByte (0);
    out.writeInt (0);

    out.writeInt (layoutMode.load());
    out.writeInt (shownRackRow.load());
    out.writeInt (mixLock.load());
    out.writeFloat (getParameterValue (DelayParameter::feedbackMode));

    int folderNameHash = 0, presetNameHash = 0;

    if (presetLibrary.getCurrentNameHashes (folderNameHash, presetNameHash))
    {
        out.writeInt (folderNameHash);
        out.writeInt (presetNameHash);
    }
}

void PivrelAudioProcessor::readState (const void* data, int size, bool isPreset)
{
    // A negative size, or no data at all, is an empty block.
    static const char noBytes = 0;
    const bool hasBytes = data != nullptr && size > 0;
    juce::MemoryInputStream in (hasBytes ? data : &noBytes, hasBytes ? (size_t) size : 0, false);

    readStoredParameterValues (in, isPreset);
    readStoredSlotTypes (in);

    if (isPreset)
        applyPresetOnlyValues();
    else
        readHostTrailer (in);

    requestDelayTimeFromParameters();
    sendChangeMessage();
}

/** Parameter values 0..93. Freeze never loads; a preset leaves Mix alone under the mix lock and
    sets it to one half otherwise. */
inline void PivrelAudioProcessor::readStoredParameterValues (juce::MemoryInputStream& in, bool isPreset)
{
    for (int i = 0; i < numStoredParameters; ++i)
    {
        const float value = in.readFloat();

        if (i == DelayParameter::freeze)
            continue;

        if (isPreset && i == DelayParameter::mix)
        {
            if (mixLock.load() == 0)
                applyStoredValue (i, 0.5f);

            continue;
        }

        applyStoredValue (i, value);
    }
}

/** Slot types: the audio thread switches the units at its next block. */
inline void PivrelAudioProcessor::readStoredSlotTypes (juce::MemoryInputStream& in)
{
    for (int r = 0; r < numRacks; ++r)
    {
        for (int s = 0; s < numSlotsPerRack; ++s)
        {
            const auto type = in.readInt();
            requestSlot (r, s, FXUnitType::isValid (type) ? type : FXUnitType::empty, false);
        }
    }
}

/** What a preset does not carry: Feedback Mode goes to NORM, and the Range parameter of every
    slot asked for a pitch shifter to 1. */
inline void PivrelAudioProcessor::applyPresetOnlyValues()
{
    applyStoredValue (DelayParameter::feedbackMode, 0.0f);

    for (int r = 0; r < numRacks; ++r)
        for (int s = 0; s < numSlotsPerRack; ++s)
            if (slotRequests[r][s].type.load() == FXUnitType::pitchShift)
                applyStoredValue (slotParameterIndex (r, s, pitchShifterRangeParameter), 1.0f);
}

/** The host form's trailer: the reserved bytes, the window's layout and rack row, the mix lock and
    Feedback Mode, each missing one read as zero; then the current library preset, which is the one
    the name hashes find, or none when they find nothing or are missing. */
inline void PivrelAudioProcessor::readHostTrailer (juce::MemoryInputStream& in)
{
    in.readInt();
    in.readInt();
    in.readByte();
    in.readInt();

    bool whole = false;

    const auto layout = readIntNotingWhole (in, whole);
    layoutMode.store (whole && layout > 0 ? 1 : 0);

    const auto row = readIntNotingWhole (in, whole);
    shownRackRow.store (! whole ? 0 : (row >= 0 && row <= 2 ? row : 1));

    mixLock.store (in.isExhausted() ? 0 : in.readInt());

    applyStoredValue (DelayParameter::feedbackMode, in.isExhausted() ? 0.0f : in.readFloat());

    // The hashes are the only thing that ties the restored sound to a library preset: a block
    // without them (written while no library preset was current, or cut short) names none, so the
    // preset that was current before no longer describes what plays.
    if (in.isExhausted())
    {
        presetLibrary.detachCurrentPresetKeepingItsName();
        return;
    }

    const auto folderNameHash = in.readInt();
    const auto presetNameHash = in.readInt();
    presetLibrary.selectPresetByNameHashes (folderNameHash, presetNameHash);
}
