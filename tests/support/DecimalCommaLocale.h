#pragma once

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>

#if defined (PIVREL_SANITIZED_BUILD)
 #include <sanitizer/lsan_interface.h>
#endif

namespace test_support
{
    /** While alive, the process's C and C++ number locales write a decimal comma, as a host
        running under a German or French desktop may leave them. Uses an installed locale when
        there is one; otherwise compiles de_DE into a temporary folder with localedef and points
        LOCPATH at it. isActive() is false when neither worked (the test should then skip).
        Everything is restored on destruction. */
    class ScopedDecimalCommaLocale
    {
    public:
        ScopedDecimalCommaLocale()
            : previousC (std::setlocale (LC_NUMERIC, nullptr)),
              previousCpp (std::locale())
        {
            active = tryInstalled();

            if (! active && compileLocale())
                active = tryInstalled();

            if (active)
            {
                char buffer[16];
                std::snprintf (buffer, sizeof (buffer), "%.2f", 0.5);
                active = std::string (buffer) == "0,50";
            }
        }

        ~ScopedDecimalCommaLocale()
        {
            [[maybe_unused]] LeakCheckPause pause;
            std::setlocale (LC_NUMERIC, previousC.c_str());
            std::locale::global (previousCpp);

            if (hadLocPath)
                setenv ("LOCPATH", previousLocPath.c_str(), 1);
            else if (compiled)
                unsetenv ("LOCPATH");

            if (compiled)
                folder.deleteRecursively();
        }

        bool isActive() const noexcept { return active; }

        ScopedDecimalCommaLocale (const ScopedDecimalCommaLocale&) = delete;
        ScopedDecimalCommaLocale& operator= (const ScopedDecimalCommaLocale&) = delete;

    private:
        /** glibc keeps the search list it builds from LOCPATH for good; not a leak of ours. */
        struct LeakCheckPause
        {
           #if defined (PIVREL_SANITIZED_BUILD)
            LeakCheckPause()  { __lsan_disable(); }
            ~LeakCheckPause() { __lsan_enable(); }
           #endif
        };

        bool tryInstalled()
        {
            [[maybe_unused]] LeakCheckPause pause;

            for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE" })
            {
                if (std::setlocale (LC_NUMERIC, name) == nullptr)
                    continue;

                try
                {
                    std::locale::global (std::locale (previousCpp, std::locale (name), std::locale::numeric));
                }
                catch (...) {}

                return true;
            }

            return false;
        }

        bool compileLocale()
        {
            if (const char* path = std::getenv ("LOCPATH"))
            {
                hadLocPath = true;
                previousLocPath = path;
            }

            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("pivrel_locale", "", false);

            if (! folder.createDirectory())
                return false;

            compiled = true;
            juce::ChildProcess localedef;

            if (! localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                                       folder.getChildFile ("de_DE.UTF-8").getFullPathName() }))
                return false;

            localedef.waitForProcessToFinish (60000);
            setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
            return folder.getChildFile ("de_DE.UTF-8").exists();
        }

        std::string previousC;
        std::locale previousCpp;
        std::string previousLocPath;
        bool hadLocPath = false, compiled = false, active = false;
        juce::File folder;
    };
}
