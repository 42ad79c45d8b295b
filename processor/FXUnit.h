#pragma once

#include "processor/UnitParameterInfo.h"

/** The interface of an insert effect.

    Every slot of the three racks holds one instance of each unit type for the processor's whole
    life; the editor's unit panels own further, never-initialised "display units" that only answer
    names, labels, defaults, display conversions and sync ranges.

    Parameters are normalised values 0..1 at this interface. `process` works in place on `count`
    consecutive frames of four floats ([left, right, 0, 0]); the processor always passes one frame.

    Threads: construction and `init` on the message thread; `setSampleRate`, `reset` and `prepare`
    on the host's preparation thread; parameter setters, sync calls and processing on the audio
    thread, where nothing may allocate, lock, log or throw.
*/
class FXUnit
{
public:
    virtual ~FXUnit() = default;

    /** Starts every parameter at its default with no ramp running and allocates what the unit
        needs at its construction-time sample rate. Called exactly once by the owning rack. */
    virtual void init() = 0;

    /** Clears the signal state (delay lines, filter and envelope memories). */
    virtual void reset() = 0;

    /** Takes the effective sample rate (at least 44,100) and rebuilds rate-dependent state. */
    virtual void setSampleRate (float rate) = 0;

    /** Whether the unit holds its working memory: the large buffers sized by the sample rate (an
        echo line, a reverberator's combs) that only processing reads. A unit holds it from
        construction on. One let go of it (false) frees it and sizes none in init or setSampleRate,
        keeping every other setting, and must not be processed; taking it again (true) allocates it
        for the current rate, cleared, as a reset would leave it. Units with no such memory ignore
        this. Message or preparation thread only, never while the audio thread runs the unit. */
    virtual void holdWorkingMemory (bool hold)                          { (void) hold; }

    /** The metadata operations (count, names, labels, defaults, display conversion, kind) answer
        from the unit's parameter table; a unit overrides one only where its answer also follows
        its state. */
    virtual int getNumParameters()                                      { return metadata->size(); }

    /** The normalised value last set for the parameter. */
    virtual float getParameter (int index) = 0;

    /** Sets a parameter from its normalised value; indices at or beyond the count are ignored. */
    virtual void setParameter (int index, float normalized) = 0;

    /** The normalised default; 0 at or beyond the count. */
    virtual float getDefaultParameter (int index)                       { return metadata->defaultOf (index); }

    /** The value shown to the user for a normalised value, in the unit of getParameterUnit. */
    virtual float convertFromNormalized (int index, float normalized)   { return metadata->toDisplay (index, normalized); }

    virtual float getDisplayValue (int index)                           { return convertFromNormalized (index, getParameter (index)); }

    virtual int getParameterKind (int index)                            { return metadata->kindOf (index); }

    virtual const char* getName() = 0;

    /** The parameter's display name; the empty text at or beyond the count. */
    virtual const char* getParameterName (int index)                    { return metadata->nameOf (index); }

    virtual const char* getParameterUnit (int index)                    { return metadata->labelOf (index); }

    /** A clean start at the current settings: clear state and/or jump every ramp to its target. */
    virtual void prepare() = 0;

    virtual void setBypassed (bool on)                                  { bypassed = on; }
    virtual bool isBypassed()                                           { return bypassed; }

    /** Runs once when a flagged slot request makes this unit active (after reset). */
    virtual void onActivated()                                          {}

    virtual void process (float* frames, int count) = 0;

    /** Runs instead of process while bypassed: the frames pass unchanged and the state stays frozen. */
    virtual void processBypassed (float* frames, int count)             { (void) frames; (void) count; }

    virtual bool getParameterOption (int index)                         { (void) index; return false; }
    virtual void setParameterOption (int index, bool on)                { (void) index; (void) on; }

    /** True while the parameter follows the host tempo. Index 6 stands for the slot's on/off switch. */
    virtual bool isParameterSynced (int index)                          { (void) index; return false; }

    /** An oscillator phase in radians derived from the host's song position. */
    virtual void setHostPhase (double radians)                          { (void) radians; }

    /** Sets a synced parameter from its normalised value, the length in seconds of the note value it
        selects at the host tempo, and the effective sample rate. */
    virtual void setSyncedParameter (int index, float normalized, double seconds, double sampleRate)
    {
        (void) index; (void) normalized; (void) seconds; (void) sampleRate;
    }

    /** The range of note values the synced parameter can select, in note cycles per beat. */
    virtual double getSyncMinRate()                                     { return 0.0; }
    virtual double getSyncMaxRate()                                     { return 16.0; }

protected:
    /** A unit without parameters. */
    FXUnit() noexcept = default;

    /** A unit whose metadata answers from the given table, which outlives every unit. */
    explicit FXUnit (const UnitParameterTable& table) noexcept : metadata (&table) {}

    bool bypassed = false;

private:
    const UnitParameterTable* metadata = &noUnitParameters;
};
