// SPDX-License-Identifier: MIT
// Waits until a program has handled every X event sent to it so far: a
// window manager's ping (_NET_WM_PING), twice, one after the other.
//
// Qt answers a ping while it reads its X events, before it hands the input
// events read in the same pass to its widgets. The second ping is read only
// in a later pass, so its answer means that the keys and clicks queued before
// the first one have reached the widgets and been acted on.
//
// Usage: norbea_window_ping WINDOW-ID [TIMEOUT-MS]
// Status 0 once both pings were answered; 1 when the window is gone or an
// answer did not come within the time (5000 ms unless told); 2 on a wrong
// call or no display.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/xcb_reply.h"

namespace {

using xcb::internAtom;
using xcb::Reply;

// A ping carries a number of its own in the timestamp field; the answer is
// the same message sent back to the root window.
bool isAnswer(const xcb_generic_event_t* event, xcb_atom_t protocols, xcb_atom_t ping,
              uint32_t number) {
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->type == protocols && message->format == 32 && message->data.data32[0] == ping &&
           message->data.data32[1] == number;
}

bool pingOnce(xcb_connection_t* c, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t ping,
              uint32_t number, std::chrono::steady_clock::time_point deadline) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = number;
    message.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
            // An error: the window is gone, and no answer will come.
            if (event->response_type == 0)
                return false;
            if (isAnswer(event.get(), protocols, ping, number))
                return true;
        }
        if (xcb_connection_has_error(c))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s WINDOW-ID [TIMEOUT-MS]\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const long timeoutMs = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 5000;
    if (window == 0 || timeoutMs <= 0) {
        std::fprintf(stderr, "%s: a window id and a positive time, please\n", argv[0]);
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    // Qt sends its answer to the root window, for the clients that listen to
    // the root's own structure there.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = internAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = internAtom(c, "_NET_WM_PING");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Numbers of this process's own, so that another ping's answer is not taken.
    const auto first = static_cast<uint32_t>(0x40000000u | (static_cast<uint32_t>(getpid()) << 1));
    for (uint32_t number : {first, first + 1}) {
        if (!pingOnce(c, window, protocols, ping, number, deadline)) {
            std::fprintf(stderr, "%s: window 0x%x is gone or did not answer within %ld ms\n",
                         argv[0], window, timeoutMs);
            xcb_disconnect(c);
            return 1;
        }
    }
    xcb_disconnect(c);
    return 0;
}
