// SPDX-License-Identifier: MIT
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/display_choice.h"

// A Unix socket that listens and never accepts: what a client sees of a
// compositor when it connects.
class ListeningSocket {
public:
    // The socket is already open here, as fd_ is set by its own initializer before this body runs.
    // Any failure leaves listens_ false instead of throwing, so a test has to check listens()
    // before it relies on the socket.
    explicit ListeningSocket(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The comparison is >= because the path needs one more byte for its closing zero: where
        // sun_path holds 108 bytes, as on Linux, a name of 107 still fits and one of 108 is turned
        // down.
        if (fd_ < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        // No zero is copied; the one that ends the path is left over from address{}.
        std::copy(name.cbegin(), name.cend(), address.sun_path);
        // bind creates the socket file and has to come before listen. From then on the kernel
        // completes a client's connect out of the backlog, so no accept is needed for the
        // connection to succeed.
        listens_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                   ::listen(fd_, 4) == 0;
    }
    // Closing the descriptor does not remove the socket's file; that goes with the temporary
    // folder the tests put it in.
    ~ListeningSocket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would hold the same descriptor, and both destructors would close it.
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool listens() const { return listens_; }

private:
    int fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool listens_ = false;
};

// Whether the start says "no display" before Qt is made: only on X11, and
// only when the X display cannot be opened. No X server runs here, so every
// display named does not answer; the end-to-end tests start on a real one.
class TestDisplayChoice : public QObject {
    Q_OBJECT

    static constexpr const char* kVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                                 "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};
    // One entry for each name in kVariables, at the same index; nullopt stands for a variable that
    // was not set, as distinct from an empty one.
    std::vector<std::optional<QByteArray>> saved_;

    // An absent variable is written as a null QByteArray, an empty one as "".
    static void setVariable(const char* name, const QByteArray& value) {
        // isNull, not isEmpty: QByteArray("") is empty but not null, so it still sets the
        // variable, which the empty DISPLAY row depends on.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private slots:
    // Qt Test runs this before each data row and cleanup() after it, even when the row failed, so
    // no row sees what another one set.
    void init() {
        saved_.clear();
        for (const char* name : kVariables)
            saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                             : std::nullopt);
    }
    void cleanup() {
        // value_or turns nullopt into a null array, which setVariable takes as the order to unset.
        for (size_t i = 0; i < saved_.size(); ++i)
            setVariable(kVariables[i], saved_[i].value_or(QByteArray()));
    }

    void message_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QString>("says");  // empty: no message; else a text it holds

