// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <QtTest>

#include "support/started_strip.h"
#include "support/tmpfs_mount.h"

// A save of the real strip, offscreen, through its own file dialog into a
// file system that fills up: the old file stays as it was, nothing of the
// save is left, the warning box names the file, and once it is closed the
// strip goes on: the note button works and the next save to a good place
// writes what the columns show. A FIFO picked in the open dialog likewise
// gives a warning box that names it, and the view stays as it was.
class TestStripSaveFaults : public QObject {
    Q_OBJECT

    static QByteArray contentOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

private slots:
    void saveIntoAFullFileSystem() {
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath(QStringLiteral("mnt"));
        QVERIFY(QDir().mkpath(mountPoint));
        TmpfsMount fs(mountPoint, "size=64k");
        if (!fs.mounted())
            QSKIP(qPrintable(fs.reason()));
        const QString old = mountPoint + QStringLiteral("/memo.txt");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("old\r\n") == 5);
        }

        StartedStrip s;
        // Ten columns of 20 kB each: 200 kB, more than the file system holds.
        const QString text = QStringLiteral("吾輩は猫である。\r\n").repeated(2000);
        for (int k = 0; k < kColumnCount; ++k) s.tk.setColumnText(k, text + QString::number(k));

        QCOMPARE(s.clickAnswering(window::Button::Save, ModalAnswer::choose(old)),
                 QStringList{QStringLiteral("「%1」に保存できませんでした。").arg(old)});
        QCOMPARE(contentOf(old), QByteArray("old\r\n"));
        QCOMPARE(QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"memo.txt"});

        s.button(window::Button::Note)->click();
        QCOMPARE(s.note(), 1);
        QCOMPARE(s.tk.columnText(0), QString());
        for (int i = 0; i < 4; ++i) s.button(window::Button::Note)->click();
        QCOMPARE(s.tk.columnText(3), text + QString::number(3));

        const QString good = dir.filePath(QStringLiteral("good.txt"));
        QCOMPARE(s.clickAnswering(window::Button::Save, ModalAnswer::choose(good)), QStringList());
        QVERIFY(contentOf(good).size() > 10 * 2000 * 20);
    }

    void loadOfAFifo() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        StartedStrip s;
        s.form.state().slotStore.setText(0, QStringLiteral("kept"));
        QCOMPARE(s.clickAnswering(window::Button::Load, ModalAnswer::choose(fifo)),
                 QStringList{QStringLiteral("「%1」を読み込めませんでした。").arg(fifo)});
        QCOMPARE(s.tk.columnText(0), QStringLiteral("kept"));  // note I of the slots, refreshed
        QCOMPARE(s.form.state().BackFile, QString());
    }
};

QTEST_MAIN(TestStripSaveFaults)
#include "test_strip_save_faults.moc"
