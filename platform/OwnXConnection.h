#pragma once

#include "platform/UsesX11.h"

#if PIVREL_USES_X11

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

/** A connection of the plug-in's own to the display the framework uses ($DISPLAY, or ":0.0" when
    unset), through libxcb opened at run time: the library that libX11 itself talks through, so it
    is there wherever the framework's windows can be.

    Every request on it answers its error as a value: a request with a reply gives back the error
    in the reply's place, and one without a reply is sent checked and its error collected. Nothing
    on this connection reaches Xlib's error handlers, which are the process's (in a plug-in the
    host's, and a host's may end the process on any error, as GDK's does), nor Xlib's handler of
    a broken connection: a window asked about may go away between two questions (a host closes
    windows on a thread of its own), and the question then simply has no answer.

    Header-only: the libraries that use it are linked together into one binary. Any thread; one
    object is used by one thread at a time.
*/
class OwnXConnection
{
public:
    /** Opens the library and connects; isOpen() tells whether both worked. */
    OwnXConnection()
    {
        library = dlopen ("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
            return;

        if (! (find (connect, "xcb_connect") && find (hasError, "xcb_connection_has_error")
               && find (disconnect, "xcb_disconnect") && find (requestCheck, "xcb_request_check")
               && find (internAtom, "xcb_intern_atom") && find (internAtomReply, "xcb_intern_atom_reply")
               && find (queryTree, "xcb_query_tree") && find (queryTreeReply, "xcb_query_tree_reply")
               && find (getProperty, "xcb_get_property") && find (getPropertyReply, "xcb_get_property_reply")
               && find (changePropertyChecked, "xcb_change_property_checked") && find (generateId, "xcb_generate_id")
               && find (createWindowChecked, "xcb_create_window_checked")
               && find (reparentWindowChecked, "xcb_reparent_window_checked")))
            return;

        // The same display the framework opens.
        const char* name = std::getenv ("DISPLAY");
        auto* c = connect (name != nullptr && *name != 0 ? name : ":0.0", nullptr);

        // A failed connect still gives an object, which only disconnect may take.
        if (hasError (c) == 0)
            connection = c;
        else
            disconnect (c);
    }

    ~OwnXConnection()
    {
        if (connection != nullptr)
            disconnect (connection);

        if (library != nullptr)
            dlclose (library);
    }

    OwnXConnection (const OwnXConnection&) = delete;
    OwnXConnection& operator= (const OwnXConnection&) = delete;

    bool isOpen() const noexcept { return connection != nullptr; }

    /** The atom of a name that the server knows already; 0 when it knows none, or no answer came. */
    xcb_atom_t existingAtom (const char* name) const
    {
        return atomOf (sendInternAtom (name, true));
    }

    /** Makes the server know each name as an atom, and returns once it has answered them all. */
    void internAtoms (const char* const* names, std::size_t count) const
    {
        std::vector<xcb_intern_atom_cookie_t> cookies;

        for (std::size_t i = 0; i < count; ++i)
            cookies.push_back (sendInternAtom (names[i], false));

        for (const auto& cookie : cookies)
            atomOf (cookie);
    }

    struct Tree
    {
        xcb_window_t root = 0, parent = 0;  ///< parent is 0 for the root window itself
    };

    /** Where a window lies in the tree; nothing when the window is gone (or no answer came). */
    std::optional<Tree> treeOf (xcb_window_t window) const
    {
        xcb_generic_error_t* error = nullptr;
        auto* reply = queryTreeReply (connection, queryTree (connection, window), &error);
        std::free (error);

        if (reply == nullptr)
            return {};

        const Tree tree { reply->root, reply->parent };
        std::free (reply);
        return tree;
    }

    /** Whether a window carries a property, of any type; nothing when the window is gone (or no
        answer came). */
    std::optional<bool> hasProperty (xcb_window_t window, xcb_atom_t property) const
    {
        xcb_generic_error_t* error = nullptr;
        auto* reply = getPropertyReply (connection, getProperty (connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                                        &error);
        std::free (error);

        if (reply == nullptr)
            return {};

        const bool has = reply->type != XCB_NONE;
        std::free (reply);
        return has;
    }

    /** Sets a window's property to one 32-bit value of the given type, and waits for the server's
        word: true when it took it, false when it refused (the window is gone) or no answer came. */
    bool setProperty (xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t value) const
    {
        return succeeded (changePropertyChecked (connection, XCB_PROP_MODE_REPLACE, window, property, type, 32, 1, &value));
    }

    /** A new window of this connection's: input-only, 1 x 1 at the parent's origin, kept from the
        window manager (override-redirect) and never mapped here; it lives until the connection
        closes. 0 when the server refused it. */
    xcb_window_t createHiddenWindow (xcb_window_t parent) const
    {
        const auto window = generateId (connection);
        const std::uint32_t overrideRedirect = 1;
        const auto cookie = createWindowChecked (connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 1, 1, 0,
                                                 XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                                 XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        return succeeded (cookie) ? window : 0;
    }

    /** Moves a window of this connection's into another parent, at its origin, and waits for the
        server's word: true when it did, false when it refused (either window is gone). */
    bool reparent (xcb_window_t window, xcb_window_t parent) const
    {
        return succeeded (reparentWindowChecked (connection, window, parent, 0, 0));
    }

private:
    template <typename Function>
    bool find (Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (dlsym (library, name));
        return function != nullptr;
    }

    /** Waits for the server's word on a checked request without a reply: true when it took it. */
    bool succeeded (xcb_void_cookie_t cookie) const
    {
        if (auto* error = requestCheck (connection, cookie))
        {
            std::free (error);
            return false;
        }

        return hasError (connection) == 0;
    }

    xcb_intern_atom_cookie_t sendInternAtom (const char* name, bool onlyIfItExists) const
    {
        return internAtom (connection, onlyIfItExists ? 1 : 0, (std::uint16_t) std::strlen (name), name);
    }

    /** Collects an intern's answer: the atom, or 0. */
    xcb_atom_t atomOf (xcb_intern_atom_cookie_t cookie) const
    {
        xcb_generic_error_t* error = nullptr;
        auto* reply = internAtomReply (connection, cookie, &error);
        std::free (error);

        if (reply == nullptr)
            return XCB_NONE;

        const auto atom = reply->atom;
        std::free (reply);
        return atom;
    }

    void* library = nullptr;
    xcb_connection_t* connection = nullptr;

    decltype (&xcb_connect) connect = nullptr;
    decltype (&xcb_connection_has_error) hasError = nullptr;
    decltype (&xcb_disconnect) disconnect = nullptr;
    decltype (&xcb_request_check) requestCheck = nullptr;
    decltype (&xcb_intern_atom) internAtom = nullptr;
    decltype (&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype (&xcb_query_tree) queryTree = nullptr;
    decltype (&xcb_query_tree_reply) queryTreeReply = nullptr;
    decltype (&xcb_get_property) getProperty = nullptr;
    decltype (&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype (&xcb_change_property_checked) changePropertyChecked = nullptr;
    decltype (&xcb_generate_id) generateId = nullptr;
    decltype (&xcb_create_window_checked) createWindowChecked = nullptr;
    decltype (&xcb_reparent_window_checked) reparentWindowChecked = nullptr;
};

#else

/** No X server to talk to. */
class OwnXConnection
{
};

#endif
