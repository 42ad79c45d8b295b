/*
 * Remembers each variable's earlier value, or that it was unset, before changing it, and undoes
 * every change when the object goes.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <vector>

/** Sets environment variables for the lifetime of the object and restores them afterwards. */
class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        /* Restores in reverse order, so a variable changed twice ends with the value it had before
           the first change, not the one saved at the second. */
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->had)
                ::setenv (it->name.toRawUTF8(), it->value.toRawUTF8(), 1);
            else
                ::unsetenv (it->name.toRawUTF8());
        }
    }

    void set (const char* name, const juce::String& value)
    {
        remember (name);
        ::setenv (name, value.toRawUTF8(), 1);
    }

    void unset (const char* name)
    {
        remember (name);
        ::unsetenv (name);
    }

private:
    struct Saved { juce::String name, value; bool had; };

    void remember (const char* name)
    {
        const char* old = std::getenv (name);
        saved.push_back ({ name, old != nullptr ? juce::String (old) : juce::String(), old != nullptr });
    }

    std::vector<Saved> saved;
};
