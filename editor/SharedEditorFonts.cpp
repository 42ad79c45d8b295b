#include "editor/SharedEditorFonts.h"

namespace
{
    SharedEditorFonts* sharedRecord = nullptr;
    int referenceCount = 0;
}

SharedEditorFonts* SharedEditorFonts::get() noexcept
{
    return sharedRecord;
}

int SharedEditorFonts::getNumReferences() noexcept
{
    return referenceCount;
}

SharedEditorFonts::Reference::Reference (const juce::Font& editorMonoFont)
{
    JUCE_ASSERT_MESSAGE_THREAD
    ++referenceCount;

    if (sharedRecord == nullptr)
        sharedRecord = new SharedEditorFonts { { editorMonoFont, editorMonoFont, editorMonoFont } };
}

SharedEditorFonts::Reference::~Reference()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (--referenceCount == 0)
    {
        delete sharedRecord;
        sharedRecord = nullptr;
    }
}
