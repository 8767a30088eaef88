// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <memory>

// A few threads kept for the rest of the program that run jobs handed to
// them, so that work cut into pieces of a fraction of a millisecond (a save's
// encoding, its look for characters the file cannot keep) costs no start of
// a thread for each piece. They are started with the first job, as many as
// the machine runs threads but one, left for the thread that hands out the
// jobs; they take the jobs in the order given.
//
// A job must not wait for another job: the threads may all be busy.
namespace workers {

// How many threads run jobs side by side besides the caller; 0 on a machine
// of one thread, where run() does each job itself.
int count();

// Hands `job` to a thread; the future tells when it has run, and gives what
// it threw. A process made by fork() from one whose threads had started has
// none of them: there each job runs here, before run() returns.
std::future<void> run(std::function<void()> job);

// Work cut into pieces 0 to n - 1, each done once: by a worker that takes it,
// or by the caller when it comes to wait for a piece that no worker has
// started. The caller never waits for a thread to wake, only for one that
// is doing its piece.
class Pieces {
public:
    Pieces(std::size_t count, std::function<void(std::size_t)> work);
    // Every piece not started is taken back; the destructor waits for those
    // a worker is doing, so that none runs after the caller's data is gone.
    ~Pieces();
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    // Offers pieces up to `end` (not included) to the workers.
    void handOut(std::size_t end);
    // Returns once piece `i` is done, having done it here if no worker had
    // started it; throws what the piece threw.
    void await(std::size_t i);

private:
    struct State;
    std::shared_ptr<State> state_;
    std::size_t handedOut_ = 0;
};

}  // namespace workers
