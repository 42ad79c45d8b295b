#pragma once

#include "processor/PivrelAudioProcessor.h"

/** The one place where tests and benchmarks look inside the processor, past the host's and the
    window's interfaces: the processor declares the nested type Internals for this and nothing in
    production defines it. Anything reached here is the audio thread's own; touch it only while no
    block runs. */
struct PivrelAudioProcessor::Internals
{
    static BVInsertsDelayLine& delayLine (PivrelAudioProcessor& p) noexcept           { return p.delayLine; }
    static FXRack& rack (PivrelAudioProcessor& p, int row) noexcept                   { return *p.racks[row]; }
    static SlotRequest& slotRequest (PivrelAudioProcessor& p, int row, int slot) noexcept { return p.slotRequests[row][slot]; }

    /** Asks a slot for a unit type as the window and the state reader do: the rack gives the unit
        its working memory, then the request is stored with the flag as given. */
    static void requestSlot (PivrelAudioProcessor& p, int row, int slot, int type, bool activate)
    {
        p.requestSlot (row, slot, type, activate);
    }

    static juce::AudioParameterFloat* hostParameter (const PivrelAudioProcessor& p, int index) noexcept
    {
        return p.hostParameter (index);
    }

    /** Sets a parameter's normalised value without notifying the host, as a state read does. */
    static void setParameter (PivrelAudioProcessor& p, int index, float normalised) noexcept
    {
        p.setHostParameterValue (index, normalised);
    }

    /** Stands in for the tempo that the audio thread reads from the host. */
    static void setTempoBpm (PivrelAudioProcessor& p, double bpm) noexcept     { p.tempoBpm.store (bpm); }

    static void writeState (PivrelAudioProcessor& p, juce::MemoryBlock& destination, bool isPreset)
    {
        p.writeState (destination, isPreset);
    }

    static void readState (PivrelAudioProcessor& p, const void* data, int size, bool isPreset)
    {
        p.readState (data, size, isPreset);
    }

    /** Delivers the change messages waiting to be sent, at once on the calling thread. */
    static void dispatchPendingChangeMessages (PivrelAudioProcessor& p)
    {
        static_cast<juce::ChangeBroadcaster&> (p).dispatchPendingMessages();
    }
};

using ProcessorInternals = PivrelAudioProcessor::Internals;

/** The same for the preset library: its current preset as a plain record, for tests that need a
    state the library's own operations never produce, and what its scans remember of the files. */
struct PresetLibrary::Internals
{
    static PresetEntry& current (PresetLibrary& library) noexcept   { return library.current; }

    /** Lets the next scans trust what the library has read of every file, as they trust files that
        had been left alone a while when they were read: then only a file's stamp tells them that it
        changed. (A test's own files are always fresh, and fresh files are always read again.) */
    static void trustEverythingRead (PresetLibrary& library)
    {
        for (auto& directory : library.knownFiles)
            for (auto& file : directory.second)
                file.second.settled = true;
    }
};
