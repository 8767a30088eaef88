// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QtTest>

#include "controller/strip_controller.h"
#include "qt/qt_toolkit.h"
#include "support/fresh_folder.h"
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

    // While it lives, answers the strip's file dialog with `file` and closes
    // the warning box that may follow, keeping its text; both are looked for
    // every few milliseconds from inside their own event loops.
    class DialogAnswer {
    public:
        explicit DialogAnswer(const QString& file) {
            QObject::connect(&poll_, &QTimer::timeout, [this, file] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    dialog && !answered_) {
                    answered_ = true;
                    dialog->selectFile(file);
                    static_cast<QDialog*>(dialog)->accept();  // as Return in the dialog
                } else if (auto* box =
                               qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    warning = box->text();
                    box->accept();
                }
            });
            poll_.start(5);
        }
        QString warning;

    private:
        QTimer poll_;
        bool answered_ = false;
    };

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

        QtToolkit tk{freshFolder()};
        StripController form(tk);
        tk.start(form);
        QVERIFY(QTest::qWaitForWindowExposed(&tk.window()));
        QTRY_VERIFY(!tk.startupTimer().isActive());
        // Ten columns of 20 kB each: 200 kB, more than the file system holds.
        const QString text = QStringLiteral("吾輩は猫である。\r\n").repeated(2000);
        for (int k = 0; k < kColumnCount; ++k) tk.setColumnText(k, text + QString::number(k));

        {
            DialogAnswer answer(old);
            tk.window().button(strip::Button::Save)->click();
            QCOMPARE(answer.warning, QStringLiteral("「%1」に保存できませんでした。").arg(old));
        }
        QCOMPARE(contentOf(old), QByteArray("old\r\n"));
        QCOMPARE(QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"memo.txt"});

        tk.window().button(strip::Button::Note)->click();
        QCOMPARE(int(form.state().slotStore.NoteNo), 1);
        QCOMPARE(tk.columnText(0), QString());
        for (int i = 0; i < 4; ++i) tk.window().button(strip::Button::Note)->click();
        QCOMPARE(tk.columnText(3), text + QString::number(3));

        const QString good = dir.filePath(QStringLiteral("good.txt"));
        DialogAnswer answer(good);
        tk.window().button(strip::Button::Save)->click();
        QCOMPARE(answer.warning, QString());
        QVERIFY(contentOf(good).size() > 10 * 2000 * 20);
    }

    void loadOfAFifo() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QtToolkit tk{freshFolder()};
        StripController form(tk);
        tk.start(form);
        QVERIFY(QTest::qWaitForWindowExposed(&tk.window()));
        QTRY_VERIFY(!tk.startupTimer().isActive());
        form.state().slotStore.SlotText[0] = QStringLiteral("kept");
        {
            DialogAnswer answer(fifo);
            tk.window().button(strip::Button::Load)->click();
            QCOMPARE(answer.warning, QStringLiteral("「%1」を読み込めませんでした。").arg(fifo));
        }
        QCOMPARE(tk.columnText(0), QStringLiteral("kept"));  // note I of the slots, refreshed
        QCOMPARE(form.state().BackFile, QString());
    }
};

QTEST_MAIN(TestStripSaveFaults)
#include "test_strip_save_faults.moc"
