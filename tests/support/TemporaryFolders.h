#pragma once

#include <juce_core/juce_core.h>

/** Points the plug-in's per-user and shared data folders (XDG_DATA_HOME, XDG_DATA_DIRS) at fresh
    temporary folders (below TMPDIR) for the lifetime of the object and restores the previous values
    afterwards, so that no test ever reads or writes the real ones. The folders are removed with the
    object, with whatever a test left in them (pipes, sockets, links, folders it closed or made
    read-only); a link is removed, never followed, so nothing outside them is touched. */
class ScopedTemporaryDataFolders
{
public:
    ScopedTemporaryDataFolders();
    ~ScopedTemporaryDataFolders();

    /** What XDG_DATA_HOME points at. */
    juce::File userDataHome() const     { return root.getChildFile ("user"); }

    /** The single entry of XDG_DATA_DIRS. */
    juce::File sharedDataBase() const   { return root.getChildFile ("shared"); }

    /** Where the plug-in looks for its factory presets, its user presets and the preset a new
        instance starts with (none of them is made here). */
    juce::File factoryRoot() const        { return sharedDataBase().getChildFile ("Brisvalde/Pivrel/Factory Presets"); }
    juce::File userRoot() const           { return userDataHome().getChildFile ("Brisvalde/Pivrel/User Presets"); }
    juce::File defaultPresetFile() const  { return factoryRoot().getChildFile ("01_Basic/03_4th.pivrelpreset"); }

private:
    juce::File root;
    juce::String previousHome, previousDirs;
    bool hadHome = false, hadDirs = false;
};
