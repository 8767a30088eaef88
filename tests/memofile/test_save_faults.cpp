// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <optional>

#include "memofile/memo_texts.h"
#include "support/memo_test_files.h"
#include "support/tmpfs_mount.h"

using namespace memotest;

// A save into a file system that fills up or refuses every write, and a
// save through a symbolic link, with the memo commands on the fake toolkit
// and real files: a failed save leaves the old file byte-identical and no
// file of its own, shows the warning, and the window goes on working (the
// next save to a good place writes what the columns show). Permission bits
// and a folder in the file's place are the memo command tests' cases.
class TestSaveFaults : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Fifty slots of about 4 kB each, Japanese and line breaks among them:
    // 200 kB, far more than a 64 kB file system holds.
    static void fillWithLargeTexts(Window& w) {
        const QString piece = QStringLiteral("吾輩は猫である。\r\nThe quick brown fox ");
        for (int i = 0; i < 50; ++i)
            w.S.slotStore.setText(i, QString::number(i) + piece.repeated(150));
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, w.S.slotStore.text(k));
    }

    // The window still saves: a good file gets every slot, and it reads back.
    void verifyKeepsWorking(Window& w) {
        const QString good = dir_.filePath(QStringLiteral("after-%1.txt").arg(++saves_));
        w.tk.warnings.clear();
        w.save(good);
        QVERIFY(w.tk.warnings.isEmpty());
        Window other;
        other.load(good);
        for (int i = 0; i < 50; ++i) QCOMPARE(other.S.slotStore.text(i), w.S.slotStore.text(i));
        QCOMPARE(w.S.BackFile, good);
    }

    int saves_ = 0;

private slots:
    void saveIntoAFailingFileSystem_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file system full") << "full";
        QTest::newRow("file system full, a line encoded in pieces") << "full, long line";
        QTest::newRow("read-only file system") << "read-only";
        QTest::newRow("link into a read-only file system") << "link";
    }
    void saveIntoAFailingFileSystem() {
        QFETCH(QString, kind);
        const QString mountPoint = dir_.filePath(QStringLiteral("mnt-") + kind);
        QVERIFY(QDir().mkpath(mountPoint));
        TmpfsMount fs(mountPoint, "size=64k");
        if (!fs.mounted())
            QSKIP(qPrintable(fs.reason()));
        const QByteArray oldBytes = numberedLines(50);
        const QString old = put(mountPoint + QStringLiteral("/memo.txt"), oldBytes);
        QString name = old;
        if (kind == "link") {
            name = dir_.filePath(QStringLiteral("link.txt"));
            QVERIFY(QFile::link(old, name));
        }
        const bool full = kind.startsWith(QLatin1String("full"));
        if (!full)
            QVERIFY(fs.remountReadOnly());
        const QStringList before = entriesOf(mountPoint);

        Window w;
        fillWithLargeTexts(w);
        if (kind == "full, long line")  // several pieces of one line on their way when it fails
            w.S.slotStore.setText(12, w.S.slotStore.text(12).repeated(400));
        w.S.BackFile = QStringLiteral("/earlier/memo.txt");
        w.save(name);

        QCOMPARE(contentOf(old), oldBytes);
        QCOMPARE(entriesOf(mountPoint), before);
        QCOMPARE(w.tk.warnings, QStringList{memofile::saveFailedWarning(name)});
        // A file that opened names BackFile even when writing it failed.
        QCOMPARE(w.S.BackFile, full ? name : QStringLiteral("/earlier/memo.txt"));
        if (kind == "link")
            QVERIFY(QFileInfo(name).isSymLink());
        verifyKeepsWorking(w);
    }

    // A save onto a link writes the file it points to, which a user who made
    // the link means; the link stays a link and BackFile is the link.
    void saveThroughASymbolicLink_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a file") << true;
        QTest::newRow("link to a file not made yet") << false;
    }
    void saveThroughASymbolicLink() {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString target = dir.filePath(QStringLiteral("real/memo.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        if (targetExists)
            put(target, numberedLines(50));
        QVERIFY(QFile::link(target, link));

        Window w;
        w.fillSlots(QStringLiteral("slot "));
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, w.S.slotStore.text(k));
        w.save(link);

        QVERIFY(w.tk.warnings.isEmpty());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("real"))), QStringList{"memo.txt"});
        QCOMPARE(entriesOf(dir.path()), (QStringList{"link.txt", "real"}));
        QCOMPARE(w.S.BackFile, link);
        Window other;
        other.load(target);
        for (int i = 0; i < 50; ++i) QCOMPARE(other.S.slotStore.text(i), w.S.slotStore.text(i));
    }

    // Root saves to /tmp/memo.txt, where another user has put a link to a
    // file of root's: the save is refused with the warning, root's file and
    // the link stay, and nothing is left in either folder. A memo file of a
    // user that root saves over stays the user's, with its permissions.
    void saveAsRoot_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another user's link in a shared folder") << "link";
        QTest::newRow("a user's 0600 memo file") << "user's file";
    }
    void saveAsRoot() {
        QFETCH(QString, kind);
        if (::geteuid() != 0)
            QSKIP("the cases of root saving");
        constexpr uid_t kUser = 12345;
        constexpr gid_t kGroup = 12346;
        QTemporaryDir dir;
        const QString mine = dir.filePath(QStringLiteral("root"));
        const QString shared = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(mine) && QDir().mkdir(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QByteArray oldBytes = numberedLines(50);
        const QString rootsFile = put(mine + QStringLiteral("/.profile"), oldBytes);
        const QString name = shared + QStringLiteral("/memo.txt");
        if (kind == "link") {
            QVERIFY(QFile::link(rootsFile, name));
        } else {
            put(name, oldBytes);
            QVERIFY(::chmod(QFile::encodeName(name).constData(), 0600) == 0);
        }
        QVERIFY(::lchown(QFile::encodeName(name).constData(), kUser, kGroup) == 0);

        Window w;
        w.fillSlots(QStringLiteral("slot "));
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, w.S.slotStore.text(k));
        w.S.BackFile = QStringLiteral("/earlier/memo.txt");
        w.save(name);

        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(name).constData(), &st) == 0);
        QCOMPARE(uint(st.st_uid), uint(kUser));
        QCOMPARE(uint(st.st_gid), uint(kGroup));
        QCOMPARE(entriesOf(mine), QStringList{".profile"});
        QCOMPARE(entriesOf(shared), QStringList{"memo.txt"});
        if (kind == "link") {
            QCOMPARE(w.tk.warnings, QStringList{memofile::saveFailedWarning(name)});
            QCOMPARE(contentOf(rootsFile), oldBytes);
            QVERIFY(S_ISLNK(st.st_mode));
            QCOMPARE(w.S.BackFile, QStringLiteral("/earlier/memo.txt"));
        } else {
            QVERIFY(w.tk.warnings.isEmpty());
            QCOMPARE(st.st_mode & 07777, mode_t(0600));
            Window other;
            other.load(name);
            for (int i = 0; i < 50; ++i) QCOMPARE(other.S.slotStore.text(i), w.S.slotStore.text(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
