// The walk from a window up to the top-level window that holds it (the host's window an editor lies
// in: the parent given to a dialog program, the owner of the own dialog), asked while another
// client makes and destroys the windows on the way, as a host closes windows on a thread of its
// own. The process's Xlib error handler ends the process on any error, as a GTK host's (GDK's)
// does: no question the walk asks, and no hint it sets, may reach it. The windows are made on a
// connection of the test's own (XCB, which hands nothing to Xlib's handlers). Needs an X display
// (run the runner under xvfb-run); skipped without one.

#include "platform/TransientWindow.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <thread>

namespace
{
    /** While it lives, the process's Xlib error handler is one that ends the process, as GDK's
        does. It is set in the libX11 that the framework and any Xlib call of the plug-in's would use
        (the one library of that name a process holds). */
    class ErrorsEndTheProcess
    {
    public:
        ErrorsEndTheProcess()
        {
            library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

            if (library != nullptr)
                setHandler = reinterpret_cast<XErrorHandler (*) (XErrorHandler)> (dlsym (library, "XSetErrorHandler"));

            if (setHandler != nullptr)
                previous = setHandler (endTheProcess);
        }

        ~ErrorsEndTheProcess()
        {
            if (setHandler != nullptr)
                setHandler (previous);

            if (library != nullptr)
                dlclose (library);
        }

        bool isSet() const noexcept { return setHandler != nullptr; }

    private:
        static int endTheProcess (Display*, XErrorEvent* error)
        {
            std::fprintf (stderr, "X error %d on request %d for resource 0x%lx: the process ends here, as in a GTK host\n",
                          (int) error->error_code, (int) error->request_code, error->resourceid);
            std::abort();
        }

        void* library = nullptr;
        XErrorHandler (*setHandler) (XErrorHandler) = nullptr;
        XErrorHandler previous = nullptr;
    };

    /** Windows of the test's own, 10 by 10 pixels and never mapped: a walk needs no more. */
    class Windows
    {
    public:
        Windows()
        {
            int screenNumber = 0;
            connection = xcb_connect (nullptr, &screenNumber);

            if (xcb_connection_has_error (connection) != 0)
                return;

            auto screens = xcb_setup_roots_iterator (xcb_get_setup (connection));

            for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
                xcb_screen_next (&screens);

            root = screens.data->root;
        }

        ~Windows() { xcb_disconnect (connection); }

        bool areAvailable() const { return root != 0; }

        xcb_window_t make (xcb_window_t parent)
        {
            const auto id = xcb_generate_id (connection);
            xcb_create_window (connection, XCB_COPY_FROM_PARENT, id, parent, 0, 0, 10, 10, 0,
                               XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            return id;
        }

        struct Chain
        {
            xcb_window_t top = 0, second = 0, deepest = 0, beside = 0;
        };

        /** A child of the root with a chain of windows inside it, each inside the one before,
            `depth` windows in all; beside is one more child of the top, beside the chain. */
        Chain makeChain (int depth)
        {
            Chain chain;
            chain.top = chain.deepest = make (root);

            for (int i = 1; i < depth; ++i)
            {
                chain.deepest = make (chain.deepest);

                if (i == 1)
                    chain.second = chain.deepest;
            }

            chain.beside = make (chain.top);
            return chain;
        }

        /** Destroys a window and every window inside it. */
        void destroy (xcb_window_t window)
        {
            xcb_destroy_window (connection, window);
            xcb_flush (connection);
        }

        /** Marks a window as a window manager marks one it manages. */
        void markManaged (xcb_window_t window)
        {
            const auto wmState = atom ("WM_STATE");
            const std::uint32_t normalState[] { 1, XCB_NONE };
            xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, normalState);
        }

        /** The window's WM_TRANSIENT_FOR; 0 without one. */
        xcb_window_t transientFor (xcb_window_t window)
        {
            auto* reply = xcb_get_property_reply (connection, xcb_get_property (connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR,
                                                                                XCB_ATOM_WINDOW, 0, 1), nullptr);
            xcb_window_t owner = 0;

            if (reply != nullptr && xcb_get_property_value_length (reply) == 4)
                std::memcpy (&owner, xcb_get_property_value (reply), 4);

            std::free (reply);
            return owner;
        }

        /** Returns once the server has handled everything this connection sent. */
        void sync()
        {
            std::free (xcb_get_input_focus_reply (connection, xcb_get_input_focus (connection), nullptr));
        }

        xcb_window_t root = 0;

    private:
        xcb_atom_t atom (const char* name)
        {
            auto* reply = xcb_intern_atom_reply (connection, xcb_intern_atom (connection, 0, (std::uint16_t) std::strlen (name), name), nullptr);
            const auto found = reply != nullptr ? reply->atom : XCB_NONE;
            std::free (reply);
            return found;
        }

        xcb_connection_t* connection = nullptr;
    };

    struct TopLevelWindowWalk : public ::testing::Test
    {
        void SetUp() override
        {
            if (! windows.areAvailable())
                GTEST_SKIP() << "no display (run under xvfb-run)";

            ASSERT_TRUE (errorsEndTheProcess.isSet()) << "libX11 is missing";
        }

        Windows windows;
        ErrorsEndTheProcess errorsEndTheProcess;
    };
}

