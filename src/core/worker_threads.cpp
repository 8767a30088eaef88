// SPDX-License-Identifier: MIT
#include "core/worker_threads.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/termination_signals_held.h"

namespace workers {

namespace {

int wanted() {
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 1 ? int(machine) - 1 : 0;
}

using Job = std::function<void()>;

// Never destroyed: its threads wait on it until the process ends, after
// every static object has gone.
class Pool {
public:
    // False when no thread runs jobs here (none could be started, or this
    // is a process made by fork()): the caller then does them itself.
    bool post(std::vector<Job>& jobs) {
        // Looked at before the lock, which a thread the child has not may
        // have held at the fork.
        if (::getpid() != owner_)
            return false;
        std::unique_lock lock(mutex_);
        if (!startThreads())
            return false;
        for (Job& job : jobs) jobs_.push_back(std::move(job));
        lock.unlock();
        // One call wakes them all when there is work for all.
        if (jobs.size() >= std::size_t(started_))
            waiting_.notify_all();
        else
            for (std::size_t i = 0; i < jobs.size(); ++i) waiting_.notify_one();
        return true;
    }

private:
    // True when at least one thread runs jobs. A thread the system refuses
    // leaves the jobs to those that started, or to the caller.
    bool startThreads() {
        if (!tried_) {
            tried_ = true;
            for (int i = 0; i < wanted(); ++i) {
                try {
                    std::thread([this] { work(); }).detach();
                    ++started_;
                } catch (const std::system_error&) {
                    break;
                }
            }
        }
        return started_ > 0;
    }

    // The termination signals go to the thread that ends the program, never
    // to these, which have nothing to end.
    void work() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : kTerminationSignals) sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::unique_lock lock(mutex_);
        for (;;) {
            waiting_.wait(lock, [this] { return !jobs_.empty(); });
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;  // what it holds goes before the next wait
            lock.lock();
        }
    }

    const pid_t owner_ = ::getpid();
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<Job> jobs_;
    bool tried_ = false;
    int started_ = 0;
};

Pool& pool() {
    static Pool* const threads = new Pool;
    return *threads;
}

// A piece a worker is doing ends within a fraction of a millisecond: it is
// watched for so long before the caller sleeps, which would add the time the
// system takes to wake it again.
constexpr auto kWatchWorker = std::chrono::microseconds(200);

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

enum Step : int { kFree, kWorking, kDone, kTakenBack };

}  // namespace

int count() {
    return wanted();
}

std::future<void> run(std::function<void()> job) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(job));
    std::future<void> done = task->get_future();
    std::vector<Job> jobs{[task] { (*task)(); }};
    if (!pool().post(jobs))
        (*task)();
    return done;
}

// Shared with the jobs handed out, which may run after the Pieces went: such
// a job finds its piece taken back and touches nothing else.
struct Pieces::State {
    explicit State(std::size_t count, std::function<void(std::size_t)> w)
        : work(std::move(w)), steps(count), failures(count) {
        for (std::atomic<int>& step : steps) step.store(kFree);
    }
    std::function<void(std::size_t)> work;
    std::vector<std::atomic<int>> steps;  // Step
    std::vector<std::exception_ptr> failures;

    // Does piece i when nobody has taken it; false when someone had.
    bool take(std::size_t i, int as) {
        int free = kFree;
        if (!steps[i].compare_exchange_strong(free, as))
            return false;
        try {
            work(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
        steps[i].store(kDone);
        steps[i].notify_all();
        return true;
    }
    void awaitWorker(std::size_t i) {
        const auto until = std::chrono::steady_clock::now() + kWatchWorker;
        while (steps[i].load() == kWorking && std::chrono::steady_clock::now() < until)
            for (int k = 0; k < 64 && steps[i].load() == kWorking; ++k) relax();
        for (int step = steps[i].load(); step == kWorking; step = steps[i].load())
            steps[i].wait(kWorking);
    }
};

Pieces::Pieces(std::size_t count, std::function<void(std::size_t)> work)
    : state_(std::make_shared<State>(count, std::move(work))) {}

Pieces::~Pieces() {
    for (std::size_t i = 0; i < state_->steps.size(); ++i) {
        int free = kFree;
        if (!state_->steps[i].compare_exchange_strong(free, kTakenBack))
            state_->awaitWorker(i);
    }
}

// Without workers, nothing is handed out: the caller does each piece as it
// waits for it.
void Pieces::handOut(std::size_t end) {
    end = std::min(end, state_->steps.size());
    if (handedOut_ >= end || count() == 0)
        return;
    std::vector<Job> jobs;
    for (; handedOut_ < end; ++handedOut_)
        jobs.push_back([state = state_, i = handedOut_] { state->take(i, kWorking); });
    pool().post(jobs);
}

void Pieces::await(std::size_t i) {
    if (!state_->take(i, kTakenBack))
        state_->awaitWorker(i);
    if (state_->failures[i])
        std::rethrow_exception(std::exchange(state_->failures[i], nullptr));
}

}  // namespace workers
