// SPDX-License-Identifier: MIT
#include "first_paint_watch.h"

#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

// The DAMAGE requests and event are spoken directly through libxcb's
// extension mechanism, so that nothing beyond libxcb is needed.
namespace {

// Times the first paint of a process's window by listening to the X server. The constructor
// connects, negotiates DAMAGE and asks to hear of windows created on the root; waitForPaint then
// drains events, calling watch for each new top-level window and matching damage events against
// the pids gathered so far. All methods share one connection, and a round trip made for one of
// them also sends the requests queued before it.
xcb_extension_t damageExtension = {"DAMAGE", 0};

constexpr uint8_t kDamageQueryVersion = 0;
constexpr uint8_t kDamageCreate = 1;
// Nothing here empties the damage again, so a window reports once.
constexpr uint8_t kReportNonEmpty = 3;  // one event when a window's damage becomes non-empty

// The opcodes and length stay zero in the callers: xcb_send_request fills them in.
struct QueryVersionRequest {
    uint8_t majorOpcode, minorOpcode;
    uint16_t length;
    uint32_t clientMajor, clientMinor;
};
struct CreateRequest {
    uint8_t majorOpcode, minorOpcode;
    uint16_t length;
    uint32_t damage, drawable;
    uint8_t level, pad[3];
};
// Only the leading 16 bytes of the 32-byte event.
struct NotifyEvent {
    uint8_t responseType, level;
    uint16_t sequence;
    uint32_t drawable, damage, timestamp;
};

template <typename Request>
unsigned sendDamageRequest(xcb_connection_t* c, uint8_t opcode, Request& request, bool isVoid) {
    // The protocol counts request lengths in units of 4 bytes.
    static_assert(sizeof(Request) % 4 == 0);
    xcb_protocol_request_t info{1, &damageExtension, opcode, uint8_t(isVoid)};
    iovec parts[4]{};
    // xcb_send_request may use the two entries before the vector it is given, so the request sits
    // at index 2. The checked flag makes an error come back through the reply call instead of the
    // event queue.
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    return xcb_send_request(c, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &info);
}

}  // namespace

FirstPaintWatch::FirstPaintWatch() {
    int screenNumber = 0;
    c_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c_))
        throw std::runtime_error("cannot connect to the X display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    root_ = it.data->root;

    // The result belongs to the connection and must not be freed.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &damageExtension);
    if (!ext || !ext->present)
        throw std::runtime_error("the X server has no DAMAGE extension");
    damageEvent_ = ext->first_event;
    QueryVersionRequest version{0, 0, 0, 1, 1};
    const unsigned seq = sendDamageRequest(c_, kDamageQueryVersion, version, false);
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_wait_for_reply(c_, seq, &error));
    if (error) {
        std::free(error);
        throw std::runtime_error("DAMAGE version query failed");
    }

    const char name[] = "_NET_WM_PID";
    // The length leaves out the terminating NUL: 12 - 1 = 11.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
    netWmPid_ = atom ? atom->atom : 0;
    std::free(atom);

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    // No reply is awaited after the mask change, so it must be pushed out here.
    xcb_flush(c_);
}

FirstPaintWatch::~FirstPaintWatch() {
    xcb_disconnect(c_);
}

void FirstPaintWatch::watch(xcb_window_t window) {
    CreateRequest create{0, 0, 0, xcb_generate_id(c_), window, kReportNonEmpty, {}};
    sendDamageRequest(c_, kDamageCreate, create, true);  // an input-only window just errs
    // The program sets _NET_WM_PID after it made the window, perhaps before
    // this request reaches the server: the property is read now and again
    // when it changes.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the read, so that a pid set in between still arrives as an event.
    xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
    learnPidOf(window);
}

void FirstPaintWatch::learnPidOf(xcb_window_t window) {
    // A pid of 0 is not stored, which leaves waitForPaint to ask again when damage comes.
    if (const pid_t pid = pidOf(window))
        pids_[window] = pid;
}

pid_t FirstPaintWatch::pidOf(xcb_window_t window) {
    // Reads one 32-bit unit; a missing property or a vanished window gives 0.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        std::memcpy(&pid, xcb_get_property_value(reply), 4);
    std::free(reply);
    return pid;
}

std::optional<FirstPaintWatch::Paint> FirstPaintWatch::waitForPaint(
    pid_t pid, std::chrono::steady_clock::time_point deadline) {
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    // Window ids can be reused, so pids from an earlier wait could mislead.
    pids_.clear();
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            // Taken before any round trip to the server can delay it.
            const auto now = std::chrono::steady_clock::now();
            // The top bit only marks events sent by another client.
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(e);
                if (create->parent == root_)
                    watch(create->window);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(e);
                if (property->atom == netWmPid_ && property->state == XCB_PROPERTY_NEW_VALUE)
                    learnPidOf(property->window);
            } else if (type == damageEvent_) {
                const auto* notify = reinterpret_cast<NotifyEvent*>(e);
                const xcb_window_t window = notify->drawable;
                const auto known = pids_.find(window);
                if ((known != pids_.end() ? known->second : pidOf(window)) == pid) {
                    std::free(e);
                    return Paint{now, window};
                }
            }
            std::free(e);
        }
        // A null event means an empty queue or a broken connection; without this check the loop
        // would spin on the latter.
        if (xcb_connection_has_error(c_))
            return std::nullopt;
        // Rounds towards zero: with 0.9 ms left the count is 0 and the wait ends.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        poll(&fd, 1, int(left.count()));
    }
}