TEST_F (TopLevelWindowWalk, AnswersTheFirstManagedWindowOrTheRootsChildAndNothingOnceAWindowIsGone)
{
    const auto chain = windows.makeChain (5);
    const auto dialog = windows.make (windows.root);
    windows.sync();

    // Without a window manager: the child of the root.
    EXPECT_EQ (topLevelWindowHolding (chain.deepest), chain.top);
    EXPECT_EQ (topLevelWindowHolding (chain.top), chain.top);
    EXPECT_EQ (topLevelWindowHolding (windows.root), 0u) << "the root lies in no top-level window";
    EXPECT_TRUE (makeTransientForTopLevelOf (dialog, chain.deepest));
    EXPECT_EQ (windows.transientFor (dialog), chain.top);

    // A window a window manager manages, on the way up: that one.
    windows.markManaged (chain.second);
    windows.sync();
    EXPECT_EQ (topLevelWindowHolding (chain.deepest), chain.second);
    EXPECT_TRUE (makeTransientForTopLevelOf (dialog, chain.deepest));
    EXPECT_EQ (windows.transientFor (dialog), chain.second);
    EXPECT_FALSE (makeTransientForTopLevelOf (chain.second, chain.deepest)) << "no window is its own transient";

    // The window gone, or the window to mark.
    const auto another = windows.makeChain (3);
    windows.destroy (chain.top);
    windows.destroy (dialog);
    windows.sync();
    EXPECT_EQ (topLevelWindowHolding (chain.deepest), 0u);
    EXPECT_FALSE (makeTransientForTopLevelOf (another.beside, chain.deepest));
    EXPECT_FALSE (makeTransientForTopLevelOf (dialog, another.deepest));
    EXPECT_EQ (windows.transientFor (another.beside), 0u);

    windows.destroy (another.top);
}

// Round after round, the other client makes a chain of nested windows, lets the walk start from its
// deepest window, and destroys the chain a moment later. The moment adapts to the walk's own length,
// growing after each walk the destruction cut short and shrinking after each it missed, so that the
// destruction keeps falling inside the walk's run of questions: at every step of the way, the
// window asked about may be there for one question and gone for the next. The walks alternate
// between asking for the top-level window and marking a window beside the chain (which goes with
// it) as its transient.
TEST_F (TopLevelWindowWalk, WindowsThatGoAwayWhileTheWalkRunsReachNoErrorHandler)
{
    constexpr int depth = 30;
    constexpr int enoughOfEach = 200;
    constexpr int mostRounds = 4000;

    enum class Phase { make, made, walking, destroyed, end };

    std::mutex lock;
    std::condition_variable changed;
    Phase phase = Phase::make;
    Windows::Chain chain;
    int delayMicroseconds = 20000;

    std::thread otherClient ([&]
    {
        Windows own;
        std::unique_lock<std::mutex> held (lock);

        for (;;)
        {
            changed.wait (held, [&] { return phase == Phase::make || phase == Phase::walking || phase == Phase::end; });

            if (phase == Phase::end)
                return;

            if (phase == Phase::make)
            {
                chain = own.makeChain (depth);
                own.sync();
                phase = Phase::made;
            }
            else
            {
                const auto delay = delayMicroseconds;
                const auto top = chain.top;
                held.unlock();
                std::this_thread::sleep_for (std::chrono::microseconds (delay));
                own.destroy (top);
                own.sync();
                held.lock();
                phase = Phase::destroyed;
            }

            changed.notify_all();
        }
    });

    auto moveTo = [&] (Phase next, Phase awaited)
    {
        std::unique_lock<std::mutex> held (lock);
        phase = next;
        changed.notify_all();
        changed.wait (held, [&] { return phase == awaited; });
    };

    int completed = 0, cutShort = 0, rounds = 0;
    std::string wrongAnswers;

    for (; rounds < mostRounds && (completed < enoughOfEach || cutShort < enoughOfEach); ++rounds)
    {
        moveTo (Phase::make, Phase::made);
        const auto walked = chain;
        const bool marking = rounds % 2 == 1;

        {
            const std::lock_guard<std::mutex> held (lock);
            phase = Phase::walking;
            changed.notify_all();
        }

        bool wholeWalk = false;

        if (marking)
        {
            wholeWalk = makeTransientForTopLevelOf (walked.beside, walked.deepest);
        }
        else
        {
            const auto answer = topLevelWindowHolding (walked.deepest);
            wholeWalk = answer == walked.top;

            if (answer != walked.top && answer != 0 && wrongAnswers.size() < 500)
                wrongAnswers += std::to_string (answer) + " for the chain at " + std::to_string (walked.top) + "; ";
        }

        {
            std::unique_lock<std::mutex> held (lock);
            changed.wait (held, [&] { return phase == Phase::destroyed; });
            delayMicroseconds = wholeWalk ? delayMicroseconds * 7 / 8 : std::min (20000, delayMicroseconds * 9 / 8 + 10);
        }

        ++(wholeWalk ? completed : cutShort);
    }

    {
        const std::lock_guard<std::mutex> held (lock);
        phase = Phase::end;
        changed.notify_all();
    }

    otherClient.join();

    EXPECT_EQ (wrongAnswers, "") << "each walk answers the chain's top-level window, or 0 once it is gone";
    EXPECT_GT (cutShort, 0) << "no walk met its windows going away";
    EXPECT_GT (completed, 0) << "no walk ran its whole way";
    std::printf ("%d walks ran their whole way, %d met their windows going away, in %d rounds\n", completed, cutShort, rounds);
}
