#include "processor/BVGlobalSettings.h"

#include <map>
#include <memory>
#include <mutex>

namespace
{
    /** The settings files open in this process, one record per file, each with the number of
        BVGlobalSettings holding it. A record is read from disk when its first holder opens it and
        deleted (which saves its pending changes) when its last holder closes it; both happen
        under the lock, so a file closing and the same file opening again never overlap. */
    struct OpenSettingsFiles
    {
        struct Entry
        {
            std::unique_ptr<juce::PropertiesFile> properties;
            int holders = 0;
        };

        std::mutex lock;
        std::map<juce::String, Entry> entries;
    };

    OpenSettingsFiles& openSettingsFiles()
    {
        static OpenSettingsFiles files;
        return files;
    }
}

BVGlobalSettings::BVGlobalSettings (const juce::String& productName)
    : appFolders (productName),
      properties (openShared (settingsFileFor (appFolders.userDataFolder, productName)))
{
}

BVGlobalSettings::~BVGlobalSettings()
{
    auto& files = openSettingsFiles();
    const std::lock_guard<std::mutex> guard (files.lock);
    const auto found = files.entries.find (properties->getFile().getFullPathName());

    if (found != files.entries.end() && --found->second.holders == 0)
        files.entries.erase (found);
}

juce::PropertiesFile* BVGlobalSettings::openShared (const juce::File& file)
{
    auto& files = openSettingsFiles();
    const std::lock_guard<std::mutex> guard (files.lock);
    auto& entry = files.entries[file.getFullPathName()];

    if (entry.properties == nullptr)
        entry.properties = std::make_unique<juce::PropertiesFile> (file, fileOptions());

    ++entry.holders;
    return entry.properties.get();
}

juce::PropertiesFile::Options BVGlobalSettings::fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.millisecondsBeforeSaving = 3000;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.processLock = nullptr;
    return options;
}

juce::File BVGlobalSettings::settingsFileFor (const juce::File& userDataFolder, const juce::String& productName)
{
    return userDataFolder.getChildFile (productName + ".settings");
}

juce::String BVGlobalSettings::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    return properties->getValue (key, defaultValue);
}

void BVGlobalSettings::setValue (const juce::String& key, const juce::String& value)
{
    properties->setValue (key, value);
}

bool BVGlobalSettings::save()
{
    return properties->save();
}

juce::File BVGlobalSettings::getFile() const
{
    return properties->getFile();
}
