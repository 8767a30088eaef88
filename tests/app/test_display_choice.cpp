// SPDX-License-Identifier: MIT
#include <QtTest>
#include <optional>
#include <vector>

#include "app/display_choice.h"

// Whether the start says "no display" before Qt is made: only on X11, and
// only when the X display cannot be opened. No X server runs here, so every
// display named does not answer; the end-to-end tests start on a real one.
class TestDisplayChoice : public QObject {
    Q_OBJECT

    static constexpr const char* kVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                                 "XDG_SESSION_TYPE"};
    // Runs parallel to kVariables, index by index. nullopt stands for a variable that was not set,
    // which is different from one set to an empty value.
    std::vector<std::optional<QByteArray>> saved_;

    // An absent variable is written as a null QByteArray, an empty one as "".
    static void setVariable(const char* name, const QByteArray& value) {
        // The test is isNull() and not isEmpty(): QByteArray() removes the variable, while
        // QByteArray("") sets it to an empty value. The row with the empty DISPLAY depends on the
        // difference.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private slots:
    // Runs before each data row too, on the same test object, so the list is emptied first;
    // otherwise the indexes would no longer match kVariables.
    void init() {
        saved_.clear();
        for (const char* name : kVariables)
            saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                             : std::nullopt);
    }
    // Runs after each row even when a check failed or the test returned early, so no row's
    // environment leaks into the next.
    void cleanup() {
        for (size_t i = 0; i < saved_.size(); ++i)
            setVariable(kVariables[i], saved_[i].value_or(QByteArray()));
    }

    void message_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QString>("says");  // empty: no message; else a text it holds

        // A null value, which setVariable() turns into an unset variable.
        const QByteArray none;
        const QString notSet = QStringLiteral("DISPLAY is not set");
        QTest::newRow("offscreen chosen")
            << QStringList() << QByteArray("offscreen") << none << none << QString();
        QTest::newRow("xcb chosen, no DISPLAY")
            << QStringList() << QByteArray("xcb") << none << none << notSet;
        QTest::newRow("xcb with options")
            << QStringList() << QByteArray("xcb:nograb") << none << none << notSet;
        QTest::newRow("xcb chosen, empty DISPLAY")
            << QStringList() << QByteArray("xcb") << QByteArray("") << none << notSet;
        // No message is expected although DISPLAY is unset and xcb comes first in the list.
        QTest::newRow("a list of platforms is Qt's to try")
            << QStringList() << QByteArray("xcb;offscreen") << none << none << QString();
        QTest::newRow("another platform chosen")
            << QStringList() << QByteArray("wayland") << none << none << QString();
        QTest::newRow("nothing chosen, no display at all")
            << QStringList() << none << none << none << notSet;
        QTest::newRow("nothing chosen, only a Wayland display")
            << QStringList() << none << none << QByteArray("wayland-0") << QString();
        QTest::newRow("nothing chosen, a DISPLAY that does not answer")
            << QStringList() << none << QByteArray(":987") << none << QStringLiteral("\":987\"");
        QTest::newRow("xcb chosen, an X display beside a Wayland one")
            << QStringList() << QByteArray("xcb") << QByteArray(":987") << QByteArray("wayland-0")
            << QStringLiteral("\":987\"");
        // The variable says xcb and DISPLAY is unset, so if the variable won, the "not set"
        // message would appear. No message shows that the argument was followed.
        QTest::newRow("-platform offscreen wins over the variable")
            << QStringList{"-platform", "offscreen"} << QByteArray("xcb") << none << none
            << QString();
        QTest::newRow("--platform xcb wins over the variable")
            << QStringList{"--platform", "xcb"} << QByteArray("offscreen") << none << none
            << notSet;
        // The two display numbers differ on purpose: the message must quote :986 from the
        // argument, not :987 from the variable.
        QTest::newRow("-display names the display")
            << QStringList{"-display", ":986"} << QByteArray("xcb") << QByteArray(":987") << none
            << QStringLiteral("\":986\"");
        // The variable's offscreen still holds here. Were it dropped as well, this would be the
        // case of nothing chosen and no display, which does give a message.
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
        // Removed so that the session the tests are run from cannot affect the result; cleanup()
        // puts it back.
        qunsetenv("XDG_SESSION_TYPE");

        // Owns the bytes that argv points into, so it is filled completely before the pointers are
        // taken and must outlive the call.
        std::vector<QByteArray> texts{QByteArray("norbea")};
        for (const QString& a : arguments) texts.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& t : texts) argv.push_back(t.data());
        // Ends the array as main()'s argv ends, and is not counted in argc: "-platform offscreen"
        // gives a count of 3 and four entries.
        argv.push_back(nullptr);

        const std::optional<QString> message = noDisplayMessage(int(texts.size()), argv.data());
        // An empty text means that no message may come. The return is needed because the checks
        // below read the message.
        if (says.isEmpty()) {
            QVERIFY2(!message, qPrintable(message.value_or(QString())));
            return;
        }
        QVERIFY(message);
        QVERIFY(message->startsWith(QLatin1String("norbea: no display could be opened")));
        QVERIFY(message->contains(QLatin1String("set DISPLAY")));
        QVERIFY2(message->contains(says), qPrintable(*message));
        QVERIFY(!message->contains(u'\n'));  // one line
    }

    // The display need not answer for xcb to be chosen: :987 is only named here. The second half
    // changes nothing but the platform variable, so that alone accounts for the different result.
    void aWaylandSessionWithAnXDisplayRunsOnX11() {
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("DISPLAY", ":987");
        preferX11();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

        qputenv("QT_QPA_PLATFORM", "offscreen");  // a platform the user chose stays chosen
        preferX11();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

// No application object is made, so each row can set the platform variables without Qt having
// already read them to start a platform.
QTEST_APPLESS_MAIN(TestDisplayChoice)
#include "test_display_choice.moc"
