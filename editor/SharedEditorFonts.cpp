#include "editor/SharedEditorFonts.h"

#include "editor/EmbeddedFonts.h"

namespace
{
    /** The record between its construction and its deletion by the last reference. */
    SharedEditorFonts* liveRecord = nullptr;
}

SharedEditorFonts::SharedEditorFonts()
    : fonts { EmbeddedFonts::monoValueFont(), EmbeddedFonts::monoValueFont(), EmbeddedFonts::monoValueFont() }
{
    JUCE_ASSERT_MESSAGE_THREAD
    liveRecord = this;
}

SharedEditorFonts::~SharedEditorFonts()
{
    JUCE_ASSERT_MESSAGE_THREAD
    liveRecord = nullptr;
}

SharedEditorFonts* SharedEditorFonts::get() noexcept
{
    return liveRecord;
}

int SharedEditorFonts::getNumReferences()
{
    if (liveRecord == nullptr)
        return 0;

    // A record is alive, so this extra reference only shares it; it does not count itself.
    const Reference probe;
    return probe.getReferenceCount() - 1;
}
