#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One process-wide record of three fonts, shared by all editors alive at the same time.

    Every editor holds a SharedEditorFonts::Reference for its lifetime: the first reference
    creates the record from three copies of the given font (the editor's 16-px Overpass Mono
    Light value font), the last one to go deletes it. The value overlay draws with fonts[0].

    Message thread only (editors are created and destroyed there).
*/
struct SharedEditorFonts
{
    juce::Font fonts[3];

    /** The record while any editor holds it, else null. */
    static SharedEditorFonts* get() noexcept;

    /** How many references are alive. */
    static int getNumReferences() noexcept;

    /** Holds the record alive; creating the first one creates the record. */
    class Reference
    {
    public:
        explicit Reference (const juce::Font& editorMonoFont);
        ~Reference();

        SharedEditorFonts* operator->() const noexcept { return get(); }

        Reference (const Reference&) = delete;
        Reference& operator= (const Reference&) = delete;
    };
};
