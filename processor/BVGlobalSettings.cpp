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
