// A host built on nothing but Xlib, as minimal Linux hosts are: it keeps Xlib's default error
// handler (which ends the process on any X error) and interns no atoms of its own, so it tries the
// plug-in's window code on a bare X server exactly as such a host would. It opens the plug-in's
// editor in a plain window of its own, keeps it on screen while feeding it audio and idle calls,
// closes it and exits 0. Any X error the plug-in causes ends it with Xlib's own exit status 1.
//
// It also logs, one line each, what the plug-in tells it as a host would record it: "automate I V",
// "begin I", "end I" and "updateDisplay", each followed by " during process" when it arrives from
// inside the audio call. Steps given after SECONDS run in order once the editor is open, before the
// SECONDS of sitting:
//   wait:MS             keep feeding audio and idle calls for MS milliseconds
//   click:X,Y           a left click at a point of the host's window, in its pixels, sent to the
//                       window under it as the server would deliver it
//   press:X,Y           the parts of a left-button drag by the server's own pointer, as a hand
//   drag:X,Y            makes it (the X test extension), at points of the host's window (which may
//   release:X,Y         lie outside it): the pointer moved there and the button pressed, the
//                       pointer moved with the button held, the pointer moved and the button let go
//   hide                unmap the host's window, as hosts that hide a plug-in's window do (the
//   show                editor stays open), and map it again; both at once, as a reparent does
//   reopen              close the editor, destroy the window it lay in, and open a new editor in
//                       a fresh window of the host's, as a host switching to its own generic
//                       controls and back does
//   embedded            print "embedded", "embedded but not viewable" or "not embedded": whether
//                       the editor's window is a viewable child of the window the host gave it;
//                       or "a stray window is shown" when another window is viewable on the root
//   set:I,V             set parameter I to V, as the host's automation does
//   restore:bank        hand back, as a host restoring a project (effSetChunk), the state that the
//   restore:program     plug-in gave when it was opened, in bank or program form
//   mark:NAME           print "mark NAME", then "values" and the 95 parameter values (as %.9g),
//                       then "program" and the current program's name
//
// It embeds the editor the way Ardour's Linux VST support does. It watches the window it gives the
// editor (SubstructureNotify), remembers the last window reparented into it, keeping that id across
// a close and the next open, and moves that window to the origin whenever a child of the editor's
// current window takes a size it has not seen since that window was made; the first steps of a new
// editor therefore move the window remembered from the last one. When it opens an editor or shows
// its window again it also moves, sizes, raises and maps the window it remembers, as Ardour's own
// window does when it is shown.
//
// Usage: pivrel-bare-xlib-host PLUGIN.so [SECONDS [STEP...]]

