// SPDX-License-Identifier: MIT
#include <sys/resource.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QtTest>
#include <array>
#include <csignal>

#include "app/termination_signals.h"

namespace {

// A window that counts the close events it gets, and takes each.
class CountingWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++closes;
        e->accept();
    }
};

using Handler = void (*)(int);

Handler handlerOf(int signalNumber) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// Whatever the test runner left for the three signals (a background start
// ignores SIGINT), each test begins with their default effect.
struct DefaultSignals {
    DefaultSignals() {
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i] = signal(TerminationSignals::kSignals[i], SIG_DFL);
    }
    ~DefaultSignals() {
        for (size_t i = 0; i < kept.size(); ++i) signal(TerminationSignals::kSignals[i], kept[i]);
    }
    std::array<Handler, TerminationSignals::kSignals.size()> kept{};
};

// Raises the signal from the event loop, once the modal loop has begun.
void raiseSoon(int signalNumber) {
    QTimer::singleShot(0, [signalNumber] { raise(signalNumber); });
}

}  // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT

    std::unique_ptr<DefaultSignals> defaults_;

private slots:
    // A test's window that closes must not end the test's event loops.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { defaults_ = std::make_unique<DefaultSignals>(); }
    void cleanup() { defaults_.reset(); }

    void eachSignalClosesTheWindowFromTheEventLoop_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void eachSignalClosesTheWindowFromTheEventLoop() {
        QFETCH(int, signalNumber);
        CountingWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            TerminationSignals listener(window);
            QVERIFY(listener.listening());
            raise(signalNumber);  // the process lives on: the handler only wrote
            QCOMPARE(window.closes, 0);
            QTRY_COMPARE(window.closes, 1);
            QVERIFY(!window.isVisible());
            // A second signal of that kind would have its default effect at once.
            QVERIFY(handlerOf(signalNumber) == SIG_DFL);
            for (int other : TerminationSignals::kSignals)
                if (other != signalNumber)
                    QVERIFY(handlerOf(other) != SIG_DFL);
        }
        for (int s : TerminationSignals::kSignals) QVERIFY(handlerOf(s) == SIG_DFL);  // given back
    }

    void aModalDialogIsCancelledBeforeTheClose() {
        CountingWindow window;
        window.show();
        TerminationSignals listener(window);
        QDialog dialog(&window);
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(42); });  // a bounded wait
        raiseSoon(SIGTERM);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(window.closes, 1);
    }

    void anOpenPopupMenuIsClosedBeforeTheClose() {
        CountingWindow window;
        window.show();
        TerminationSignals listener(window);
        QMenu menu(&window);
        menu.addAction(QStringLiteral("Undo"));
        bool timedOut = false;
        QTimer::singleShot(5000, &menu, [&] {
            timedOut = true;
            menu.close();
        });
        raiseSoon(SIGINT);
        menu.exec(window.mapToGlobal(QPoint(10, 10)));
        QVERIFY(!timedOut);
        QVERIFY(!menu.isVisible());
        QCOMPARE(window.closes, 1);
    }

    void anIgnoredSignalStaysIgnored() {
        signal(SIGHUP, SIG_IGN);  // as nohup leaves it
        CountingWindow window;
        TerminationSignals listener(window);
        QVERIFY(listener.listening());
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        QVERIFY(handlerOf(SIGTERM) != SIG_DFL);
        raise(SIGHUP);
        QTest::qWait(100);
        QCOMPARE(window.closes, 0);
    }

    void withoutADescriptorLeftTheSignalsKeepTheirEffect() {
        CountingWindow window;
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &before), 0);
        const int lowestFree = dup(0);
        QVERIFY(lowestFree >= 0);
        close(lowestFree);
        rlimit none = before;
        none.rlim_cur = rlim_t(lowestFree);  // no new descriptor from here on
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &none), 0);
        auto listener = std::make_unique<TerminationSignals>(window);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &before), 0);
        QVERIFY(!listener->listening());
        for (int s : TerminationSignals::kSignals) QVERIFY(handlerOf(s) == SIG_DFL);
    }

    void oneListenerAtATime() {
        CountingWindow first, second;
        first.show();
        TerminationSignals listener(first);
        {
            TerminationSignals another(second);
            QVERIFY(!another.listening());
        }
        QVERIFY(listener.listening());  // the second one took nothing away
        raise(SIGTERM);
        QTRY_COMPARE(first.closes, 1);
        QCOMPARE(second.closes, 0);
    }
};

QTEST_MAIN(TestTerminationSignals)
#include "test_termination_signals.moc"
