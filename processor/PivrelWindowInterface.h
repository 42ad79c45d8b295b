#pragma once

#include <juce_events/juce_events.h>

class BVGlobalSettings;
class PresetLibrary;

/** Everything the plug-in window (the editor, its controls and the preset browser) may read or
    change of the processor. The processor implements it; the window holds a reference to it and
    reaches nothing else of the audio side, so the audio thread's data (delay line, ramps, racks)
    stays out of its sight.

    Each operation states the threads it may be called from. "Message thread" means the thread that
    runs the window; "any thread" means the call neither blocks the audio thread nor is blocked by
    it. Nothing here may be called from the audio thread unless it says so.

    Host parameters are the processor's 95 parameters, all normalised to 0..1: 0..9 the delay
    section, then 28 per rack row (see slotParameterIndex), 94 Feedback Mode. An index outside
    0..94 is a programming error: reads answer 0 and writes do nothing.
*/
class PivrelWindowInterface
{
public:
    static constexpr int numRacks = 3;
    static constexpr int numSlotsPerRack = 4;
    static constexpr int numParametersPerRack = 28;
    static constexpr int firstRackParameter = 10;
    static constexpr int numHostParameters = 95;

    /** The host index of a rack slot's unit parameter (0..5) or, for parameter 6, its on/off switch. */
    static constexpr int slotParameterIndex (int rack, int slot, int parameter) noexcept
    {
        return firstRackParameter + numParametersPerRack * rack
                 + (parameter < 6 ? 6 * slot + parameter : 24 + slot);
    }

    virtual ~PivrelWindowInterface() = default;

    //==============================================================================================
    // Host parameters. A user's change is always one gesture: begin, any number of values, end.

    /** The parameter's current normalised value. Any thread. */
    virtual float getParameterValue (int index) const = 0;

    /** The parameter's normalised default value. Any thread. */
    virtual float getParameterDefault (int index) const = 0;

    /** Tells the host that the user starts changing the parameter. Message thread. */
    virtual void beginParameterGesture (int index) = 0;

    /** Sets the parameter to a normalised value (limited to 0..1) and tells the host, inside a
        gesture begun with beginParameterGesture. The audio thread picks it up at its next block.
        Message thread. */
    virtual void setParameterValueNotifyingHost (int index, float normalised) = 0;

    /** Tells the host that the user's change of the parameter is over. Message thread. */
    virtual void endParameterGesture (int index) = 0;

    //==============================================================================================
    // Rack slots. The requested unit type of a slot is what the window shows and the state stores;
    // the audio thread switches the slot's running unit to it at the start of its next block.

    /** The unit type (0..18, 0 the empty unit) requested for a slot of a rack row (0 Pre, 1 Loop,
        2 Post). Any thread. */
    virtual int getRequestedSlotUnitType (int rack, int slot) const = 0;

    /** A unit picked in a slot's selector: requests the type with the hand-over flag clear (also
        when an earlier request set it), so the new unit starts from a reset. Gives the unit its
        working memory first when it has none (which allocates). Message thread. */
    virtual void requestSlotUnitType (int rack, int slot, int type) = 0;

    /** Two slots of a row swapped by a drag: requests typeForA in slotA and typeForB in slotB, both
        with the hand-over flag set, so each unit takes over from the one that ran there. Allocates
        as requestSlotUnitType does. Message thread. */
    virtual void requestSlotUnitSwap (int rack, int slotA, int typeForA, int slotB, int typeForB) = 0;

    //==============================================================================================
    // Window fields the processor keeps for the window and stores with the host state.

    /** Which layout the window shows: 0 large, 1 compact. Any thread. */
    virtual int getLayoutMode() const = 0;

    /** Stores the layout the user chose (above 0 counts as compact, anything else as large).
        Message thread. */
    virtual void setLayoutMode (int mode) = 0;

    /** The rack row the compact layout shows: 0 Pre, 1 Loop, 2 Post. Any thread. */
    virtual int getShownRackRow() const = 0;

    /** Stores the row the user stepped to (held to 0..2). Message thread. */
    virtual void setShownRackRow (int row) = 0;

    /** Not 0 while the mix lock is on: loading a preset then keeps the Mix parameter. Any thread. */
    virtual int getMixLock() const = 0;

    /** Turns the mix lock on (any value but 0, stored as 1) or off. Message thread. */
    virtual void setMixLock (int locked) = 0;

    /** The host's tempo in beats per minute as of the last audio block, 120 when the host gives
        none. Any thread. */
    virtual double getTempoBpm() const = 0;

    /** True while a synced delay time is longer than the line holds and is cut to 8 seconds. Any
        thread. */
    virtual bool isDelayTimeLimited() const = 0;

    //==============================================================================================
    // Notifications, presets and settings.

    /** Registers a listener for the processor's change messages, sent after every state read and
        delivered asynchronously on the message thread. Adding a listener twice registers it once.
        Message thread. */
    virtual void addChangeListener (juce::ChangeListener* listener) = 0;

    /** Unregisters a change listener; call it before the listener is destroyed. Message thread. */
    virtual void removeChangeListener (juce::ChangeListener* listener) = 0;

    /** The processor's preset library; it outlives every window. Its operations state their own
        threads (its reads of the current preset and folders are safe from any thread). */
    virtual PresetLibrary& getPresetLibrary() = 0;

    /** The per-user settings (the window zoom's "Zoom" key). Message thread only. */
    virtual BVGlobalSettings& getGlobalSettings() = 0;

    /** Writes the state in its preset form (the 424-byte payload of a preset file) into
        destination, replacing its content. Message thread. */
    virtual void writePresetState (juce::MemoryBlock& destination) = 0;

    /** Applies preset-form state bytes that the user chose in the window (a missing tail reads as
        zero) and then sends a change message. The host hears of it as of a user's edit: each host
        parameter whose value the bytes changed, inside its own begin and end gesture, before this
        returns; then, on a later turn of the message loop (after the caller has made the loaded
        preset the library's current one), that the program changed, once however many loads came
        before it. A state the host restores itself tells the host nothing. Message thread. */
    virtual void readPresetState (const void* data, size_t size) = 0;
};
