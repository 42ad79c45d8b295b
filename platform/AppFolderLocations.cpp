/*
 * Finds the base folders for per-user and shared application data. On macOS they come from fixed
 * special locations. Elsewhere they are read from the XDG variables, accepting only absolute paths
 * and falling back to the conventional defaults.
 */
#include "platform/AppFolderLocations.h"

#include <cstdlib>

namespace
{
    juce::String environmentValue (const char* name)
    {
        const char* value = std::getenv (name);
        // An unset variable gives an empty string, which isAbsolute rejects, so unset and empty
        // are treated alike.
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    }

   #if ! JUCE_MAC
    bool isAbsolute (const juce::String& path)
    {
        // Only a leading slash counts as absolute, so "~/share" and "share" are both rejected.
        return path.startsWithChar ('/');
    }
   #endif
}

namespace AppFolderLocations
{
    juce::File userDataBase()
    {
       #if JUCE_MAC
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Application Support");
       #else
        const auto dataHome = environmentValue ("XDG_DATA_HOME");

        if (isAbsolute (dataHome))
            return juce::File (dataHome);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
       #endif
    }

    juce::File sharedDataBase (const juce::String& makerName)
    {
       #if JUCE_MAC
        juce::ignoreUnused (makerName);
        return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
                   .getChildFile ("Application Support");
       #else
        const auto absoluteEntries = [] (const juce::String& list)
        {
            juce::Array<juce::File> result;

            // Empty and relative entries are dropped.
            for (const auto& entry : juce::StringArray::fromTokens (list, ":", {}))
                if (isAbsolute (entry))
                    result.add (juce::File (entry));

            return result;
        };

        auto candidates = absoluteEntries (environmentValue ("XDG_DATA_DIRS"));

        // Falls back to the defaults when the variable names no absolute entry at all.
        if (candidates.isEmpty())
            candidates = absoluteEntries ("/usr/local/share:/usr/share");

        // With "/opt/share:/usr/share" and the maker folder present only in /usr/share, /usr/share
        // is returned. With an empty makerName, the first entry is returned. The base itself is
        // returned, not the maker folder inside it.
        for (const auto& base : candidates)
            if (makerName.isNotEmpty() && base.getChildFile (makerName).isDirectory())
                return base;

        return candidates.getFirst();
       #endif
    }
}
