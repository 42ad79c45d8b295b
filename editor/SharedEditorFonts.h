#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One process-wide record of three fonts, shared by all editors alive at the same time.

    Every editor holds a SharedEditorFonts::Reference (a juce::SharedResourcePointer) for its
    lifetime: the first reference creates the record, which builds three copies of the editor's
    16-px Overpass Mono Light value font from the embedded font; the last one to go deletes it.
    The value overlay draws with fonts[0].

    Message thread only (editors are created and destroyed there).
*/
struct SharedEditorFonts
{
    SharedEditorFonts();
    ~SharedEditorFonts();

    juce::Font fonts[3];

    /** Holds the record alive; creating the first one creates the record. */
    using Reference = juce::SharedResourcePointer<SharedEditorFonts>;

    /** The record while any editor holds it, else null. */
    static SharedEditorFonts* get() noexcept;

    /** How many references are alive. */
    static int getNumReferences();

    JUCE_DECLARE_NON_COPYABLE (SharedEditorFonts)
};
