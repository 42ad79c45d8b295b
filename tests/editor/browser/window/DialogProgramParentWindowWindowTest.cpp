// The system's file dialog program is kept above the host's window that holds the plug-in's: the
// browser's dialogs give it that window as its parent (--attach), found from the owner's own window
// when the dialog opens; a program that refuses that option is asked again without it. A real
// top-level window stands in for the host, and a window inside it, attached as a host attaches the
// editor's, for the editor; stand-ins for zenity and kdialog, the only dialog programs the browser
// can find here, note how they were started. Needs an X display (xvfb-run).

#include "editor/browser/PresetFileDialogs.h"

#include "tests/editor/window/RealWindow.h"
#include "tests/support/DialogPrograms.h"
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

    /** The host's top-level window, and the editor's window inside it, attached as a host attaches
        the editor's. */
    struct HostWithEditor
    {
        bool open()
        {
            if (! host.open (400, 300))
                return false;

            editor.setSize (200, 100);
            editor.addToDesktop (0, host.peer->getNativeHandle());
            editor.setVisible (true);
            pump (50);
            return windowIdOf (editor) != 0 && windowIdOf (editor) != windowIdOf (host.content);
        }

        ~HostWithEditor()   { editor.removeFromDesktop(); }

        RealWindow host;
        juce::Component editor;
    };
}

TEST (DialogProgramParentWindow, TheProgramIsGivenTheHostWindowThatHoldsTheOwnerOnlyWhileTheOwnerHasAWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";

    HostWithEditor windows;
    ASSERT_TRUE (windows.open()) << "the editor has no window of its own inside the host's";
    auto& editor = windows.editor;
    juce::Component editorWithoutWindow;
    const auto hostWindow = windowIdOf (windows.host.content);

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
        const test_support::ScopedDialogPrograms programs;
        ASSERT_NE (programs.writeScript (c.program, "printf '%s\\n' \"$@\" > \"$RECORD\""), juce::File());

        ScopedEnvironment environment;
        environment.set ("RECORD", record.getFullPathName());
        record.deleteFile();

        std::optional<juce::File> answer;
        NativePresetFileDialogs dialogs (c.owner);
        dialogs.chooseFileToOpen ("Import Preset", "*.pivrelpreset", juce::File ("/"),
                                  [&] (const juce::File& f, const juce::String&) { answer = f; });
        ASSERT_TRUE (pumpUntil ([&] { return answer.has_value(); }, 10000)) << "the stand-in did not end";

        const auto arguments = juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
        ASSERT_TRUE (arguments.contains ("--title=Import Preset")) << arguments.joinIntoString (" ");
        EXPECT_EQ (parentWindowIn (arguments), c.expectsParent ? juce::String (hostWindow) : juce::String())
            << arguments.joinIntoString (" ");
    }

    record.deleteFile();
}

// zenity 3.90 to 3.92 end with status 255 on --attach, which they do not know, before showing
// anything: the dialog is asked for again without it. Stand-ins note each start and refuse the
// option as those do, answering without it; or fail either way, which is then the answer.
TEST (DialogProgramParentWindow, AProgramThatRefusesTheParentWindowIsAskedAgainWithoutItAndAFailureThatStaysIsTheAnswer)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";

    HostWithEditor windows;
    ASSERT_TRUE (windows.open()) << "the editor has no window of its own inside the host's";
    const auto hostWindow = juce::String (windowIdOf (windows.host.content));
    const auto record = juce::File::createTempFile ("dialog-starts");

    struct Case
    {
        const char* program;
        const char* withoutParent;
        juce::File expected;
        const char* failure;
    };

    const Case cases[] {
        { "zenity",  "echo /tmp/chosen.pivrelpreset", juce::File ("/tmp/chosen.pivrelpreset"), "" },
        { "kdialog", "echo /tmp/chosen.pivrelpreset", juce::File ("/tmp/chosen.pivrelpreset"), "" },
        { "zenity",  "exit 255", juce::File(), "zenity failed (exit status 255)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.program) + ", " + c.withoutParent);
        const test_support::ScopedDialogPrograms programs;
        ASSERT_NE (programs.writeScript (c.program, "echo \"$*\" >> \"$RECORD\"\n"
                                                    "case \"$*\" in *--attach*) exit 255;; esac\n"
                                                    + juce::String (c.withoutParent)),
                   juce::File());

        ScopedEnvironment environment;
        environment.set ("RECORD", record.getFullPathName());
        record.deleteFile();

        std::optional<juce::File> answer;
        juce::String failure;
        NativePresetFileDialogs dialogs (&windows.editor);
        dialogs.chooseFileToOpen ("Import Preset", "*.pivrelpreset", juce::File ("/"),
                                  [&] (const juce::File& f, const juce::String& why)
                                  {
                                      answer = f;
                                      failure = why;
                                  });
        ASSERT_TRUE (pumpUntil ([&] { return answer.has_value(); }, 10000)) << "no answer came";

        EXPECT_EQ (*answer, c.expected);
        EXPECT_EQ (failure, c.failure);

        const auto starts = juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
        ASSERT_EQ (starts.size(), 2) << record.loadFileAsString();
        EXPECT_EQ (parentWindowIn (juce::StringArray::fromTokens (starts[0], " ", {})), hostWindow) << starts[0];
        EXPECT_FALSE (starts[1].contains ("--attach")) << starts[1];
        EXPECT_TRUE (starts[1].contains ("--title=Import Preset")) << starts[1];
    }

    record.deleteFile();
}
