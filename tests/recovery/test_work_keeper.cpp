// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <QtTest>
#include <cstdio>

#include "recovery/recovery_file.h"
#include "recovery/work_keeper.h"
#include "recovery/work_lock.h"
#include "support/file_bytes.h"

using recovery::KeptText;
using recovery::WorkKeeper;
using recovery::WorkLock;

namespace {

// The threads this process runs now.
qsizetype threadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

QStringList texts(const QString& stem, int n = 50) {
    QStringList list;
    for (int i = 0; i < n; ++i) list << QStringLiteral("%1 %2").arg(stem).arg(i);
    return list;
}

}  // namespace

// The keeper on its own: which file holds whose work, the holds that keep
// two strips apart, and a write that fails being tried again.
class TestWorkKeeper : public QObject {
    Q_OBJECT

private slots:
    // A keeper with nothing to write runs no thread, as at a start where
    // nothing was kept and nothing is edited; its first write starts the
    // one that writes. First of the tests: no writer of an earlier one is
    // still ending meanwhile.
    void theWritingThreadStartsWithTheFirstWrite() {
        QTemporaryDir dir;
        const QString settings = dir.filePath("Kestomi.ini");
        const QString memo = dir.filePath("memo.txt");
        const qsizetype before = threadCount();
        WorkKeeper keeper(settings);
        keeper.memoFileToReload(memo);
        QVERIFY(keeper.showFile(memo, texts("memo")).empty());
        keeper.keep(texts("memo"));
        keeper.finish();
        QCOMPARE(threadCount(), before);
        QCOMPARE(recovery::recoveryFilesOf(settings).size(), 0);

        QStringList working = texts("memo");
        working[3] = QStringLiteral("edited");
        keeper.keep(working);
        keeper.finish();
        QCOMPARE(threadCount(), before + 1);
        QCOMPARE(recovery::recoveryFilesOf(settings).size(), 1);
    }

    // A hold is the holder's until it goes, in this process as in another.
    void aHoldIsOneHoldersAtATime() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Kestomi.ini.recovery");
        {
            std::optional<WorkLock> held = WorkLock::tryTake(path);
            QVERIFY(held);
            QVERIFY(!WorkLock::tryTake(path));
            QVERIFY(WorkLock::tryTake(dir.filePath("Kestomi.ini.recovery-2")));
            // Spelt another way, the same file.
            QVERIFY(!WorkLock::tryTake(dir.path() + "/./Kestomi.ini.recovery"));
        }
        QVERIFY(WorkLock::tryTake(path));
        QVERIFY(!QFile::exists(path));  // a hold leaves nothing on the disk
    }

    // Only the edited slots are kept; the slots left as the file gave them
    // come back as the file gives them then.
    void onlyTheEditedSlotsAreKept() {
        QTemporaryDir dir;
        const QString settings = dir.filePath("Kestomi.ini");
        const QString memo = dir.filePath("memo.txt");
        QStringList working = texts("memo");
        {
            WorkKeeper keeper(settings);
            keeper.memoFileToReload(memo);
            QVERIFY(keeper.showFile(memo, texts("memo")).empty());
            keeper.keep(working);
            keeper.finish();
            QCOMPARE(recovery::recoveryFilesOf(settings).size(), 0);  // nothing to keep
            working[7] = QStringLiteral("edited");
            keeper.keep(working);
        }  // the keeper's last write is done before it goes
        const auto kept = recovery::readRecoveryFile(recovery::recoveryFilePath(settings), 50);
        QVERIFY(kept);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(kept->texts[std::size_t(i)],
                     i == 7 ? KeptText(QStringLiteral("edited")) : KeptText());
    }

    // Kept work of another memo file is the file shown last only when it was
    // written after the settings file, and not while a running strip holds it.
    void theMemoFileToReload() {
        QTemporaryDir dir;
        const QString settings = dir.filePath("Kestomi.ini");
        const QString a = dir.filePath("a.txt");
        const QString b = dir.filePath("b.txt");
        testfiles::put(settings, "");
        {
            WorkKeeper running(settings);
            running.memoFileToReload(a);
            running.showFile(b, texts("b"));
            running.keep(texts("b"));  // nothing edited, but b is not the settings file's
            running.finish();
            QCOMPARE(recovery::recoveryFilesOf(settings).size(), 1);
            WorkKeeper second(settings);
            QCOMPARE(second.memoFileToReload(a), a);  // held by the running strip
        }
        WorkKeeper next(settings);
        QCOMPARE(next.memoFileToReload(a), b);
        testfiles::put(settings, "written since");
        WorkKeeper after(settings);
        QCOMPARE(after.memoFileToReload(a), a);
    }

    // Before a keeping skips a write for nothing having changed, it checks
    // that the file is still the one it wrote: one removed, or replaced by
    // another program, is written again.
    void aFileNoLongerAsWrittenIsWrittenAgain() {
        QTemporaryDir dir;
        const QString settings = dir.filePath("Kestomi.ini");
        const QString path = recovery::recoveryFilePath(settings);
        WorkKeeper keeper(settings);
        keeper.memoFileToReload(QString());
        keeper.showFile(QString(), QStringList(50));
        QStringList working(50);
        working[3] = QStringLiteral("typed");
        keeper.keep(working);
        keeper.finish();
        const QByteArray written = testfiles::contentOf(path);
        QVERIFY(QFile::remove(path));
        keeper.keep(working);
        keeper.finish();
        QCOMPARE(testfiles::contentOf(path), written);
        testfiles::put(path + ".other", "someone else's");
        QVERIFY(::rename(QFile::encodeName(path + ".other").constData(),
                         QFile::encodeName(path).constData()) == 0);
        keeper.keep(working);
        keeper.finish();
        QCOMPARE(testfiles::contentOf(path), written);
        // Unchanged, and the file as written: nothing is written.
        const auto inodeOf = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t inode = inodeOf();
        keeper.keep(working);
        keeper.finish();
        QCOMPARE(inodeOf(), inode);
    }

    // A write that fails (here the folder is a file) is done again at the
    // next keeping, not skipped as done.
    void aFailedWriteIsTriedAgain() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("config");
        testfiles::put(folder, "a file where the folder should be");
        const QString settings = folder + "/Kestomi.ini";
        WorkKeeper keeper(settings);
        keeper.memoFileToReload(QString());
        keeper.showFile(QString(), QStringList(50));
        QStringList working(50);
        working[0] = QStringLiteral("typed");
        keeper.keep(working);
        keeper.finish();
        QVERIFY(!QFileInfo::exists(recovery::recoveryFilePath(settings)));
        QVERIFY(QFile::remove(folder));
        keeper.keep(working);
        keeper.finish();
        const auto kept = recovery::readRecoveryFile(recovery::recoveryFilePath(settings), 50);
        QVERIFY(kept);
        QCOMPARE(kept->texts[0], KeptText(QStringLiteral("typed")));
    }
};

QTEST_GUILESS_MAIN(TestWorkKeeper)
#include "test_work_keeper.moc"
