#pragma once

#include "processor/AppFolders.h"

#include <juce_data_structures/juce_data_structures.h>

/** The plug-in's per-user settings: the file "Pivrel.settings" in the per-user data folder, stored
    in the framework's compressed binary property format and saved 3000 ms after a change (and when
    the last object holding it is destroyed). Its one key is "Zoom", the window zoom in percent as
    decimal text.

    The zoom is a fact of the whole process (it is the desktop's global scale factor), so every
    instance of the plug-in must read the zoom the last pick in any of them stored. Therefore all
    objects of a process that name the same file share one record of it: what one stores, every
    other one reads at once, and none of them holds a copy that could be written back stale. The
    record is read from disk when the first of them is made and closed with the last.

    Message thread only, except that objects may be made and destroyed on any thread.
*/
class BVGlobalSettings
{
public:
    /** Resolves the folders for the product and opens its settings file: the record other objects
        of the process hold for the same file, or else a new one, which the framework reads from
        disk at once (a missing or unreadable file gives empty settings). */
    explicit BVGlobalSettings (const juce::String& productName);

    /** Lets go of the shared record; the last holder closes it, which saves pending changes. */
    ~BVGlobalSettings();

    /** The options the settings file is opened with. */
    static juce::PropertiesFile::Options fileOptions();

    /** The settings file for a per-user data folder and product name. */
    static juce::File settingsFileFor (const juce::File& userDataFolder, const juce::String& productName);

    static constexpr const char* zoomKey = "Zoom";

    /** The text stored for a key, or defaultValue when there is none. */
    juce::String getValue (const juce::String& key, const juce::String& defaultValue) const;

    /** Stores a text for a key; the file is saved 3000 ms later (or at save or destruction). */
    void setValue (const juce::String& key, const juce::String& value);

    /** Writes pending changes now; false when the file cannot be written. */
    bool save();

    /** The settings file on disk. */
    juce::File getFile() const;

    BVGlobalSettings (const BVGlobalSettings&) = delete;
    BVGlobalSettings& operator= (const BVGlobalSettings&) = delete;

private:
    /** The shared record of a settings file, with one more holder counted. */
    static juce::PropertiesFile* openShared (const juce::File& file);

    AppFolders appFolders;
    juce::PropertiesFile* properties;   ///< shared by every object of the process naming the same file
};
