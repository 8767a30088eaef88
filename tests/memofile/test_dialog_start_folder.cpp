// SPDX-License-Identifier: MIT
#include <QtTest>

#include "memofile/dialog_start_folder.h"

// The folder the file dialogs open in, from the memo file last used.
class TestDialogStartFolder : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Qt Test runs this once before the rows below are built. mkpath creates memos and the
    // Japanese folder inside it, so the rows that expect either one find it on disk.
    void initTestCase() {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("memos/日本語")));
        // A regular file stands where the row "folder is a file" needs a folder, so that a name
        // which exists but is no folder must also give home.
        QFile plain(dir_.filePath(QStringLiteral("plain-file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }

    void startFolder_data() {
        QTest::addColumn<QString>("memoFile");
        QTest::addColumn<QString>("expected");
        const QString memos = dir_.filePath(QStringLiteral("memos"));
        const QString home = QDir::homePath();
        QTest::newRow("no memo file") << QString() << home;
        QTest::newRow("file in a folder") << memos + "/memo.txt" << memos;
        // The file itself need not be there any more: its folder is.
        QTest::newRow("file gone, folder kept") << memos + "/deleted.txt" << memos;
        QTest::newRow("Japanese folder") << memos + "/日本語/メモ" << memos + "/日本語";
        // The expected folder is the cleaned path: memos/../memos/. has to come back as plain
        // memos.
        QTest::newRow("name with dots") << memos + "/../memos/./m.txt" << memos;
        QTest::newRow("folder gone") << dir_.filePath("removed/memo.txt") << home;
        QTest::newRow("folder is a file") << dir_.filePath("plain-file/memo.txt") << home;
        QTest::newRow("root") << QStringLiteral("/memo.txt") << QStringLiteral("/");
        // As the start-up reload opens it: from the current folder.
        QTest::newRow("relative name") << QStringLiteral("memos/memo.txt") << memos;
        QTest::newRow("relative, folder gone") << QStringLiteral("nowhere/memo.txt") << home;
    }
    void startFolder() {
        QFETCH(QString, memoFile);
        QFETCH(QString, expected);
        const QString before = QDir::currentPath();
        // The relative rows count from the current folder, so it is moved to the temporary one,
        // where memos exists and nowhere does not.
        QVERIFY(QDir::setCurrent(dir_.path()));
        const QString folder = memofile::dialogStartFolder(memoFile);
        // Put back before the comparison, since a failing QCOMPARE leaves the function at once and
        // the next row would start in the wrong folder.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(folder, expected);
    }
};

QTEST_GUILESS_MAIN(TestDialogStartFolder)
#include "test_dialog_start_folder.moc"
