// SPDX-License-Identifier: MIT
// A window manager of the tests that frames in two steps, as openbox does
// when it takes in a window that is already mapped: it reparents the window
// into a frame window still at its first size (1 x 1 pixel at 0, 0), and
// lays the frame out around the window only a moment later. Until then the
// frame window does not hold the client area.
//
// Usage: norbea_unsized_frame_wm extents|no-extents DELAY-MS
// With `extents` it says its frame in _NET_FRAME_EXTENTS once laid out
// (1 pixel each side, a 20-pixel title bar, 5 below); with `no-extents` the
// frame is only to be read from its window. Requests to move or size a
// framed window are granted, the place being the frame's (north-west
// gravity). It frames the windows mapped when it starts, maps the others as
// they are, and ends with the X server; status 1 when another window manager
// runs.
#include <unistd.h>
#include <xcb/xcb.h>

#include "platform/xcb_reply.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kLeft = 1, kRight = 1, kTop = 20, kBottom = 5;

using xcb::Reply;

xcb_connection_t* c = nullptr;
xcb_screen_t* screen = nullptr;
bool sayExtents = true;
int delayMs = 500;
std::map<xcb_window_t, xcb_window_t> frameOf;  // client -> frame

xcb_atom_t atom(const char* name) {
    return xcb::internAtom(c, name);
}

// The frame window goes where the client area's frame starts, the client
// area inside it, and the client hears where it stands on the root (ICCCM).
void layOut(xcb_window_t client, int x, int y, int width, int height) {
    const xcb_window_t frame = frameOf.at(client);
    const std::uint32_t outer[] = {std::uint32_t(x), std::uint32_t(y),
                                   std::uint32_t(width + kLeft + kRight),
                                   std::uint32_t(height + kTop + kBottom)};
    xcb_configure_window(c, frame,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         outer);
    const std::uint32_t inner[] = {kLeft, kTop, std::uint32_t(width), std::uint32_t(height)};
    xcb_configure_window(c, client,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         inner);
    xcb_configure_notify_event_t e{};
    e.response_type = XCB_CONFIGURE_NOTIFY;
    e.event = client;
    e.window = client;
    e.x = static_cast<std::int16_t>(x + kLeft);
    e.y = static_cast<std::int16_t>(y + kTop);
    e.width = static_cast<std::uint16_t>(width);
    e.height = static_cast<std::uint16_t>(height);
    xcb_send_event(c, 0, client, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<char*>(&e));
    xcb_flush(c);
}

void frame(xcb_window_t client) {
    const Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    if (!g)
        return;
    const xcb_window_t frame = xcb_generate_id(c);
    const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                  XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, frame, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, mask);
    frameOf[client] = frame;
    xcb_change_save_set(c, XCB_SET_MODE_INSERT, client);
    xcb_reparent_window(c, client, frame, 0, 0);
    xcb_map_window(c, frame);
    xcb_map_window(c, client);
    xcb_flush(c);
    std::printf("reparented 0x%x into a 1 x 1 frame\n", client);
    std::fflush(stdout);

    usleep(static_cast<useconds_t>(delayMs) * 1000);
    layOut(client, g->x - kLeft, g->y - kTop, g->width, g->height);
    if (sayExtents) {
        const std::uint32_t extents[] = {kLeft, kRight, kTop, kBottom};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, client, atom("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents);
    }
    xcb_flush(c);
    std::printf("laid out the frame of 0x%x\n", client);
    std::fflush(stdout);
}

void configureRequest(const xcb_configure_request_event_t& e) {
    const auto framed = frameOf.find(e.window);
    if (framed != frameOf.end()) {
        const Reply<xcb_get_geometry_reply_t> f(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, framed->second), nullptr));
        const Reply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, e.window), nullptr));
        if (!f || !g)
            return;
        const int x = (e.value_mask & XCB_CONFIG_WINDOW_X) ? e.x : f->x;
        const int y = (e.value_mask & XCB_CONFIG_WINDOW_Y) ? e.y : f->y;
        const int w = (e.value_mask & XCB_CONFIG_WINDOW_WIDTH) ? e.width : g->width;
        const int h = (e.value_mask & XCB_CONFIG_WINDOW_HEIGHT) ? e.height : g->height;
        layOut(e.window, x, y, w, h);
        return;
    }
    std::uint32_t values[7];
    int n = 0;
    const std::uint16_t mask = e.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                               XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
    if (mask & XCB_CONFIG_WINDOW_X)
        values[n++] = std::uint32_t(e.x);
    if (mask & XCB_CONFIG_WINDOW_Y)
        values[n++] = std::uint32_t(e.y);
    if (mask & XCB_CONFIG_WINDOW_WIDTH)
        values[n++] = e.width;
    if (mask & XCB_CONFIG_WINDOW_HEIGHT)
        values[n++] = e.height;
    xcb_configure_window(c, e.window, mask, values);
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "extents") != 0 && std::strcmp(argv[1], "no-extents") != 0)) {
        std::fprintf(stderr, "usage: %s extents|no-extents DELAY-MS\n", argv[0]);
        return 2;
    }
    sayExtents = std::strcmp(argv[1], "extents") == 0;
    delayMs = std::atoi(argv[2]);
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                  XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    const Reply<xcb_generic_error_t> error(xcb_request_check(
        c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, mask)));
    if (error) {
        std::fprintf(stderr, "another window manager runs\n");
        return 1;
    }
    // The windows already mapped: the strip, which started first.
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, children[i]), nullptr));
            if (a && !a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE)
                frame(children[i]);
        }
    }
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const Reply<xcb_generic_event_t> owned(event);
        switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                xcb_map_window(c, reinterpret_cast<xcb_map_request_event_t*>(event)->window);
                xcb_flush(c);
                break;
            case XCB_CONFIGURE_REQUEST:
                configureRequest(*reinterpret_cast<xcb_configure_request_event_t*>(event));
                break;
            default:
                break;
        }
    }
    return 0;
}
