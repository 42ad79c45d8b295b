#pragma once

#include <juce_core/juce_core.h>

/** Points the plug-in's per-user and shared data folders (XDG_DATA_HOME, XDG_DATA_DIRS) at fresh
    temporary folders for the lifetime of the object and restores the previous values afterwards,
    so that no test ever reads or writes the real ones. */
class ScopedTemporaryDataFolders
{
public:
    ScopedTemporaryDataFolders();
    ~ScopedTemporaryDataFolders();

    /** What XDG_DATA_HOME points at. */
    juce::File userDataHome() const     { return root.getChildFile ("user"); }

    /** The single entry of XDG_DATA_DIRS. */
    juce::File sharedDataBase() const   { return root.getChildFile ("shared"); }

private:
    juce::File root;
    juce::String previousHome, previousDirs;
    bool hadHome = false, hadDirs = false;
};
