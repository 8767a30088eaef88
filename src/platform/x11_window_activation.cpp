// SPDX-License-Identifier: MIT
#include "platform/x11_window_activation.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/xcb_reply.h"

namespace {

using xcb::internAtom;
using xcb::Reply;

// A client sits in its frame, or a frame inside another of the window
// manager's windows: a few levels are looked into, no more.
constexpr int kDeepestClient = 4;

// The source indication of a pager (or of a program acting for the user).
constexpr std::uint32_t kSourcePager = 2;

}  // namespace

X11WindowActivation::X11WindowActivation(xcb_connection_t* connection)
    : connection_(connection),
      wmStateAtom_(internAtom(connection, "WM_STATE")),
      activeWindowAtom_(internAtom(connection, "_NET_ACTIVE_WINDOW")) {}

bool X11WindowActivation::isOwnWindow(std::uint32_t window) const {
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == window)
            return true;
    return false;
}

// The window itself when it carries WM_STATE, else the first of its
// children (from the top) that is or holds one; none: 0.
std::uint32_t X11WindowActivation::clientWindowOf(std::uint32_t window, int depth) const {
    const Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, wmStateAtom_, XCB_ATOM_ANY, 0, 0),
        nullptr));
    if (state && state->type != XCB_ATOM_NONE)
        return window;
    if (depth >= kDeepestClient)
        return 0;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
        if (const std::uint32_t client = clientWindowOf(children[i], depth + 1))
            return client;
    return 0;
}

bool X11WindowActivation::activateOtherWindowUnderPointer() {
    xcb_connection_t* c = connection_;
    if (!c || xcb_connection_has_error(c))
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    // The pointer's own root window: a display of several screens reports it.
    const Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
    if (!pointer)
        return false;
    const xcb_window_t root = pointer->root;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return false;
    // The root's children stand from the bottom of the stack to its top.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    std::uint32_t client = 0;
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0 && !client; --i) {
        const xcb_window_t w = children[i];
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->override_redirect || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const Reply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        if (!g)
            continue;
        const int border = g->border_width;
        const int x = pointer->root_x - g->x;
        const int y = pointer->root_y - g->y;
        if (x < 0 || y < 0 || x >= g->width + 2 * border || y >= g->height + 2 * border)
            continue;
        client = clientWindowOf(w, 0);
        if (!client)
            return false;  // the window manager's own window (a desktop, a panel of its own)
    }
    if (!client || isOwnWindow(client))
        return false;

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = activeWindowAtom_;
    message.data.data32[0] = kSourcePager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE;  // a pager has no window of its own active
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}
