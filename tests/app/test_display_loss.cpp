// SPDX-License-Identifier: MIT
#include <QTest>

#include "app/display_loss.h"

// Qt's warning of a broken X connection runs the save once, in place of
// the warning; every other message goes on to the handler before.
class TestDisplayLoss : public QObject {
    Q_OBJECT

private slots:
    void theBrokenConnectionSavesOnce() {
        static QStringList passedOn;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            passedOn << message;
        });
        int saves = 0;
        static int ends = 0;
        saveWhenDisplayIsLost(
            QStringLiteral(":7"), [&saves] { ++saves; },
            [](int status) {
                QCOMPARE(status, 1);
                ++ends;
            });
        qWarning("something else");
        QCOMPARE(saves, 0);
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        QCOMPARE(saves, 1);
        QCOMPARE(ends, 1);
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        QCOMPARE(saves, 1);
        QCOMPARE(ends, 1);
        QCOMPARE(passedOn, QStringList{QStringLiteral("something else")});
        forgetDisplayLoss();
        qInstallMessageHandler(nullptr);
    }

    void theLineNamesTheDisplay() {
        QVERIFY(displayLostMessage(QStringLiteral("remote:10.0"))
                    .contains(QStringLiteral("\"remote:10.0\"")));
    }
};

QTEST_GUILESS_MAIN(TestDisplayLoss)
#include "test_display_loss.moc"
