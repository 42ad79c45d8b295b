// A host built on nothing but Xlib, as minimal Linux hosts are: it keeps Xlib's default error
// handler (which ends the process on any X error) and interns no atoms of its own, so it tries the
// plug-in's window code on a bare X server exactly as such a host would. It opens the plug-in's
// editor in a plain window of its own, keeps it on screen while feeding it audio and idle calls,
// closes it and exits 0. Any X error the plug-in causes ends it with Xlib's own exit status 1.
//
// Usage: pivrel-bare-xlib-host PLUGIN.so [SECONDS]

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <vector>

namespace
{
    Display* display = nullptr;
    Window window = 0;

    VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float)
    {
        switch (opcode)
        {
            case audioMasterVersion:
                return 2400;

            case audioMasterCanDo:
                return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;

            case audioMasterSizeWindow:
                if (display != nullptr && window != 0 && index > 0 && value > 0)
                {
                    XResizeWindow (display, window, (unsigned int) index, (unsigned int) value);
                    std::printf ("resized to %d x %d\n", (int) index, (int) value);
                    return 1;
                }
                return 0;

            default:
                return 0;
        }
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PLUGIN.so [SECONDS]\n", argv[0]);
        return 2;
    }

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

    ERect* rect = nullptr;
    dispatch (effEditGetRect, 0, 0, &rect, 0.0f);
    const int width = rect != nullptr ? rect->right - rect->left : 400;
    const int height = rect != nullptr ? rect->bottom - rect->top : 300;
    std::printf ("editor size %d x %d\n", width, height);

    const int screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, (unsigned int) width,
                                  (unsigned int) height, 0, BlackPixel (display, screen), BlackPixel (display, screen));
    XSelectInput (display, window, StructureNotifyMask);
    XMapWindow (display, window);
    XSync (display, False);

    dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (window), 0.0f);
    std::printf ("editor open\n");
    std::fflush (stdout);

    std::vector<float> left (512), right (512);
    float* channels[] = { left.data(), right.data() };
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    while (std::chrono::steady_clock::now() < until)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }

        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = 0.25f * (float) ((i * 7919u) % 200u) / 200.0f - 0.125f;

        effect->processReplacing (effect, channels, channels, 512);
        dispatch (effEditIdle, 0, 0, nullptr, 0.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    dispatch (effEditClose, 0, 0, nullptr, 0.0f);
    dispatch (effMainsChanged, 0, 0, nullptr, 0.0f);
    dispatch (effClose, 0, 0, nullptr, 0.0f);
    XSync (display, False);
    XDestroyWindow (display, window);
    XCloseDisplay (display);

    std::printf ("closed cleanly\n");
    return 0;
}
