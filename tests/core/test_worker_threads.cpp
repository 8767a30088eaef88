// SPDX-License-Identifier: MIT
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>
#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/worker_threads.h"

// Work cut into pieces is done once a piece, by the workers or by the caller
// as it comes to each, whatever order the threads take them in; a piece's
// failure comes out where that piece is waited for; pieces never run after
// their owner went.
class TestWorkerThreads : public QObject {
    Q_OBJECT

    // Some work that takes a while, the same on every machine.
    static unsigned busyWork(std::size_t start) {
        unsigned v = unsigned(start) + 1;
        for (int i = 0; i < 20'000; ++i) v = v * 1103515245u + 12345u;
        return v;
    }

    // Returns once every job handed to the workers before it has ended: each
    // worker ends up waiting here, and a worker takes a job only after the
    // one before.
    static void awaitEveryWorker() {
        const int workers = workers::count();
        if (workers == 0)
            return;
        auto allThere = std::make_shared<std::latch>(workers);
        std::vector<std::future<void>> barrier;
        for (int i = 0; i < workers; ++i)
            barrier.push_back(workers::run([allThere] { allThere->arrive_and_wait(); }));
        for (std::future<void>& b : barrier) b.get();
    }

private slots:
    void everyPieceIsDoneOnceBeforeItIsAwaited_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("handedOutAhead");  // 0: all at once
        QTest::newRow("no piece") << 0 << 0;
        QTest::newRow("one piece") << 1 << 0;
        QTest::newRow("a few") << 3 << 0;
        QTest::newRow("many at once") << 2000 << 0;
        QTest::newRow("many, seven ahead of the one awaited") << 2000 << 7;
        QTest::newRow("many, one at a time") << 300 << 1;
    }
    void everyPieceIsDoneOnceBeforeItIsAwaited() {
        QFETCH(int, count);
        QFETCH(int, handedOutAhead);
        std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
        for (std::atomic<int>& d : done) d.store(0);
        std::vector<unsigned> results(static_cast<std::size_t>(count));
        {
            workers::Pieces pieces(std::size_t(count), [&](std::size_t i) {
                results[i] = busyWork(i);
                done[i].fetch_add(1);
            });
            for (std::size_t i = 0; i < std::size_t(count); ++i) {
                pieces.handOut(handedOutAhead == 0 ? std::size_t(count)
                                                   : i + std::size_t(handedOutAhead));
                pieces.await(i);
                QCOMPARE(done[i].load(), 1);
                QCOMPARE(results[i], busyWork(i));
            }
        }
        awaitEveryWorker();
        for (const std::atomic<int>& d : done) QCOMPARE(d.load(), 1);
    }

    void aPieceThatFailsFailsWhereItIsAwaited() {
        constexpr std::size_t kCount = 200;
        constexpr std::size_t kFailing = 77;
        std::vector<std::atomic<int>> done(kCount);
        for (std::atomic<int>& d : done) d.store(0);
        workers::Pieces pieces(kCount, [&](std::size_t i) {
            busyWork(i);
            if (i == kFailing)
                throw std::runtime_error("piece 77");
            done[i].fetch_add(1);
        });
        pieces.handOut(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            if (i != kFailing) {
                pieces.await(i);
                QCOMPARE(done[i].load(), 1);
                continue;
            }
            try {
                pieces.await(i);
                QFAIL("the failure did not come out");
            } catch (const std::runtime_error& e) {
                QCOMPARE(QByteArray(e.what()), QByteArray("piece 77"));
            }
        }
    }

    // Pieces handed out and not awaited, as when a save fails halfway: once
    // the owner has gone, none of them runs any more.
    void piecesNeverRunAfterTheirOwnerWent() {
        constexpr std::size_t kCount = 5000;
        auto gone = std::make_shared<std::atomic<bool>>(false);
        auto ranAfter = std::make_shared<std::atomic<int>>(0);
        auto running = std::make_shared<std::atomic<int>>(0);
        {
            workers::Pieces pieces(kCount, [gone, ranAfter, running](std::size_t i) {
                running->fetch_add(1);
                busyWork(i);
                if (gone->load())
                    ranAfter->fetch_add(1);
                running->fetch_sub(1);
            });
            pieces.handOut(kCount);
            pieces.await(0);
        }
        gone->store(true);
        QCOMPARE(running->load(), 0);
        awaitEveryWorker();
        QCOMPARE(ranAfter->load(), 0);
        QCOMPARE(running->load(), 0);
    }

    // A process made by fork() from one whose workers had started has none:
    // it does its pieces itself rather than wait for them for ever.
    void aForkedProcessDoesItsPiecesItself() {
        {
            workers::Pieces started(100, [](std::size_t i) { busyWork(i); });
            started.handOut(100);
            for (std::size_t i = 0; i < 100; ++i) started.await(i);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(20);  // a child that waits for workers it has not is ended
            std::vector<int> done(50, 0);
            {
                workers::Pieces pieces(done.size(), [&](std::size_t i) { ++done[i]; });
                pieces.handOut(done.size());
                for (std::size_t i = 0; i < done.size(); ++i) pieces.await(i);
            }
            workers::run([&] { done[0] += 10; }).get();
            bool once = done[0] == 11;
            for (std::size_t i = 1; i < done.size(); ++i) once = once && done[i] == 1;
            ::_exit(once ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFEXITED(status), "the child hung or crashed");
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestWorkerThreads)
#include "test_worker_threads.moc"
