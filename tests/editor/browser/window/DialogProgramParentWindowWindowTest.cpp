// The system's file dialog program is kept above the host's window that holds the plug-in's: the
// browser's dialogs give it that window as its parent (--attach), found from the owner's own window
// when the dialog opens. A real top-level window stands in for the host, and a window inside it,
// attached as a host attaches the editor's, for the editor; stand-ins for zenity and kdialog note
// how they were started. Needs an X display (xvfb-run).

#include "editor/browser/PresetFileDialogs.h"

#include "tests/editor/window/RealWindow.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

using namespace window_test;

namespace
{
    /** The X id of a component's window. */
    juce::uint64 windowIdOf (juce::Component& component)
    {
        auto* peer = component.getPeer();
        return peer != nullptr ? (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    /** The value given to the program as its parent window: "--attach=ID" or "--attach" "ID"; ""
        when there is none. */
    juce::String parentWindowIn (const juce::StringArray& arguments)
    {
        for (int i = 0; i < arguments.size(); ++i)
        {
            if (arguments[i].startsWith ("--attach="))
                return arguments[i].fromFirstOccurrenceOf ("=", false, false);

            if (arguments[i] == "--attach")
                return arguments[i + 1];
        }

        return {};
    }
}

TEST (DialogProgramParentWindow, TheProgramIsGivenTheHostWindowThatHoldsTheOwnerOnlyWhileTheOwnerHasAWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";

    // The host's window, and the editor's inside it.
    RealWindow host;
    ASSERT_TRUE (host.open (400, 300));
    juce::Component editor, editorWithoutWindow;
    editor.setSize (200, 100);
    editor.addToDesktop (0, host.peer->getNativeHandle());
    editor.setVisible (true);
    pump (50);

    const auto hostWindow = windowIdOf (host.content);
    ASSERT_NE (windowIdOf (editor), 0u);
    ASSERT_NE (windowIdOf (editor), hostWindow) << "the editor has no window of its own inside the host's";

    const auto record = juce::File::createTempFile ("dialog-arguments");

    struct Case
    {
        const char* program;
        juce::Component* owner;
        bool expectsParent;
    };

    const Case cases[] {
        { "zenity",  &editor,              true },
        { "kdialog", &editor,              true },
        { "zenity",  &editorWithoutWindow, false },
        { "kdialog", &editorWithoutWindow, false },
        { "zenity",  nullptr,              false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.program) + (c.owner == &editor ? ", owner in the host's window"
                                                                     : c.owner != nullptr ? ", owner without a window" : ", no owner"));
        const test_support::ScopedProgramFolder programs;
        ASSERT_NE (programs.writeScript (c.program, "printf '%s\\n' \"$@\" > \"$RECORD\""), juce::File());

        ScopedEnvironment environment;
        environment.set ("PATH", programs.getFolder().getFullPathName() + ":/usr/bin:/bin");
        environment.set ("KDE_FULL_SESSION", "");
        environment.set ("RECORD", record.getFullPathName());
        record.deleteFile();

        std::optional<juce::File> answer;
        NativePresetFileDialogs dialogs (c.owner);
        dialogs.chooseFileToOpen ("Import Preset", "*.pivrelpreset", juce::File ("/"), [&] (const juce::File& f) { answer = f; });
        ASSERT_TRUE (pumpUntil ([&] { return answer.has_value(); }, 10000)) << "the stand-in did not end";

        const auto arguments = juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
        ASSERT_TRUE (arguments.contains ("--title=Import Preset")) << arguments.joinIntoString (" ");
        EXPECT_EQ (parentWindowIn (arguments), c.expectsParent ? juce::String (hostWindow) : juce::String())
            << arguments.joinIntoString (" ");
    }

    record.deleteFile();
    editor.removeFromDesktop();
}
