#pragma once

#include <juce_core/juce_core.h>

/** Where the operating system keeps application data, below which the plug-in's maker folder lies.

    macOS: "~/Library/Application Support" for the user and "/Library/Application Support" for the
    whole machine.

    Linux (and other desktop Unix systems), after the XDG base-directory convention:
    - per user: $XDG_DATA_HOME, or "~/.local/share" when the variable is unset, empty or relative;
    - shared: the first entry of $XDG_DATA_DIRS (default "/usr/local/share:/usr/share", relative
      entries skipped) that holds a directory named after the maker, else the first entry.

    Both functions read the environment on every call and create nothing. Any thread.
*/
namespace AppFolderLocations
{
    /** The base folder for per-user application data. */
    juce::File userDataBase();

    /** The base folder for application data shared by all users; makerName is the name of the
        maker's folder below it, used to choose among several candidate bases. */
    juce::File sharedDataBase (const juce::String& makerName);
}