        // Null, so the variable in that column is unset for the row.
        const QByteArray none;
        const QString notSet = QStringLiteral("DISPLAY is not set");
        QTest::newRow("offscreen chosen")
            << QStringList() << QByteArray("offscreen") << none << none << QString();
        QTest::newRow("xcb chosen, no DISPLAY")
            << QStringList() << QByteArray("xcb") << none << none << notSet;
        // What follows the colon is options for the plugin; the platform is still xcb.
        QTest::newRow("xcb with options")
            << QStringList() << QByteArray("xcb:nograb") << none << none << notSet;
        // An empty DISPLAY is expected to be reported just like a missing one.
        QTest::newRow("xcb chosen, empty DISPLAY")
            << QStringList() << QByteArray("xcb") << QByteArray("") << none << notSet;
        QTest::newRow("a list of platforms is Qt's to try")
            << QStringList() << QByteArray("xcb;offscreen") << none << none << QString();
        QTest::newRow("another platform chosen")
            << QStringList() << QByteArray("wayland") << none << none << QString();
        QTest::newRow("nothing chosen, no display at all")
            << QStringList() << none << none << none << notSet;
        QTest::newRow("nothing chosen, only a Wayland display")
            << QStringList() << none << none << QByteArray("wayland-0") << QString();
        // The expected text includes the quotation marks, so the message has to quote the
        // display's name.
        QTest::newRow("nothing chosen, a DISPLAY that does not answer")
            << QStringList() << none << QByteArray(":987") << none << QStringLiteral("\":987\"");
        // With xcb chosen outright, the Wayland display is no way out, unlike in the row that has
        // only a Wayland display.
        QTest::newRow("xcb chosen, an X display beside a Wayland one")
            << QStringList() << QByteArray("xcb") << QByteArray(":987") << QByteArray("wayland-0")
            << QStringLiteral("\":987\"");
        QTest::newRow("-platform offscreen wins over the variable")
            << QStringList{"-platform", "offscreen"} << QByteArray("xcb") << none << none
            << QString();
        QTest::newRow("--platform xcb wins over the variable")
            << QStringList{"--platform", "xcb"} << QByteArray("offscreen") << none << none
            << notSet;
        // Both displays are dead, so the name in the message tells which one was tried: :986 from
        // the argument, not :987 from the variable.
        QTest::newRow("-display names the display")
            << QStringList{"-display", ":986"} << QByteArray("xcb") << QByteArray(":987") << none
            << QStringLiteral("\":986\"");
        // The choice falls back to the variable's offscreen, hence no message.
        QTest::newRow("-platform without a value is no choice")
            << QStringList{"-platform"} << QByteArray("offscreen") << none << none << QString();
    }
    void message() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QString, says);
        setVariable("QT_QPA_PLATFORM", platform);
        setVariable("DISPLAY", display);
        setVariable("WAYLAND_DISPLAY", wayland);
        // Cleared so that the session the tests are run from has no say in the result.
        qunsetenv("XDG_SESSION_TYPE");

        // texts owns the bytes that argv points into, so it is filled completely before the first
        // pointer is taken and is left alone until the call is over.
        std::vector<QByteArray> texts{QByteArray("norbea")};
        for (const QString& a : arguments) texts.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& t : texts) argv.push_back(t.data());
        // The closing null is not counted in argc: "-platform offscreen" gives an argc of 3 and an
        // argv of four entries.
        argv.push_back(nullptr);

        const std::optional<QString> message = noDisplayMessage(int(texts.size()), argv.data());
        if (says.isEmpty()) {
            QVERIFY2(!message, qPrintable(message.value_or(QString())));
            return;
        }
        // QVERIFY returns from the function on failure, so the lines below may dereference the
        // message.
        QVERIFY(message);
        QVERIFY(message->startsWith(QLatin1String("norbea: no display could be opened")));
        QVERIFY(message->contains(QLatin1String("set DISPLAY")));
        QVERIFY2(message->contains(says), qPrintable(*message));
        QVERIFY(!message->contains(u'\n'));  // one line
    }

    // Which platform the start settles on before Qt is made. No X server
    // answers here (the end-to-end tests give X11 a real one); a Wayland
    // compositor is stood in for by a socket that listens.
    void windowSystem_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("session");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");  // "live": the listening socket's name
        // False leaves XDG_RUNTIME_DIR unset.
        QTest::addColumn<bool>("runtimeDir");
        QTest::addColumn<QByteArray>("chosen");  // QT_QPA_PLATFORM afterwards

        const QByteArray none;
        const QByteArray dead(":987");
        // Has to match the file name windowSystem() gives its listening socket.
        const QByteArray live("live");
        QTest::newRow("a chosen platform stays chosen")
            << QStringList() << QByteArray("offscreen") << QByteArray("wayland") << dead << live
            << true << QByteArray("offscreen");
        // The choice stays on the command line: QT_QPA_PLATFORM is expected to remain unset.
        QTest::newRow("-platform on the command line is a choice")
            << QStringList{"-platform", "offscreen"} << none << none << dead << live << true
            << none;
        QTest::newRow("Wayland session, X display dead, compositor answers")
            << QStringList() << none << QByteArray("wayland") << dead << live << true
            << QByteArray("wayland");
        // The session type need not say wayland for Wayland to be chosen; an answering compositor
        // is enough here.
        QTest::newRow("console login, X display dead, compositor answers")
            << QStringList() << none << QByteArray("tty") << dead << live << true
            << QByteArray("wayland");
        QTest::newRow("no session type, no DISPLAY, compositor answers")
            << QStringList() << none << none << none << live << true << QByteArray("wayland");
        QTest::newRow("-display names a dead X display, compositor answers")
            << QStringList{"-display", ":986"} << none << none << none << live << true
            << QByteArray("wayland");
        // No socket of this name exists in the runtime folder, so connecting fails and the
        // variable stays unset.
        QTest::newRow("Wayland socket named but nobody listens")
            << QStringList() << none << QByteArray("wayland") << dead << QByteArray("nobody")
            << true << none;
        // A bare socket name is looked up in the runtime folder, so without one the listening
        // compositor cannot be found.
        QTest::newRow("Wayland socket without a runtime folder")
            << QStringList() << none << QByteArray("wayland") << none << live << false << none;
        QTest::newRow("nothing answers")
            << QStringList() << none << QByteArray("wayland") << dead << none << true << none;
        QTest::newRow("a Wayland session with a dead X display is not X11")
            << QStringList() << none << QByteArray("wayland") << dead << none << true << none;
    }
    void windowSystem() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, session);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(bool, runtimeDir);
        QFETCH(QByteArray, chosen);

        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // It listens in every row; the row's variables alone decide whether it can be found.
        // Declared after the folder, it is closed before the folder is deleted.
        const ListeningSocket compositor(runtime.filePath(QStringLiteral("live")));
        QVERIFY(compositor.listens());

        setVariable("QT_QPA_PLATFORM", platform);
        setVariable("XDG_SESSION_TYPE", session);
        setVariable("DISPLAY", display);
        setVariable("WAYLAND_DISPLAY", wayland);
        setVariable("XDG_RUNTIME_DIR",
                    runtimeDir ? QFile::encodeName(runtime.path()) : QByteArray());

        std::vector<QByteArray> texts{QByteArray("norbea")};
        for (const QString& a : arguments) texts.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        chooseWindowSystem(int(texts.size()), argv.data());
        QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM")
                                                              : QByteArray(),
                 chosen);
        // Once Wayland is chosen the start goes on without a word about X.
        if (chosen == "wayland")
            QVERIFY(!noDisplayMessage(int(texts.size()), argv.data()));
    }

    // With XDG_RUNTIME_DIR unset, the compositor can be reached only if the path is used without a
    // folder put in front.
    void anAbsoluteWaylandSocketPathIsTriedAsIs() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString path = runtime.filePath(QStringLiteral("w"));
        const ListeningSocket compositor(path);
        QVERIFY(compositor.listens());
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("DISPLAY");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("WAYLAND_DISPLAY", QFile::encodeName(path));
        // An array, since argv takes pointers to writable characters and a string literal is
        // const.
        char name[] = "norbea";
        char* argv[] = {name, nullptr};
        chooseWindowSystem(1, argv);
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
    }
};

// The APPLESS form makes no application object, which suits functions meant to run before Qt is
// made.
QTEST_APPLESS_MAIN(TestDisplayChoice)
#include "test_display_choice.moc"
