// SPDX-License-Identifier: MIT
// A session manager of the tests, enough of XSMP to end a session as a
// desktop does at a log-out: it listens, writes the address a client finds
// it by (the value of SESSION_MANAGER) to the file it is given, takes one
// client in, and on SIGUSR1 asks it to save itself for a shutdown and, once
// it has, to die. It prints each step on standard output and ends with
// status 0 once the client has gone, 1 on a failure, 2 after a minute.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Callbacks and the loop in main share four flags. main publishes the listening address, then
// polls the listeners and the accepted connections, and IceProcessMessages calls the callbacks
// from inside that loop. newClient fills in the client, registerClient marks it registered, and
// only then does a raised endRequested lead to the save request. saveYourselfDone answers the
// finished save with the order to die, and the loop ends once closeConnection or a broken
// connection sets clientGone.
volatile std::sig_atomic_t endRequested = 0;
// Only sets the flag, since Xlib-style calls and printf must not run in a signal handler; main
// sends the request on its next round.
void onEndRequest(int) {
    endRequested = 1;
}

SmsConn client = nullptr;
bool registered = false;
bool clientGone = false;

// Flushed at each step, because standard output is block-buffered on a pipe and a waiting reader
// would otherwise see nothing until the end.
void step(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// A previous id is freed and not looked at, so a returning client gets a new id too. The fixed id
// stands in when none can be generated.
Status registerClient(SmsConn conn, SmPointer, char* previousId) {
    char* id = SmsGenerateClientID(conn);
    const std::string given = id ? id : "1norbea-test-client";
    std::free(id);
    std::free(previousId);
    registered = SmsRegisterClientReply(conn, const_cast<char*>(given.c_str())) != 0;
    step("registered");
    return 1;
}

// The client is told to die even when its save failed; only the printed step differs.
void saveYourselfDone(SmsConn conn, SmPointer, Bool success) {
    step(success ? "saved" : "save failed");
    SmsDie(conn);
    step("die sent");
}

// SmsCleanUp frees the connection object, so the pointer is cleared with it.
void closeConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    client = nullptr;
    clientGone = true;
    step("closed");
}

// The callback owns the properties and their array; nothing is kept, which is why getProperties
// returns none.
void setProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    std::free(props);
}
void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}
void interactRequest(SmsConn conn, SmPointer, int) {
    SmsInteract(conn);
}
void nothingToDo(SmsConn, SmPointer, Bool) {}
void getProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Phase 2 is for after the other clients have saved; with one client it can begin at once.
void phase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}

Status newClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char** failureReason) {
    // The reason is a heap copy because the library frees it.
    if (client) {
        *failureReason = strdup("this session manager takes one client");
        return 0;
    }
    client = conn;
    *mask = 0;
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = nothingToDo;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = phase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

// The tests' session is their own: any client on this machine may join.
Bool anyHost(char*) {
    return True;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ADDRESS-FILE\n", argv[0]);
        return 1;
    }
    char error[256] = "";
    if (!SmsInitialize("norbea-tests", "1", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenCount; ++i) IceSetHostBasedAuthProc(listeners[i], anyHost);
    char* address = IceComposeNetworkIdList(listenCount, listeners);
    // Written under another name and renamed, so whoever waits for the file never reads half an
    // address: "addr" appears only once "addr.new" is complete and closed.
    const std::string written = std::string(argv[1]) + ".new";
    FILE* file = std::fopen(written.c_str(), "w");
    if (!file || std::fprintf(file, "%s\n", address) < 0 || std::fclose(file) != 0 ||
        std::rename(written.c_str(), argv[1]) != 0) {
        std::perror("session manager: the address file");
        return 1;
    }
    std::free(address);
    std::signal(SIGUSR1, onEndRequest);

    std::vector<IceConn> connections;
    bool endSent = false;
    const std::time_t giveUp = std::time(nullptr) + 60;
    while (!clientGone) {
        if (std::time(nullptr) > giveUp) {
            step("gave up");
            return 2;
        }
        // A signal that comes before registration stays pending in the flag; endSent keeps the
        // request to one.
        if (endRequested && registered && client && !endSent) {
            SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
            endSent = true;
            step("save-yourself sent");
        }
        // Listeners come first, then connections: with 2 listeners, connection 0 is at fds[2].
        std::vector<pollfd> fds;
        for (int i = 0; i < listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn c : connections) fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        // A timeout gives 0 and an interrupting signal -1; both go back to the top, where the flag
        // and the time limit are checked at least every 100 ms while idle.
        if (poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        const size_t polled = connections.size();  // a connection taken in now waits a round
        for (int i = 0; i < listenCount; ++i) {
            if (!(fds[size_t(i)].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            if (IceConn c = IceAcceptConnection(listeners[i], &status);
                c && status == IceAcceptSuccess)
                connections.push_back(c);
        }
        for (size_t k = 0; k < polled; ++k) {
            if (!(fds[size_t(listenCount) + k].revents & (POLLIN | POLLHUP)))
                continue;
            if (IceProcessMessages(connections[k], nullptr, nullptr) == IceProcessMessagesIOError) {
                // The peer is already gone, so closing must not negotiate with it.
                IceSetShutdownNegotiation(connections[k], False);
                IceCloseConnection(connections[k]);
                connections.erase(connections.begin() + long(k));
                // A connection lost before the save request is a failure; afterwards it counts as
                // the client's exit.
                if (!endSent) {
                    step("connection lost");
                    return 1;
                }
                clientGone = true;
                break;
            }
        }
    }
    return 0;
}
