#include "tools/host/EditorSession.h"

#include "editor/BVWindowZoom.h"
#include "editor/EditorLayout.h"
#include "tools/host/RealPointer.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <sys/resource.h>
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
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    /** Keeps X protocol errors from ending the host, as desktop hosts do: JUCE's VST 2 window
        clears the plug-in's child window while painting, and a paint can still arrive after the
        plug-in destroyed that window on close (BadWindow on X_ClearArea). Xlib's default handler
        would end the process there. Installed with the first session and kept for the process. */
    int ignoreXError (::Display*, XErrorEvent*)
    {
        return 0;
    }

    void keepXErrorsFromEndingTheHost()
    {
        [[maybe_unused]] static const auto previous = XSetErrorHandler (ignoreXError);
    }

    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1.0e-6
             + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec * 1.0e-6;
    }

    /** The CPU time the calling thread has used. */
    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    //==============================================================================================
    /** Counts the CPU time the message thread spends inside the plug-in's dispatcher while it is
        alive. On Linux a VST 2 plug-in's window does all its work inside those calls (the host's
        idle calls run its event loop: its timers, its poll, its paints), so this is the window's
        own work, apart from what the host spends around it. Clocks on instances of one binary
        may overlap (they share its dispatcher and one count); other binaries, one at a time. */
    class DispatcherClock
    {
    public:
        explicit DispatcherClock (void* aeffect) : effect (static_cast<AEffect*> (aeffect))
        {
            original = effect->dispatcher;
            effect->dispatcher = &timedDispatcher;
        }

        ~DispatcherClock()
        {
            effect->dispatcher = original;
        }

        /** Message-thread CPU seconds spent in the plug-in so far. */
        static double getSeconds() noexcept { return (double) nanoseconds.load() * 1.0e-9; }

        DispatcherClock (const DispatcherClock&) = delete;
        DispatcherClock& operator= (const DispatcherClock&) = delete;

    private:
        static VstIntPtr timedDispatcher (AEffect* e, int opcode, int index, VstIntPtr value, void* const ptr, float opt)
        {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                return original (e, opcode, index, value, ptr, opt);

            const auto start = threadCpuSeconds();
            const auto result = original (e, opcode, index, value, ptr, opt);
            nanoseconds += (juce::int64) ((threadCpuSeconds() - start) * 1.0e9);
            return result;
        }

        AEffect* effect;
        static inline AEffectDispatcherProc original = nullptr;
        static inline std::atomic<juce::int64> nanoseconds { 0 };
    };

    //==============================================================================================
    /** A connection of the host's own to the X server, for looking at and clicking into the
        plug-in's window from outside, as the server sees it. */
    class XConnection
    {
    public:
        XConnection() : display (XOpenDisplay (nullptr)) {}
        ~XConnection() { if (display != nullptr) XCloseDisplay (display); }

        XConnection (const XConnection&) = delete;
        XConnection& operator= (const XConnection&) = delete;

        bool isOpen() const noexcept { return display != nullptr; }

        /** The window's contents as they are on screen now, children included; with a part
            (in the window's own pixels), only that part of it. */
        juce::Image capture (::Window window, juce::Rectangle<int> part = {})
        {
            XWindowAttributes attributes {};

            if (! XGetWindowAttributes (display, window, &attributes) || attributes.map_state != IsViewable)
                return {};

            int rootX = 0, rootY = 0;
            ::Window child = 0;
            const auto root = DefaultRootWindow (display);
            XTranslateCoordinates (display, window, root, 0, 0, &rootX, &rootY, &child);

            // Only what lies on the screen can be read back.
            const auto screen = juce::Rectangle<int> (DisplayWidth (display, DefaultScreen (display)),
                                                      DisplayHeight (display, DefaultScreen (display)));
            const auto windowArea = juce::Rectangle<int> (rootX, rootY, attributes.width, attributes.height);
            const auto area = screen.getIntersection (part.isEmpty() ? windowArea
                                                                     : windowArea.getIntersection (part + windowArea.getPosition()));

            if (area.isEmpty())
                return {};

            auto* image = XGetImage (display, root, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                     (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

            if (image == nullptr)
                return {};

            juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    const auto p = XGetPixel (image, x, y);
                    pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p & image->red_mask) >> 16),
                                                               (juce::uint8) ((p & image->green_mask) >> 8),
                                                               (juce::uint8) (p & image->blue_mask)));
                }

            XDestroyImage (image);
            return result;
        }

        /** A left click at a point of a window, delivered to the deepest window under it: a
            pointer motion onto the point first, then the press and the release. */
        void click (::Window window, juce::Point<int> at)
        {
            pointerEvent (window, at, MotionNotify, 0);
            pointerEvent (window, at, ButtonPress, 0);
            pointerEvent (window, at, ButtonRelease, Button1Mask);
        }

        /** The server's own pointer moved to a point of a window (which may lie outside it), and
            the left button pressed or let go there, or neither, as a hand does it. */
        void byHand (::Window window, juce::Point<int> at, RealPointer::Button what)
        {
            if (window != 0)
                pointer.at (window, at.x, at.y, what);
        }

        /** One pointer event at a point of a window (a motion, or a press or release of the left
            button), delivered to the deepest window under the point, as the server delivers
            pointer events; state holds the buttons down before it. */
        void pointerEvent (::Window window, juce::Point<int> at, int type, unsigned int state)
        {
            const auto [target, point] = deepestWindowAt (window, at);

            // The three event kinds share the fields set here.
            XEvent event {};
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = target;
            event.xbutton.root = DefaultRootWindow (display);
            event.xbutton.time = (Time) (++eventTime * 50);
            event.xbutton.x = point.x;
            event.xbutton.y = point.y;
            event.xbutton.state = state;
            event.xbutton.button = type == MotionNotify ? 0u : (unsigned int) Button1;
            event.xbutton.same_screen = True;
            const long mask = type == MotionNotify ? PointerMotionMask | ButtonMotionMask
                            : type == ButtonPress  ? ButtonPressMask : ButtonReleaseMask;
            XSendEvent (display, target, True, mask, &event);
            XFlush (display);
        }

        /** A key pressed and released with the pointer at a point of a window, delivered to the
            deepest window under it. */
        void key (::Window window, juce::Point<int> at, KeySym symbol)
        {
            const auto [target, point] = deepestWindowAt (window, at);
            sendKey (target, point, symbol);
        }

        /** Presses and releases a key for each letter or digit of the text, in the window. The
            plug-in's windows take keys into the component that has their keyboard focus. */
        void type (::Window window, const juce::String& text)
        {
            for (auto character : text)
            {
                const char name[] { (char) character, 0 };
                sendKey (window, {}, XStringToKeysym (name));
            }
        }

        /** The shown top-level window of that title (a child of the root window), or 0. */
        ::Window findShownTopLevel (const juce::String& title)
        {
            ::Window root = 0, parent = 0, *children = nullptr, found = 0;
            unsigned int count = 0;

            if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
                return 0;

            for (unsigned int i = 0; i < count && found == 0; ++i)
            {
                XWindowAttributes attributes {};
                XTextProperty name {};

                if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable
                     || XGetWMName (display, children[i], &name) == 0 || name.value == nullptr)
                    continue;

                // JUCE writes the title as UTF-8 text, which XFetchName does not hand out.
                if (juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems) == title)
                    found = children[i];

                XFree (name.value);
            }

            if (children != nullptr)
                XFree (children);

            return found;
        }

        /** Maps or unmaps a window behind its owner's back, as the X server sees it: the
            windows inside it stop or start being viewable, and nobody is told. */
        void setMapped (::Window window, bool mapped)
        {
            if (mapped)
                XMapWindow (display, window);
            else
                XUnmapWindow (display, window);

            XSync (display, False);
        }

        /** The size of a window in its own pixels, or an empty rectangle if it is gone. */
        juce::Rectangle<int> getSize (::Window window)
        {
            XWindowAttributes attributes {};
            return XGetWindowAttributes (display, window, &attributes) ? juce::Rectangle<int> (attributes.width, attributes.height)
                                                                       : juce::Rectangle<int>();
        }

    private:
        /** A press and a release of a key, sent to one window with the pointer at a point of it;
            a symbol without a key on this keyboard sends nothing. */
        void sendKey (::Window target, juce::Point<int> point, KeySym symbol)
        {
            const auto keycode = XKeysymToKeycode (display, symbol);

            if (keycode == 0)
                return;

            for (const auto type : { KeyPress, KeyRelease })
            {
                XEvent event {};
                event.xkey.type = type;
                event.xkey.display = display;
                event.xkey.window = target;
                event.xkey.root = DefaultRootWindow (display);
                event.xkey.time = (Time) (++eventTime * 50);
                event.xkey.x = point.x;
                event.xkey.y = point.y;
                event.xkey.keycode = keycode;
                event.xkey.same_screen = True;
                XSendEvent (display, target, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
            }

            XFlush (display);
        }

        /** The deepest window under a point of a window (the plug-in's own, over the host's),
            and the point in that window's pixels. */
        std::pair<::Window, juce::Point<int>> deepestWindowAt (::Window window, juce::Point<int> at)
        {
            ::Window target = window;
            int x = at.x, y = at.y;

            for (;;)
            {
                ::Window child = 0;
                int childX = 0, childY = 0;
                XTranslateCoordinates (display, target, target, x, y, &childX, &childY, &child);

                if (child == 0)
                    break;

                ::Window ignored = 0;
                XTranslateCoordinates (display, target, child, x, y, &childX, &childY, &ignored);
                target = child;
                x = childX;
                y = childY;
            }

            return { target, { x, y } };
        }

        Display* display;
        RealPointer pointer { display };
        unsigned long eventTime = 1000;
    };

    bool showsContent (const juce::Image& image)
    {
        if (! image.isValid())
            return false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); x += 3)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.03f)
                    return true;

        return false;
    }

    /** Whether the window shows anything but black, judged from a few rows across it: reading
        back the whole window every few milliseconds would keep the X server so busy that the
        watching itself would delay what it times. */
    bool showsContent (XConnection& connection, ::Window window)
    {
        const auto size = connection.getSize (window);

        for (int row = 1; row < 8; row += 2)
            if (showsContent (connection.capture (window, { 0, size.getHeight() * row / 8, size.getWidth(), 1 })))
                return true;

        return false;
    }

    //==============================================================================================
    /** The host's window: a plain top-level component that takes the size of the editor in it. */
    class HostWindow : public juce::Component
    {
    public:
        explicit HostWindow (juce::AudioProcessorEditor* e) : editor (e)
        {
            setOpaque (true);
            addAndMakeVisible (editor.get());
            setSize (editor->getWidth(), editor->getHeight());
        }

        ~HostWindow() override { editor.reset(); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

        void childBoundsChanged (juce::Component* child) override
        {
            if (child == editor.get())
                setSize (editor->getWidth(), editor->getHeight());
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    //==============================================================================================
    /** Runs a list of steps on the message thread, each after its own delay, then ends the loop. */
    class StepRunner : private juce::Timer
    {
    public:
        void then (int delayMilliseconds, std::function<void()> step) { steps.push_back ({ delayMilliseconds, std::move (step) }); }

        /** Dispatches the message thread's messages until the last step has run. (JUCE's own
            dispatch loop can be left only once per process, so the runner drives the queue itself,
            as JUCE's plug-in message thread does.) */
        void run()
        {
            finished = false;
            next();

            // Blocks until a message, an X event or a timer is due: an idle host costs nothing.
            while (! finished)
                juce::dispatchNextMessageOnSystemQueue (false);
        }

    private:
        void next()
        {
            if (steps.empty())
            {
                finished = true;
                return;
            }

            startTimer (juce::jmax (1, steps.front().first));
        }

        void timerCallback() override
        {
            stopTimer();
            auto step = std::move (steps.front().second);
            steps.pop_front();
            step();
            next();
        }

        std::deque<std::pair<int, std::function<void()>>> steps;
        bool finished = true;
    };

    //==============================================================================================
    /** Feeds the plug-in audio at the pace of a real device, on a thread of its own. */
    class RealTimeAudio
    {
    public:
        explicit RealTimeAudio (PluginHost& h) : host (h)
        {
            thread = std::thread ([this] { run(); });
        }

        ~RealTimeAudio()
        {
            running = false;
            thread.join();
        }

    private:
        void run()
        {
            const auto blockSize = host.getMaximumBlockSize();
            const auto rate = host.getSampleRate();
            const auto channels = juce::jmax (host.getInstance().getTotalNumInputChannels(),
                                              host.getInstance().getTotalNumOutputChannels(), 1);
            juce::AudioBuffer<float> block (channels, blockSize);
            const auto period = std::chrono::duration<double> ((double) blockSize / rate);
            auto deadline = Clock::now();
            juce::int64 sample = 0;

            while (running)
            {
                // A plucked note every half second.
                for (int n = 0; n < blockSize; ++n, ++sample)
                {
                    const auto t = (double) (sample % (juce::int64) (rate / 2)) / rate;
                    const auto v = (float) (0.3 * std::exp (-t / 0.08) * std::sin (juce::MathConstants<double>::twoPi * 330.0 * t));

                    for (int ch = 0; ch < channels; ++ch)
                        block.setSample (ch, n, v);
                }

                host.process (block);
                deadline += std::chrono::duration_cast<Clock::duration> (period);
                std::this_thread::sleep_until (deadline);
            }
        }

        PluginHost& host;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    /** Writes an image as a PNG file, replacing it; false when that fails. */
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        if (! image.isValid())
            return false;

        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }

    /** Where the window's controls are clicked, in the plug-in's own units: the middle of each.
        The zoom button and its list lie in the top-left corner in both layouts, one 20-unit row a
        step; the layout toggle sits 27 units in from the bottom-right corner; the compact layout's
        row stepper has its arrows at its top and bottom; the preset name lies in the compact
        layout's delay section and at the top of the large layout's right column. */
    namespace Targets
    {
        constexpr float zoomButtonX = 20.0f, zoomButtonY = 20.0f;
        constexpr float zoomStepX = 51.0f, firstZoomStepY = 43.0f, zoomStepHeight = 20.0f;
        constexpr float layoutToggleInset = 27.0f;
        constexpr float rowStepperX = 999.0f, rowStepperUpY = 58.0f, rowStepperDownY = 182.0f;
        constexpr float compactPresetNameX = 700.0f, compactPresetNameY = 296.0f;
        constexpr float largePresetNameX = 1096.0f, largePresetNameY = 126.0f;
    }
}

int indexOfZoomStep (int percent) noexcept
{
    for (int i = 0; i < BVWindowZoom::numItems; ++i)
        if (BVWindowZoom::percentages[i] == percent)
            return i;

    return -1;
}

//==================================================================================================
struct EditorSession::Parts
{
    explicit Parts (PluginHost& host) : dispatcherClock (host.getAEffect()) {}

    DispatcherClock dispatcherClock;
    XConnection x;
    std::unique_ptr<RealTimeAudio> audio;
    std::unique_ptr<HostWindow> window;
    ::Window handle = 0;
    StepRunner steps;
    std::thread watcher;
    std::atomic<double> firstContent { -1.0 };
    std::atomic<bool> closing { false };
};

EditorSession::EditorSession (PluginHost& h, bool playAudio)
    : host (h), parts (std::make_unique<Parts> (h))
{
    if (! parts->x.isOpen())
        return;

    // A desktop host has its own windowing set up long before it opens a plug-in's window: do
    // that here too, so that the time taken for the open call is the plug-in's alone.
    juce::Desktop::getInstance().getDisplays();
    keepXErrorsFromEndingTheHost();

    if (playAudio)
    {
        if (! host.isPrepared())
            host.prepare (host.getSampleRate(), host.getMaximumBlockSize());

        parts->audio = std::make_unique<RealTimeAudio> (host);
    }

    // The host's open call: the editor is made and its window attached.
    const auto openStart = Clock::now();
    auto* editor = host.getInstance().createEditorIfNeeded();

    if (editor == nullptr)
        return;

    parts->window = std::make_unique<HostWindow> (editor);
    parts->window->addToDesktop (0);
    parts->window->setVisible (true);
    openMilliseconds = millisecondsSince (openStart);
    parts->handle = (::Window) (juce::pointer_sized_uint) parts->window->getWindowHandle();

    // Watches from outside, on a connection of its own, for the window's first content.
    parts->watcher = std::thread ([p = parts.get(), openStart]
    {
        XConnection watcherConnection;

        while (watcherConnection.isOpen() && ! p->closing && millisecondsSince (openStart) < 5000.0)
        {
            if (showsContent (watcherConnection, p->handle))
            {
                p->firstContent = millisecondsSince (openStart);
                return;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });
}

EditorSession::~EditorSession()
{
    parts->closing = true;

    if (parts->watcher.joinable())
        parts->watcher.join();

    parts->window.reset();
    parts->audio.reset();
}

bool EditorSession::isOpen() const noexcept
{
    return parts->window != nullptr;
}

double EditorSession::getFirstContentMilliseconds()
{
    if (parts->watcher.joinable())
        parts->watcher.join();

    return parts->firstContent;
}

juce::Rectangle<int> EditorSession::getWindowSize() const
{
    return parts->window != nullptr ? parts->window->getBounds().withZeroOrigin() : juce::Rectangle<int>();
}

bool EditorSession::isCompactLayout() const
{
    const auto size = getWindowSize().toFloat();
    const auto ratio = size.getHeight() > 0.0f ? size.getWidth() / size.getHeight() : 0.0f;
    const auto ratioOf = [] (bool compact) { return EditorLayout::windowBounds (compact).toFloat().getAspectRatio(); };
    return std::abs (ratio - ratioOf (true)) < std::abs (ratio - ratioOf (false));
}

float EditorSession::getPluginScale() const
{
    return (float) getWindowSize().getWidth() / (float) EditorLayout::windowBounds (isCompactLayout()).getWidth();
}

void EditorSession::click (float logicalX, float logicalY)
{
    if (parts->handle != 0)
        parts->x.click (parts->handle, windowPixels (logicalX, logicalY));
}

void EditorSession::press (float logicalX, float logicalY)    { parts->x.byHand (parts->handle, windowPixels (logicalX, logicalY), RealPointer::Button::press); }
void EditorSession::dragTo (float logicalX, float logicalY)   { parts->x.byHand (parts->handle, windowPixels (logicalX, logicalY), RealPointer::Button::stays); }
void EditorSession::release (float logicalX, float logicalY)  { parts->x.byHand (parts->handle, windowPixels (logicalX, logicalY), RealPointer::Button::letGo); }
void EditorSession::moveTo (float logicalX, float logicalY)   { pointer (logicalX, logicalY, MotionNotify, 0); }

juce::Point<int> EditorSession::windowPixels (float logicalX, float logicalY) const
{
    const auto scale = getPluginScale();
    return { juce::roundToInt (logicalX * scale), juce::roundToInt (logicalY * scale) };
}

void EditorSession::pointer (float logicalX, float logicalY, int type, unsigned int state)
{
    if (parts->handle != 0)
        parts->x.pointerEvent (parts->handle, windowPixels (logicalX, logicalY), type, state);
}

void EditorSession::hideWindow()
{
    if (parts->handle != 0)
        parts->x.setMapped (parts->handle, false);
}

void EditorSession::showWindow()
{
    if (parts->handle != 0)
        parts->x.setMapped (parts->handle, true);
}

void EditorSession::moveWindowTo (juce::Point<int> topLeft)
{
    if (parts->window != nullptr)
        parts->window->setTopLeftPosition (topLeft);
}

void EditorSession::pressKey (unsigned long keySymbol)
{
    if (parts->handle != 0)
        parts->x.key (parts->handle, getWindowSize().getCentre(), (KeySym) keySymbol);
}

void EditorSession::clickZoomButton()
{
    click (Targets::zoomButtonX, Targets::zoomButtonY);
}

void EditorSession::clickZoomStep (int percent)
{
    if (const auto index = indexOfZoomStep (percent); index >= 0)
        click (Targets::zoomStepX, Targets::firstZoomStepY + Targets::zoomStepHeight * (float) index);
}

void EditorSession::clickLayoutToggle()
{
    const auto window = EditorLayout::windowBounds (isCompactLayout()).toFloat();
    click (window.getWidth() - Targets::layoutToggleInset, window.getHeight() - Targets::layoutToggleInset);
}

void EditorSession::clickRowStepper (bool up)
{
    if (isCompactLayout())
        click (Targets::rowStepperX, up ? Targets::rowStepperUpY : Targets::rowStepperDownY);
}

void EditorSession::clickPresetName()
{
    if (isCompactLayout())
        click (Targets::compactPresetNameX, Targets::compactPresetNameY);
    else
        click (Targets::largePresetNameX, Targets::largePresetNameY);
}

juce::Image EditorSession::capture (juce::Rectangle<int> part)
{
    return parts->handle != 0 ? parts->x.capture (parts->handle, part) : juce::Image();
}

void EditorSession::clickInWindowTitled (const juce::String& title, juce::Point<int> at)
{
    if (const auto window = parts->x.findShownTopLevel (title))
        parts->x.click (window, at);
}

void EditorSession::typeInWindowTitled (const juce::String& title, const juce::String& text)
{
    if (const auto window = parts->x.findShownTopLevel (title))
        parts->x.type (window, text);
}

juce::Image EditorSession::captureWindowTitled (const juce::String& title)
{
    const auto window = parts->x.findShownTopLevel (title);
    return window != 0 ? parts->x.capture (window) : juce::Image();
}

juce::uint64 EditorSession::getHostWindowId() const noexcept
{
    return (juce::uint64) parts->handle;
}

void EditorSession::holdUntilFileExists (const juce::File& file)
{
    while (! file.exists())
    {
        then (50, [] {});
        run();
    }
}

void EditorSession::then (int delayMilliseconds, std::function<void()> step)
{
    parts->steps.then (delayMilliseconds, std::move (step));
}

bool EditorSession::runUntil (std::function<bool()> condition, int timeoutMilliseconds, int intervalMilliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    bool held = false;
    std::function<void()> check = [&]
    {
        held = condition();

        if (! held && juce::Time::getMillisecondCounter() < deadline)
            then (intervalMilliseconds, check);
    };

    then (intervalMilliseconds, check);
    run();
    return held;
}

void EditorSession::run()
{
    parts->steps.run();
}

//==================================================================================================
ShowReport showEditor (PluginHost& host, const ShowOptions& options)
{
    ShowReport report;
    EditorSession session (host, options.playAudio);

    if (! session.isOpen())
        return report;

    report.openMilliseconds = session.getOpenMilliseconds();
    constexpr int settle = 400;

    session.then (600, [] {});

    // A window already at that zoom is left as it is: a click on the step in force changes
    // nothing and leaves the menu open, and the next click would only close it.
    bool zoomMenuOpened = false;

    if (indexOfZoomStep (options.zoomPercent) >= 0)
    {
        session.then (settle, [&]
        {
            zoomMenuOpened = juce::roundToInt (session.getPluginScale() * 100.0f) != options.zoomPercent;

            if (zoomMenuOpened)
                session.clickZoomButton();
        });
        session.then (settle, [&]
        {
            if (zoomMenuOpened)
                session.clickZoomStep (options.zoomPercent);
        });
    }

    if (options.layout.isNotEmpty())
        session.then (settle, [&]
        {
            if (session.isCompactLayout() != (options.layout == "compact"))
                session.clickLayoutToggle();
        });

    if (options.row >= 0)
    {
        // Up to the Pre row (a click on the disabled arrow does nothing), then down to the row.
        for (int i = 0; i < 2; ++i)
            session.then (200, [&] { session.clickRowStepper (true); });

        for (int i = 0; i < options.row; ++i)
            session.then (200, [&] { session.clickRowStepper (false); });
    }

    if (options.openBrowser)
        session.then (settle, [&] { session.clickPresetName(); });

    if (options.holdUntil != juce::File())
    {
        session.then (settle, [] {});
        session.run();

        if (options.holding)
            options.holding (session.getHostWindowId());

        session.holdUntilFileExists (options.holdUntil);
    }

    double cpuAtStart = 0.0, messageThreadCpuAtStart = 0.0, windowCpuAtStart = 0.0;
    Clock::time_point idleStart;

    // Both steps run on the message thread, which the per-thread clock measures.
    session.then (settle, [&]
    {
        cpuAtStart = processCpuSeconds();
        messageThreadCpuAtStart = threadCpuSeconds();
        windowCpuAtStart = DispatcherClock::getSeconds();
        idleStart = Clock::now();
    });
    session.then ((int) (options.waitSeconds * 1000.0), [&]
    {
        const auto wall = millisecondsSince (idleStart) * 0.001;
        report.idleCpuPercent = wall > 0.0 ? 100.0 * (processCpuSeconds() - cpuAtStart) / wall : 0.0;
        report.messageThreadCpuPercent = wall > 0.0 ? 100.0 * (threadCpuSeconds() - messageThreadCpuAtStart) / wall : 0.0;
        report.windowCpuPercent = wall > 0.0 ? 100.0 * (DispatcherClock::getSeconds() - windowCpuAtStart) / wall : 0.0;
        report.windowSize = session.getWindowSize();

        if (options.screenshot != juce::File())
            report.screenshotWritten = writePng (session.capture(), options.screenshot);
    });

    session.run();
    report.firstContentMilliseconds = session.getFirstContentMilliseconds();
    return report;
}

} // namespace pivrel::hosting