#include "tools/host/RealPointer.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
    Display* display = nullptr;
    Window window = 0;
    bool insideProcess = false;

    /** The window the editor lies in: the host's own at first, a fresh child of it after a reopen;
        the last window reparented into one of them, kept across editors; and the size of a child
        last seen in the current one. */
    Window editorParent = 0;
    Window lastReparentedChild = 0;
    int seenChildWidth = 0, seenChildHeight = 0;

    /** What the host does with the events of the window it gave the editor. */
    void handleEditorParentEvent (const XEvent& event)
    {
        if (event.type == ReparentNotify && event.xreparent.event == editorParent
            && event.xreparent.parent == editorParent)
        {
            lastReparentedChild = event.xreparent.window;
        }
        else if (event.type == ConfigureNotify && event.xconfigure.event == editorParent
                 && event.xconfigure.window != editorParent
                 && (event.xconfigure.width != seenChildWidth || event.xconfigure.height != seenChildHeight))
        {
            seenChildWidth = event.xconfigure.width;
            seenChildHeight = event.xconfigure.height;

            if (lastReparentedChild != 0)
                XMoveWindow (display, lastReparentedChild, 0, 0);
        }
    }

    /** What the host's own window does to the window it remembers when it is shown. */
    void showRememberedChild (int width, int height)
    {
        if (lastReparentedChild == 0)
            return;

        XMoveResizeWindow (display, lastReparentedChild, 0, 0, (unsigned int) width, (unsigned int) height);
        XRaiseWindow (display, lastReparentedChild);
        XMapWindow (display, lastReparentedChild);
        XSync (display, False);
    }

    /** Whether a window other than the host's own is viewable at the top of the screen. */
    bool aStrayWindowIsShown()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        bool shown = false;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;

                if (children[i] != window && XGetWindowAttributes (display, children[i], &attributes) != 0
                    && attributes.map_state == IsViewable)
                    shown = true;
            }

            if (children != nullptr)
                XFree (children);
        }

        return shown;
    }

    /** Whether the editor's window is a viewable child of the window it was given. */
    const char* embedding()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        const char* answer = "not embedded";

        if (XQueryTree (display, editorParent, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;

                if (XGetWindowAttributes (display, children[i], &attributes) != 0)
                    answer = attributes.map_state == IsViewable ? "embedded" : "embedded but not viewable";
            }

            if (children != nullptr)
                XFree (children);
        }

        return answer;
    }

    /** The interface's number of the display update, written out: the interface headers need not
        all give it. */
    constexpr VstInt32 updateDisplayOpcode = 42;

    const char* duringProcess()
    {
        return insideProcess ? " during process" : "";
    }

    VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        if (opcode == updateDisplayOpcode)
        {
            std::printf ("updateDisplay%s\n", duringProcess());
            return 0;
        }

        switch (opcode)
        {
            case audioMasterAutomate:
                std::printf ("automate %d %.9g%s\n", (int) index, (double) opt, duringProcess());
                return 0;

            case audioMasterBeginEdit:
                std::printf ("begin %d%s\n", (int) index, duringProcess());
                return 0;

            case audioMasterEndEdit:
                std::printf ("end %d%s\n", (int) index, duringProcess());
                return 0;

            case audioMasterVersion:
                return 2400;

            case audioMasterCanDo:
                return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;

            case audioMasterSizeWindow:
                if (display != nullptr && window != 0 && index > 0 && value > 0)
                {
                    XResizeWindow (display, window, (unsigned int) index, (unsigned int) value);

                    if (editorParent != window)
                        XResizeWindow (display, editorParent, (unsigned int) index, (unsigned int) value);

                    std::printf ("resized to %d x %d\n", (int) index, (int) value);
                    return 1;
                }
                return 0;

            default:
                return 0;
        }
    }

    /** Left-button pointer events at a point of the host's window, sent to the deepest window
        under it (the plug-in's own) as the server would deliver them; state holds the buttons
        down before each. */
    void sendPointer (int x, int y, std::initializer_list<std::tuple<int, unsigned int, long>> events)
    {
        Window target = window;

        for (;;)
        {
            Window child = 0;
            int childX = 0, childY = 0;
            XTranslateCoordinates (display, target, target, x, y, &childX, &childY, &child);

            if (child == 0)
                break;

            Window ignored = 0;
            XTranslateCoordinates (display, target, child, x, y, &childX, &childY, &ignored);
            target = child;
            x = childX;
            y = childY;
        }

        static Time eventTime = 1000;

        for (const auto [type, state, mask] : events)
        {
            XEvent event {};
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = target;
            event.xbutton.root = DefaultRootWindow (display);
            event.xbutton.time = (eventTime += 50);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.state = state;
            event.xbutton.button = type == MotionNotify ? 0u : (unsigned int) Button1;
            event.xbutton.same_screen = True;
            XSendEvent (display, target, True, mask, &event);
        }

        XFlush (display);
    }

    using PointerEvent = std::tuple<int, unsigned int, long>;
    constexpr PointerEvent motion { MotionNotify, 0, PointerMotionMask };
    constexpr PointerEvent press { ButtonPress, 0, ButtonPressMask };
    constexpr PointerEvent release { ButtonRelease, Button1Mask, ButtonReleaseMask };
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PLUGIN.so [SECONDS [STEP...]]\n", argv[0]);
        return 2;
    }

    // Every line reaches a reader at once, in the order the calls came.
    std::setvbuf (stdout, nullptr, _IOLBF, 0);

    const double seconds = argc > 2 ? std::atof (argv[2]) : 1.0;

    display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "no X display\n");
        return 3;
    }

    void* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 4;
    }

    using EntryPoint = AEffect* (*) (audioMasterCallback);
    auto entry = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain"));
    AEffect* effect = entry != nullptr ? entry (hostCallback) : nullptr;

    if (effect == nullptr)
    {
        std::fprintf (stderr, "the plug-in gave no effect\n");
        return 5;
    }

    auto dispatch = [effect] (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    };

    dispatch (effOpen, 0, 0, nullptr, 0.0f);
    dispatch (effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch (effSetBlockSize, 0, 512, nullptr, 0.0f);
    dispatch (effMainsChanged, 0, 1, nullptr, 0.0f);

    // The state as a host would store it in a project, in both forms; copied, since the plug-in
    // owns the bytes it hands out.
    auto takeChunk = [&] (VstInt32 programOnly)
    {
        void* data = nullptr;
        const auto size = dispatch (effGetChunk, programOnly, 0, &data, 0.0f);
        const auto* bytes = static_cast<const char*> (data);
        return data != nullptr && size > 0 ? std::vector<char> (bytes, bytes + size) : std::vector<char>();
    };

    std::vector<char> chunks[] { takeChunk (0), takeChunk (1) };

    ERect* rect = nullptr;
    dispatch (effEditGetRect, 0, 0, &rect, 0.0f);
    const int width = rect != nullptr ? rect->right - rect->left : 400;
    const int height = rect != nullptr ? rect->bottom - rect->top : 300;
    std::printf ("editor size %d x %d\n", width, height);

    const int screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, (unsigned int) width,
                                  (unsigned int) height, 0, BlackPixel (display, screen), BlackPixel (display, screen));
    XSelectInput (display, window, StructureNotifyMask | SubstructureNotifyMask);
    XMapWindow (display, window);
    XSync (display, False);

    editorParent = window;
    dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (window), 0.0f);
    std::printf ("editor open\n");
    std::fflush (stdout);

    std::vector<float> left (512), right (512);
    float* channels[] = { left.data(), right.data() };

    auto runFor = [&] (double runSeconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (runSeconds);

        while (std::chrono::steady_clock::now() < until)
        {
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                handleEditorParentEvent (event);
            }

            for (size_t i = 0; i < left.size(); ++i)
                left[i] = right[i] = 0.25f * (float) ((i * 7919u) % 200u) / 200.0f - 0.125f;

            insideProcess = true;
            effect->processReplacing (effect, channels, channels, 512);
            insideProcess = false;

            dispatch (effEditIdle, 0, 0, nullptr, 0.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    };

    for (int i = 3; i < argc; ++i)
    {
        const std::string step (argv[i]);
        const auto colon = step.find (':');
        const auto kind = step.substr (0, colon);
        const auto argument = colon == std::string::npos ? std::string() : step.substr (colon + 1);

        if (kind == "wait")
        {
            runFor (std::atof (argument.c_str()) / 1000.0);
        }
        else if (kind == "click" || kind == "press" || kind == "drag" || kind == "release")
        {
            int x = 0, y = 0;

            if (std::sscanf (argument.c_str(), "%d,%d", &x, &y) != 2)
            {
                std::fprintf (stderr, "bad step %s\n", argv[i]);
                return 2;
            }

            static RealPointer pointer (display);

            if (kind == "click")
            {
                sendPointer (x, y, { motion, press, release });
            }
            else if (! pointer.isAvailable())
            {
                std::fprintf (stderr, "no X test extension for %s\n", argv[i]);
                return 6;
            }
            else
            {
                pointer.at (window, x, y, kind == "press" ? RealPointer::Button::press
                                          : kind == "release" ? RealPointer::Button::letGo : RealPointer::Button::stays);
            }
        }
        else if (kind == "set")
        {
            int index = -1;
            float value = 0.0f;

            if (std::sscanf (argument.c_str(), "%d,%f", &index, &value) != 2 || index < 0 || index >= effect->numParams)
            {
                std::fprintf (stderr, "bad step %s\n", argv[i]);
                return 2;
            }

            effect->setParameter (effect, index, value);
        }
        else if (kind == "hide" || kind == "show")
        {
            if (kind == "hide")
            {
                XUnmapWindow (display, window);
            }
            else
            {
                XMapWindow (display, window);

                XWindowAttributes attributes;

                if (XGetWindowAttributes (display, editorParent, &attributes) != 0)
                    showRememberedChild (attributes.width, attributes.height);
            }

            XSync (display, False);
        }
        else if (kind == "reopen")
        {
            dispatch (effEditClose, 0, 0, nullptr, 0.0f);

            if (editorParent != window)
                XDestroyWindow (display, editorParent);

            editorParent = XCreateSimpleWindow (display, window, 0, 0, 1, 1, 0, BlackPixel (display, screen),
                                                BlackPixel (display, screen));
            XSelectInput (display, editorParent, SubstructureNotifyMask);
            seenChildWidth = seenChildHeight = 0;
            XMapWindow (display, editorParent);
            XSync (display, False);

            dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (editorParent), 0.0f);
            rect = nullptr;
            dispatch (effEditGetRect, 0, 0, &rect, 0.0f);

            if (rect != nullptr)
            {
                XResizeWindow (display, editorParent, (unsigned int) (rect->right - rect->left),
                               (unsigned int) (rect->bottom - rect->top));
                showRememberedChild (rect->right - rect->left, rect->bottom - rect->top);
            }

            XSync (display, False);
            std::printf ("editor reopened\n");
        }
        else if (kind == "embedded")
        {
            std::printf ("%s\n", aStrayWindowIsShown() ? "a stray window is shown" : embedding());
        }
        else if (kind == "restore" && (argument == "bank" || argument == "program"))
        {
            auto& chunk = chunks[argument == "bank" ? 0 : 1];
            dispatch (effSetChunk, argument == "bank" ? 0 : 1, (VstIntPtr) chunk.size(), chunk.data(), 0.0f);
        }
        else if (kind == "mark")
        {
            std::printf ("mark %s\nvalues", argument.c_str());

            for (int p = 0; p < effect->numParams; ++p)
                std::printf (" %.9g", (double) effect->getParameter (effect, p));

            char name[64] {};
            dispatch (effGetProgramName, 0, 0, name, 0.0f);
            std::printf ("\nprogram %s\n", name);
        }
        else
        {
            std::fprintf (stderr, "bad step %s\n", argv[i]);
            return 2;
        }
    }

    runFor (seconds);

    dispatch (effEditClose, 0, 0, nullptr, 0.0f);
    dispatch (effMainsChanged, 0, 0, nullptr, 0.0f);
    dispatch (effClose, 0, 0, nullptr, 0.0f);
    XSync (display, False);

    if (editorParent != window)
        XDestroyWindow (display, editorParent);

    XDestroyWindow (display, window);
    XCloseDisplay (display);

    std::printf ("closed cleanly\n");
    return 0;
}
