#include "processor/BVGlobalSettings.h"

BVGlobalSettings::BVGlobalSettings (const juce::String& productName)
    : appFolders (productName),
      properties (std::make_unique<juce::PropertiesFile> (settingsFileFor (appFolders.userDataFolder, productName),
                                                          fileOptions()))
{
}

BVGlobalSettings::~BVGlobalSettings() = default;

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
