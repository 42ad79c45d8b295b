#pragma once

#include "processor/AppFolders.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The plug-in's per-user settings: the file "Pivrel.settings" in the per-user data folder, stored
    in the framework's compressed binary property format and saved 3000 ms after a change (and when
    this object is destroyed). Its one key is "Zoom", the window zoom in percent as decimal text.

    Message thread only.
*/
class BVGlobalSettings
{
public:
    /** Resolves the folders for the product and opens its settings file; the framework reads the
        file at once (a missing or unreadable file gives empty settings). */
    explicit BVGlobalSettings (const juce::String& productName);

    /** Saves pending changes. */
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

private:
    AppFolders appFolders;
    std::unique_ptr<juce::PropertiesFile> properties;
};
