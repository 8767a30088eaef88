// SPDX-License-Identifier: MIT
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>
#include <atomic>
#include <csignal>
#include <thread>

#include "core/termination_signals_held.h"

// While a guard lives, a termination signal sent to the process has no
// effect; when the guard goes, it has the effect it would have had. Each case
// runs in a child process, which reports its steps through a pipe: 'H' once
// the signals were sent while held, 'h' when its own handler ran, 'R' once
// the guard is gone and the child still runs.
class TestTerminationSignalsHeld : public QObject {
    Q_OBJECT

    struct Outcome {
        QByteArray steps;
        int endedBySignal = 0;  // 0: exited
        int exitStatus = -1;
    };

    static inline int reportFd = -1;
    static void handler(int) {
        const char h = 'h';
        [[maybe_unused]] const ssize_t n = ::write(reportFd, &h, 1);
    }

    // The child: sets the signal's handling, maybe starts a thread that
    // blocks no signal (the kernel then hands the process's signals to it),
    // sends the signal `times` times while held, then lets the guard go.
    [[noreturn]] static void child(int signalNumber, const QString& handling, bool thread,
                                   int times) {
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_handler = handling == "ignored" ? SIG_IGN : SIG_DFL;
        if (handling == "one-shot handler") {
            action.sa_handler = handler;
            action.sa_flags = SA_RESETHAND;
        }
        sigaction(signalNumber, &action, nullptr);
        std::atomic<bool> done{false};
        std::thread beside;
        if (thread)
            beside = std::thread([&] {
                while (!done) ::usleep(1000);
            });
        {
            const TerminationSignalsHeld held;
            for (int i = 0; i < times; ++i) {
                ::kill(::getpid(), signalNumber);
                ::usleep(20000);  // time for a thread beside to take it
            }
            [[maybe_unused]] const ssize_t n = ::write(reportFd, "H", 1);
        }
        [[maybe_unused]] const ssize_t n = ::write(reportFd, "R", 1);
        done = true;
        if (beside.joinable())
            beside.join();
        ::_exit(0);
    }

    static Outcome run(int signalNumber, const QString& handling, bool thread, int times) {
        int ends[2];
        if (::pipe(ends) != 0)
            qFatal("no pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            reportFd = ends[1];
            child(signalNumber, handling, thread, times);
        }
        ::close(ends[1]);
        Outcome outcome;
        char c;
        while (::read(ends[0], &c, 1) == 1) outcome.steps += c;
        ::close(ends[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status))
            outcome.endedBySignal = WTERMSIG(status);
        else
            outcome.exitStatus = WEXITSTATUS(status);
        return outcome;
    }

private slots:
    void aSignalWaitsForTheGuard_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("handling");
        QTest::addColumn<bool>("thread");
        QTest::addColumn<int>("times");
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<bool>("ends");  // by the signal, after the guard went
        for (const int s : kTerminationSignals) {
            const QByteArray name = s == SIGTERM ? "SIGTERM" : s == SIGINT ? "SIGINT" : "SIGHUP";
            QTest::newRow(name + ", default, one thread")
                << s << "default" << false << 1 << QByteArray("H") << true;
            QTest::newRow(name + ", default, a thread beside")
                << s << "default" << true << 1 << QByteArray("H") << true;
        }
        QTest::newRow("twice, a thread beside: ends once")
            << SIGTERM << "default" << true << 2 << QByteArray("H") << true;
        QTest::newRow("none sent")
            << SIGTERM << "default" << true << 0 << QByteArray("HR") << false;
        QTest::newRow("ignored stays ignored")
            << SIGTERM << "ignored" << true << 3 << QByteArray("HR") << false;
        // The handler runs once, after the guard, as for a blocked signal.
        QTest::newRow("a handler runs after the guard")
            << SIGINT << "one-shot handler" << true << 2 << QByteArray("HhR") << false;
        QTest::newRow("a handler runs after the guard, one thread")
            << SIGINT << "one-shot handler" << false << 2 << QByteArray("HhR") << false;
    }
    void aSignalWaitsForTheGuard() {
        QFETCH(int, signalNumber);
        QFETCH(QString, handling);
        QFETCH(bool, thread);
        QFETCH(int, times);
        QFETCH(QByteArray, steps);
        QFETCH(bool, ends);
        const Outcome outcome = run(signalNumber, handling, thread, times);
        QCOMPARE(outcome.steps, steps);
        QCOMPARE(outcome.endedBySignal, ends ? signalNumber : 0);
        if (!ends)
            QCOMPARE(outcome.exitStatus, 0);
    }

    // Guards nest: the signal waits for the outermost.
    void theOutermostGuardLetsTheSignalThrough() {
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGTERM, SIG_DFL);
            {
                const TerminationSignalsHeld outer;
                {
                    const TerminationSignalsHeld inner;
                    ::kill(::getpid(), SIGTERM);
                }
                [[maybe_unused]] const ssize_t n = ::write(ends[1], "I", 1);
            }
            [[maybe_unused]] const ssize_t n = ::write(ends[1], "O", 1);
            ::_exit(0);
        }
        ::close(ends[1]);
        QByteArray steps;
        char c;
        while (::read(ends[0], &c, 1) == 1) steps += c;
        ::close(ends[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        QCOMPARE(steps, QByteArray("I"));
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignalsHeld)
#include "test_termination_signals_held.moc"
