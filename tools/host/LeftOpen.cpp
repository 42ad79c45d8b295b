/*
 * Drives a hosted plug-in's editor into one of the LeftOpen states, then imitates what a host does
 * after closing its window. A state is parsed from its command-line name by its position in
 * namesOfLeftOpen. queueOpening turns it into a chain of delayed clicks and keys on an
 * EditorSession. dialogTitleOf and dialogPartOf name the dialog window and the region that the
 * chain's last step changes. Click positions come from two fixed tables, one in plug-in units for
 * the large layout and one in dialog pixels, while the last two functions pump idle calls and list
 * viewable top-level X windows.
 */
#include "tools/host/LeftOpen.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace juce
{
    // Dispatches the next message of JUCE's Linux message queue (juce_linux_Messaging.cpp), waiting
    // for one unless told to return at once; false when none was waiting.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace pivrel::hosting
{
namespace
{
    /** Where the large layout at 100 % shows what is clicked, in the plug-in's own units: the
        browser's action bar (Save As, Load, Export) lies across its top, the first row of its
        preset column carries the delete button at its right end, and the first slot of the Pre
        row has its unit selector at its top. */
    namespace Targets
    {
        constexpr float actionBarY = 77.0f;
        constexpr float saveAsX = 730.0f, loadX = 852.0f, exportX = 924.0f;
        constexpr float firstRowDeleteX = 939.0f, firstRowDeleteY = 128.0f;
        constexpr float firstUnitSelectorX = 174.0f, firstUnitSelectorY = 29.0f;
    }

    /** The parts of the browser's own file dialog, in its window's own pixels (a window of the
        default size, which the framework frames with its title bar and border): the folder box
        across the top, the list's first row below it, the file name box at the bottom, the
        question line and the confirm button in the bar beneath. */
    namespace DialogParts
    {
        // These are rectangles because dialogPartOf hands them out as the regions that change;
        // queueOpening only ever clicks their centres.
        const juce::Rectangle<int> folderBox { 32, 44, 494, 20 }, firstRow { 34, 77, 540, 21 };
        const juce::Rectangle<int> nameBox { 52, 456, 523, 20 }, question { 12, 486, 388, 32 };
        const juce::Point<int> confirmButton { 551, 502 };
    }

    // True for the five export variants, exportReplaceQuestion included; it picks both the dialog
    // title and which action-bar button opens the dialog.
    bool isExport (LeftOpen what)
    {
        return what == LeftOpen::exportDialog || what == LeftOpen::exportDialogFolderEdited || what == LeftOpen::exportDialogNameTyped
                || what == LeftOpen::exportDialogRowSelected || what == LeftOpen::exportReplaceQuestion;
    }
}

// Each name's position must equal its enumerator's value, since leftOpenNamed casts the index
// straight to LeftOpen; "save-as" at index 2 becomes saveAsForm.
juce::StringArray namesOfLeftOpen()
{
    return { "load-dialog", "export-dialog", "save-as", "delete", "unit-menu", "zoom-menu",
             "load-dialog-folder-edited", "export-dialog-folder-edited", "load-dialog-name-typed",
             "export-dialog-name-typed", "load-dialog-row-selected", "export-dialog-row-selected",
             "export-replace-question" };
}

juce::String dialogTitleOf (LeftOpen what)
{
    // Every enumerator is listed and there is no default, so the compiler can warn when a new one
    // is left out.
    switch (what)
    {
        case LeftOpen::saveAsForm:
        case LeftOpen::deleteQuestion:
        case LeftOpen::unitMenu:
        case LeftOpen::zoomMenu:
            return {};

        case LeftOpen::loadDialog:
        case LeftOpen::exportDialog:
        case LeftOpen::loadDialogFolderEdited:
        case LeftOpen::exportDialogFolderEdited:
        case LeftOpen::loadDialogNameTyped:
        case LeftOpen::exportDialogNameTyped:
        case LeftOpen::loadDialogRowSelected:
        case LeftOpen::exportDialogRowSelected:
        case LeftOpen::exportReplaceQuestion:
            break;
    }

    // Only dialog states reach here, so exportReplaceQuestion gives "Export Preset" and
    // loadDialogRowSelected gives "Import Preset".
    return isExport (what) ? "Export Preset" : "Import Preset";
}

juce::Rectangle<int> dialogPartOf (LeftOpen what)
{
    switch (what)
    {
        case LeftOpen::loadDialogFolderEdited:
        case LeftOpen::exportDialogFolderEdited:    return DialogParts::folderBox;
        case LeftOpen::loadDialogNameTyped:
        case LeftOpen::exportDialogNameTyped:       return DialogParts::nameBox;
        case LeftOpen::loadDialogRowSelected:
        case LeftOpen::exportDialogRowSelected:     return DialogParts::firstRow;
        case LeftOpen::exportReplaceQuestion:       return DialogParts::question;

        case LeftOpen::loadDialog:
        case LeftOpen::exportDialog:
        case LeftOpen::saveAsForm:
        case LeftOpen::deleteQuestion:
        case LeftOpen::unitMenu:
        case LeftOpen::zoomMenu:
            break;
    }

    // An empty rectangle marks states whose last step changes no single dialog part: the
    // just-opened dialogs and all that lies in the plug-in's window.
    return {};
}

std::optional<LeftOpen> leftOpenNamed (const juce::String& name)
{
    const auto index = namesOfLeftOpen().indexOf (name);
    // An unknown name gives -1 from indexOf and so no value; the match is case-sensitive.
    return index >= 0 ? std::optional<LeftOpen> ((LeftOpen) index) : std::nullopt;
}

void queueOpening (EditorSession& session, LeftOpen what, int delayMilliseconds, std::function<void()> beforeLastClick)
{
    // Wraps the final step so that beforeLastClick runs just before it, in the same queued step;
    // every queued lambda holds session by reference, so the session must outlive the queue.
    auto lastStep = [&session, delayMilliseconds, beforeLastClick] (std::function<void()> step)
    {
        session.then (delayMilliseconds, [beforeLastClick, step = std::move (step)]
        {
            if (beforeLastClick)
                beforeLastClick();

            step();
        });
    };

    // Built on a copy of lastStep, so a click made through it is always a last step and carries
    // beforeLastClick.
    auto clickAt = [&session, lastStep] (float x, float y)
    {
        lastStep ([&session, x, y] { session.click (x, y); });
    };

    switch (what)
    {
        case LeftOpen::unitMenu:
            clickAt (Targets::firstUnitSelectorX, Targets::firstUnitSelectorY);
            return;

        case LeftOpen::zoomMenu:
            lastStep ([&session] { session.clickZoomButton(); });
            return;

        case LeftOpen::saveAsForm:
            // The preset name is clicked first to show the browser, then Save As at (730, 77) as
            // the last step; delete works the same way with the first row's button at (939, 128).
            session.then (delayMilliseconds, [&session] { session.clickPresetName(); });
            clickAt (Targets::saveAsX, Targets::actionBarY);
            return;

        case LeftOpen::deleteQuestion:
            session.then (delayMilliseconds, [&session] { session.clickPresetName(); });
            clickAt (Targets::firstRowDeleteX, Targets::firstRowDeleteY);
            return;

        case LeftOpen::loadDialog:
        case LeftOpen::exportDialog:
        case LeftOpen::loadDialogFolderEdited:
        case LeftOpen::exportDialogFolderEdited:
        case LeftOpen::loadDialogNameTyped:
        case LeftOpen::exportDialogNameTyped:
        case LeftOpen::loadDialogRowSelected:
        case LeftOpen::exportDialogRowSelected:
        case LeftOpen::exportReplaceQuestion:
            break;
    }

    // Every dialog state starts alike: the preset name, then Load at x 852 or Export at x 924 on
    // the action bar.
    session.then (delayMilliseconds, [&session] { session.clickPresetName(); });
    const auto openButtonX = isExport (what) ? Targets::exportX : Targets::loadX;

    if (what == LeftOpen::loadDialog || what == LeftOpen::exportDialog)
    {
        // For a plain dialog, the button click is itself the last step.
        clickAt (openButtonX, Targets::actionBarY);
        return;
    }

    // Here the button click is an ordinary step without beforeLastClick, and the part's steps that
    // follow find the dialog window by its title.
    session.then (delayMilliseconds, [&session, openButtonX] { session.click (openButtonX, Targets::actionBarY); });
    const auto title = dialogTitleOf (what);
    auto clickInDialog = [&session, title] (juce::Point<int> at) { session.clickInWindowTitled (title, at); };

    switch (what)
    {
        case LeftOpen::loadDialogFolderEdited:
        case LeftOpen::exportDialogFolderEdited:
            // The folder box's centre is (32 + 494 / 2, 44 + 20 / 2) = (279, 54).
            lastStep ([clickInDialog] { clickInDialog (DialogParts::folderBox.getCentre()); });
            break;

        case LeftOpen::loadDialogNameTyped:
        case LeftOpen::exportDialogNameTyped:
            // The name box is clicked at (313, 466) first so that the following keys land in it;
            // only the typing is the last step.
            session.then (delayMilliseconds, [clickInDialog] { clickInDialog (DialogParts::nameBox.getCentre()); });
            lastStep ([&session, title] { session.typeInWindowTitled (title, "typed"); });
            break;

        case LeftOpen::loadDialogRowSelected:
        case LeftOpen::exportDialogRowSelected:
            lastStep ([clickInDialog] { clickInDialog (DialogParts::firstRow.getCentre()); });
            break;

        case LeftOpen::exportReplaceQuestion:
            // Selecting the first row at (304, 87) names an existing file, so confirming at (551,
            // 502) makes the dialog ask whether to replace it; that is four queued steps in all.
            session.then (delayMilliseconds, [clickInDialog] { clickInDialog (DialogParts::firstRow.getCentre()); });
            lastStep ([clickInDialog] { clickInDialog (DialogParts::confirmButton); });
            break;

        case LeftOpen::loadDialog:
        case LeftOpen::exportDialog:
        case LeftOpen::saveAsForm:
        case LeftOpen::deleteQuestion:
        case LeftOpen::unitMenu:
        case LeftOpen::zoomMenu:
            break;
    }
}

void idleAfterClosing (PluginHost& host, int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is checked only before each round, so the call can run up to one round past it;
    // zero or negative milliseconds return at once.
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);

    while (Clock::now() < end)
    {
        // Drains every pending message without waiting, then gives the plug-in one idle call, so a
        // 100 ms call makes about five idle calls.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        host.dispatch (effEditIdle, 0, 0, nullptr, 0.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

juce::StringArray titlesOfShownTopLevelWindows()
{
    juce::StringArray titles;
    // Opens its own connection to the default display; with no reachable X server the list is
    // empty.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return titles;

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    // XQueryTree returns zero on failure, leaving the list empty; on success it lists the root's
    // children in stacking order, bottom-most first.
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};

            // Only viewable windows count, meaning mapped with all ancestors mapped; a window
            // whose attributes can't be read is skipped as well.
            if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;

            // JUCE writes the title as UTF-8 text, which XFetchName does not hand out.
            XTextProperty name {};
            juce::String title;

            if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
            {
                // For 8-bit text, nitems is the byte count, so the title is read by length rather
                // than up to a terminator.
                title = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
                XFree (name.value);
            }

            // An untitled window still adds an empty entry, so there is one entry per viewable
            // window.
            titles.add (title);
        }

        if (children != nullptr)
            XFree (children);
    }

    XCloseDisplay (display);
    return titles;
}

} // namespace pivrel::hosting
