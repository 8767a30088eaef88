// SPDX-License-Identifier: MIT
#include <QtTest>

#include "controller/strip_controller.h"
#include "recovery/recovery_file.h"
#include "support/fake_toolkit.h"
#include "support/file_bytes.h"
#include "support/tmpfs_mount.h"
#include "textfile/codec.h"

using testfiles::contentOf;
using testfiles::put;

namespace {

// One run of the strip on the fake toolkit, from start-up (the reload done)
// to the close.
struct Run {
    FakeToolkit tk;
    StripController form{tk};
    explicit Run(const QString& folder, bool started = true) {
        tk.appFolder = folder;
        tk.start(form);
        if (started)
            tk.tick();
    }
    QString slot(int i) const { return form.state().slotStore.text(i); }
    // The recovery timer's tick, and its write on the disk.
    void keepingTick() {
        tk.recoveryTick();
        form.waitForKeeping();
    }
};

// n memo file lines "memo 0" .. "memo n-1".
QByteArray memoLines(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i) bytes += "memo " + QByteArray::number(i) + "\r\n";
    return bytes;
}

}  // namespace

// The work not yet saved, kept beside the settings file across runs: written
// after a pause in the typing and at the close, only when the slots differ
// from what the memo file gives a start, removed when they are the same again.
class TestUnsavedWork : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString memo_, recovery_;

    void nameMemoFile(const QString& path) {
        put(dir_.filePath("Kestomi.ini"),
            cp932Codec().encode(QStringLiteral("ファイル,%1\r\n").arg(path)));
    }

private slots:
    void init() {
        QStandardPaths::setTestModeEnabled(true);
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
        memo_ = dir_.filePath("memo.txt");
        recovery_ = dir_.filePath("Kestomi.ini.recovery");
        put(memo_, memoLines(50));
        nameMemoFile(memo_);
    }

    // What the program itself sets (a reload, a load, note switches) and an
    // edit undone before the pause keep nothing: no recovery file.
    void nothingUnsavedKeepsNothing() {
        {
            Run run(dir_.path());
            QCOMPARE(run.tk.columnText(3), QStringLiteral("memo 3"));
            run.tk.openAnswers.push_back(memo_);
            run.form.cmdLoad_Click();
            for (int i = 0; i < 5; ++i) run.form.cmdNoteNo_Click();
            QVERIFY(!run.tk.recoveryTimerRunning);
            run.tk.edit(2, QStringLiteral("typed"));
            run.tk.edit(2, QStringLiteral("memo 2"));
            run.keepingTick();
            QVERIFY(!QFile::exists(recovery_));
            run.tk.close();
        }
        QVERIFY(!QFile::exists(recovery_));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Kestomi.ini", "memo.txt"}));
        QCOMPARE(contentOf(memo_), memoLines(50));
    }

    // Kept after the pause (the debounced tick) or at the close, whichever
    // comes first; the next start shows it, the memo file untouched.
    void typedWorkComesBackAtTheNextStart_data() {
        QTest::addColumn<bool>("pause");
        QTest::newRow("after a pause") << true;
        QTest::newRow("at the close") << false;
    }
    void typedWorkComesBackAtTheNextStart() {
        QFETCH(bool, pause);
        const QString emoji = QStringLiteral("typed 😀\r\nand ") + QChar(0xDC00);
        {
            Run run(dir_.path());
            run.tk.edit(0, emoji);
            QVERIFY(run.tk.recoveryTimerRunning);
            QVERIFY(!QFile::exists(recovery_));  // not at the key itself
            run.form.cmdNoteNo_Click();
            run.tk.edit(3, QStringLiteral("note II"));
            if (pause) {
                run.keepingTick();
                QVERIFY(QFile::exists(recovery_));
                // Killed now, nothing else would run: the file holds it all.
                QCOMPARE(recovery::readRecoveryFile(recovery_, 50)->texts[13],
                         QStringLiteral("note II"));
                // Only what was edited is kept: the rest is the memo file's.
                QVERIFY(!recovery::readRecoveryFile(recovery_, 50)->texts[14]);
            } else {
                run.tk.close();
            }
        }
        Run next(dir_.path());
        QCOMPARE(next.tk.columnText(0), emoji);
        QCOMPARE(next.slot(13), QStringLiteral("note II"));
        QCOMPARE(next.slot(14), QStringLiteral("memo 14"));
        QCOMPARE(next.form.state().slotStore.note(), 0);
        QCOMPARE(next.form.state().BackFile, memo_);
        QCOMPARE(contentOf(memo_), memoLines(50));
        QVERIFY(QFile::exists(recovery_));  // until the user saves
    }

    // A save of the work removes the file; the next start is the memo file's.
    void aSaveRemovesTheFile() {
        {
            Run run(dir_.path());
            run.tk.edit(0, QStringLiteral("to be saved"));
            run.keepingTick();
            QVERIFY(QFile::exists(recovery_));
            run.tk.saveAnswers.push_back(memo_);
            run.form.cmdSave_Click();
            QVERIFY(!QFile::exists(recovery_));
            run.tk.close();
        }
        QVERIFY(!QFile::exists(recovery_));
        Run next(dir_.path());
        QCOMPARE(next.tk.columnText(0), QStringLiteral("to be saved"));
        QVERIFY(!QFile::exists(recovery_));
    }

    // A save that reaches no file leaves the work kept.
    void aFailedSaveKeepsTheWork() {
        Run run(dir_.path());
        run.tk.edit(0, QStringLiteral("not saved"));
        run.tk.saveAnswers.push_back(dir_.filePath("no-such-folder/memo.txt"));
        run.form.cmdSave_Click();
        QCOMPARE(recovery::readRecoveryFile(recovery_, 50)->texts[0], QStringLiteral("not saved"));
    }

    // A load keeps the work shown for its memo file, and brings back the
    // loaded file's: edits in A, a load of B, a load of A again, and A's
    // edits are back, each an edit of A's text that one undo gives back.
    void aLoadKeepsEachFilesWork() {
        const QString other = dir_.filePath("other.txt");
        put(other, "other 0\r\nother 1\r\n");
        Run run(dir_.path());
        run.tk.edit(0, QStringLiteral("typed in A"));
        run.tk.openAnswers.push_back(other);
        run.form.cmdLoad_Click();
        QCOMPARE(run.tk.columnText(0), QStringLiteral("other 0"));
        QCOMPARE(run.slot(2), QStringLiteral("memo 2"));  // a shorter file leaves the slots past it
        run.tk.edit(1, QStringLiteral("typed in B"));
        run.tk.openAnswers.push_back(memo_);
        run.form.cmdLoad_Click();
        QCOMPARE(run.tk.columnText(0), QStringLiteral("typed in A"));
        QCOMPARE(run.tk.columns[0].undone(), QStringLiteral("memo 0"));
        QCOMPARE(run.tk.columnText(1), QStringLiteral("memo 1"));
        run.tk.openAnswers.push_back(other);
        run.form.cmdLoad_Click();
        QCOMPARE(run.tk.columnText(1), QStringLiteral("typed in B"));
        QCOMPARE(run.tk.columns[1].undone(), QStringLiteral("other 1"));
        QCOMPARE(run.tk.columnText(0), QStringLiteral("other 0"));
        // The memo files themselves are written only by a save.
        QCOMPARE(contentOf(memo_), memoLines(50));
        QCOMPARE(contentOf(other), QByteArray("other 0\r\nother 1\r\n"));
    }

    // A load that fails keeps the work shown before it as well.
    void aFailedLoadKeepsTheWork() {
        Run run(dir_.path());
        run.tk.edit(0, QStringLiteral("typed"));
        run.tk.openAnswers.push_back(dir_.path());  // a folder: cannot be read
        run.form.cmdLoad_Click();
        QCOMPARE(run.tk.warnings.size(), 1);
        QCOMPARE(run.tk.columnText(0), QStringLiteral("typed"));
        run.tk.openAnswers.push_back(memo_);
        run.form.cmdLoad_Click();
        QCOMPARE(run.tk.columnText(0), QStringLiteral("typed"));
    }

    // The strip ends without its close (kill -9, a power cut) after a load of
    // another file: the next start shows that file with its work, and its
    // close names it in the settings file.
    void theFileShownLastComesBackAfterAKill() {
        const QString other = dir_.filePath("other.txt");
        put(other, memoLines(50).replace("memo", "other"));
        {
            Run run(dir_.path());
            run.tk.openAnswers.push_back(other);
            run.form.cmdLoad_Click();
            run.tk.edit(4, QStringLiteral("edited B"));
            run.keepingTick();
        }  // no close
        Run next(dir_.path());
        QCOMPARE(next.form.state().BackFile, other);
        QCOMPARE(next.tk.columnText(4), QStringLiteral("edited B"));
        QCOMPARE(next.tk.columnText(3), QStringLiteral("other 3"));
        next.tk.close();
        QVERIFY(cp932Codec()
                    .decode(contentOf(dir_.filePath("Kestomi.ini")))
                    .startsWith(QStringLiteral("ファイル,%1\r\n").arg(other)));
        // Nothing unsaved is left to keep once the settings file names it.
        next.tk.edit(4, QStringLiteral("other 4"));
        next.tk.close();
        QCOMPARE(recovery::recoveryFilesOf(dir_.filePath("Kestomi.ini")).size(), 0);
    }

    // Work kept, then the memo file changed by another program: a slot kept
    // as the file gave it shows the file as it is now, an edited one the
    // kept text over the file's new one.
    void aRestoreMergesWithTheFileAsItIsNow() {
        {
            Run run(dir_.path());
            run.tk.edit(4, QStringLiteral("edited 4"));
            run.keepingTick();
        }
        QByteArray changed = memoLines(50);
        changed.replace("memo 5\r\n", "changed on disk 5\r\n");
        changed.replace("memo 4\r\n", "changed on disk 4\r\n");
        put(memo_, changed);
        Run next(dir_.path());
        QCOMPARE(next.tk.columnText(4), QStringLiteral("edited 4"));
        QCOMPARE(next.tk.columns[4].undone(), QStringLiteral("changed on disk 4"));
        QCOMPARE(next.tk.columnText(5), QStringLiteral("changed on disk 5"));
        QCOMPARE(next.slot(49), QStringLiteral("memo 49"));
    }

    // Two strips on one settings file: each keeps its own work; two later
    // strips bring back both sets, the most recent first.
    void twoStripsKeepTheirWorkApart() {
        {
            Run first(dir_.path());
            Run second(dir_.path());
            first.tk.edit(0, QStringLiteral("first strip's"));
            second.tk.edit(0, QStringLiteral("second strip's"));
            first.tk.close();
            second.tk.close();
        }
        QCOMPARE(recovery::recoveryFilesOf(dir_.filePath("Kestomi.ini")).size(), 2);
        Run later(dir_.path());
        Run another(dir_.path());
        QCOMPARE(later.tk.columnText(0), QStringLiteral("second strip's"));
        QCOMPARE(another.tk.columnText(0), QStringLiteral("first strip's"));
    }

    // A save of characters code page 932 cannot hold asks first; a cancel
    // writes nothing and keeps the work; saving all the same writes what
    // Windows writes, and the recovery file keeps the characters as typed.
    void aSaveThatLosesCharactersAsksFirst() {
        const QString target = dir_.filePath("saved.txt");
        Run run(dir_.path());
        run.tk.edit(0, QStringLiteral("smile 😀 café"));
        run.tk.saveAnswers.push_back(target);
        run.form.cmdSave_Click();
        QCOMPARE(run.tk.questions.size(), 1);
        QVERIFY(run.tk.questions[0].contains(QStringLiteral(" 2 ")));
        QVERIFY(run.tk.questions[0].contains(QStringLiteral("😀")));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(run.form.state().BackFile, memo_);
        QVERIFY(run.tk.warnings.isEmpty());
        QCOMPARE(*recovery::readRecoveryFile(recovery_, 50)->texts[0],
                 QStringLiteral("smile 😀 café"));

        run.tk.saveAnswers.push_back(target);
        run.tk.saveAnyway.push_back(true);
        run.form.cmdSave_Click();
        QCOMPARE(run.tk.questions.size(), 2);
        QVERIFY(contentOf(target).startsWith("smile ? cafe\r\nmemo 1\r\n"));
        QCOMPARE(run.form.state().BackFile, target);
        const auto kept = recovery::readRecoveryFile(recovery_, 50);
        QVERIFY(kept);
        QCOMPARE(kept->memoFile, target);
        QCOMPARE(*kept->texts[0], QStringLiteral("smile 😀 café"));
        QVERIFY(!kept->texts[1]);

        // What code page 932 holds exactly is saved without a question.
        run.tk.edit(0, QStringLiteral("表ソ①～"));
        run.tk.saveAnswers.push_back(target);
        run.form.cmdSave_Click();
        QCOMPARE(run.tk.questions.size(), 2);
        QVERIFY(!recovery::readRecoveryFile(recovery_, 50)->anyEdited());
    }

    // Work that cannot be kept is told once, in a warning naming the folder,
    // until a keeping goes well again; the next edit tries again. At the
    // close, the warning offers a save of the memo file.
    void aKeepingThatFailsIsTold() {
        const QString folder = dir_.filePath("small");
        QVERIFY(QDir().mkpath(folder));
        TmpfsMount tmpfs(folder, "size=64k");
        if (!tmpfs.mounted())
            QSKIP(qPrintable(tmpfs.reason()));
        put(folder + "/memo.txt", memoLines(50));
        put(folder + "/Kestomi.ini",
            cp932Codec().encode(QStringLiteral("ファイル,%1\r\n").arg(folder + "/memo.txt")));
        const QString kept = folder + "/Kestomi.ini.recovery";
        Run run(folder);
        const auto fill = [&] {
            QFile filler(folder + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
            }
        };
        fill();
        run.tk.edit(0, QStringLiteral("first ") + QString(20000, u'x'));
        run.keepingTick();
        QTRY_COMPARE(run.tk.warnings.size(), 1);
        QVERIFY(run.tk.warnings[0].contains(folder));
        run.tk.edit(0, QStringLiteral("second ") + QString(20000, u'x'));
        run.keepingTick();
        QCoreApplication::processEvents();
        QCOMPARE(run.tk.warnings.size(), 1);  // not told again while it still fails
        QVERIFY(QFile::remove(folder + "/filler"));
        run.tk.edit(0, QStringLiteral("third"));
        run.keepingTick();
        QCoreApplication::processEvents();
        QCOMPARE(*recovery::readRecoveryFile(kept, 50)->texts[0], QStringLiteral("third"));
        QCOMPARE(run.tk.warnings.size(), 1);
        // Failing again after it went well: told again, and at the close
        // too, where a save to another folder is offered and made.
        QVERIFY(tmpfs.remountReadOnly());
        run.tk.edit(0, QStringLiteral("fourth"));
        run.keepingTick();
        QTRY_COMPARE(run.tk.warnings.size(), 2);
        const QString elsewhere = dir_.filePath("saved elsewhere.txt");
        run.tk.saveAnyway.push_back(true);
        run.tk.saveAnswers.push_back(elsewhere);
        run.tk.close();
        QCOMPARE(run.tk.questions.size(), 1);
        QVERIFY(run.tk.questions[0].contains(folder));
        QVERIFY(contentOf(elsewhere).startsWith("fourth\r\nmemo 1\r\n"));
    }

    // A recovery file the strip cannot read is set aside before anything is
    // written there, and stays as it was; new work is kept beside it.
    void refusedWorkIsSetAsideNeverOverwritten_data() {
        QTest::addColumn<QByteArray>("cut");  // what is cut off the end of a valid file
        QTest::addColumn<QByteArray>("added");
        QTest::newRow("no end line") << QByteArray("end\r\n") << QByteArray();
        QTest::newRow("cut in a slot") << QByteArray("ept\r\n=\r\nend\r\n") << QByteArray();
        QTest::newRow("a blank line after the end") << QByteArray() << QByteArray("\r\n");
        QTest::newRow("LF line ends") << QByteArray("\r\nend\r\n") << QByteArray("\nend\n");
    }
    void refusedWorkIsSetAsideNeverOverwritten() {
        QFETCH(QByteArray, cut);
        QFETCH(QByteArray, added);
        recovery::UnsavedWork work{dir_.filePath("Kestomi.ini"), memo_,
                                   std::vector<recovery::KeptText>(50)};
        work.texts[48] = QStringLiteral("kept");
        recovery::writeRecoveryFile(recovery_, work);
        QByteArray bytes = contentOf(recovery_);
        QVERIFY(bytes.endsWith(cut));
        bytes.chop(cut.size());
        bytes += added;
        put(recovery_, bytes);
        {
            Run run(dir_.path());
            QCOMPARE(run.slot(48), QStringLiteral("memo 48"));
            run.tk.edit(0, QStringLiteral("new work"));
            run.keepingTick();
            run.tk.close();
        }
        const QStringList aside =
            QDir(dir_.path()).entryList({"Kestomi.ini.recovery.refused-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(contentOf(dir_.filePath(aside[0])), bytes);
        QCOMPARE(*recovery::readRecoveryFile(recovery_, 50)->texts[0], QStringLiteral("new work"));
    }

    // A folder moved with its settings file and its recovery file (a stick
    // mounted elsewhere): the work kept there is this settings file's.
    void workMovedWithItsFolderComesBack() {
        recovery::UnsavedWork work{QStringLiteral("/media/old-place/Kestomi.ini"), memo_,
                                   std::vector<recovery::KeptText>(50)};
        work.texts[6] = QStringLiteral("kept before the move");
        recovery::writeRecoveryFile(recovery_, work);
        nameMemoFile(memo_);
        Run run(dir_.path());
        QCOMPARE(run.tk.columnText(6), QStringLiteral("kept before the move"));
        run.tk.close();
        QCOMPARE(recovery::readRecoveryFile(recovery_, 50)->settingsFile,
                 dir_.filePath("Kestomi.ini"));
    }

    // A strip that goes while its keeping is still being written (a kill of
    // the process aside) finishes the write first, and nothing the writing
    // thread tells it afterwards reaches a controller that is gone.
    void aKeepingStillBeingWrittenIsFinished() {
        for (int i = 0; i < 20; ++i) {
            {
                Run run(dir_.path());
                run.tk.edit(1, QStringLiteral("written at the end %1").arg(i));
                run.tk.recoveryTick();  // not waited for
            }
            QCoreApplication::processEvents();
            QCOMPARE(*recovery::readRecoveryFile(recovery_, 50)->texts[1],
                     QStringLiteral("written at the end %1").arg(i));
        }
    }

    // No memo file named: anything typed is unsaved, and comes back.
    void withoutAMemoFile() {
        put(dir_.filePath("Kestomi.ini"), "");
        {
            Run run(dir_.path());
            run.tk.edit(9, QStringLiteral("first snippet"));
            run.tk.close();
        }
        Run next(dir_.path());
        QCOMPARE(next.tk.columnText(9), QStringLiteral("first snippet"));
        QCOMPARE(next.form.state().BackFile, QString());
    }

    // A file kept for another memo file, or a close before the start-up
    // reload, leaves the recovery file as it stands.
    void notThisStartsFileIsLeftAlone() {
        recovery::UnsavedWork other{dir_.filePath("Kestomi.ini"), dir_.filePath("other.txt"),
                                    std::vector<recovery::KeptText>(50)};
        other.texts[0] = QStringLiteral("other memo's");
        recovery::writeRecoveryFile(recovery_, other);
        nameMemoFile(memo_);  // written after it: the settings file names the file shown last
        const QByteArray bytes = contentOf(recovery_);
        {
            Run run(dir_.path());
            QCOMPARE(run.tk.columnText(0), QStringLiteral("memo 0"));
            run.tk.close();
        }
        QCOMPARE(contentOf(recovery_), bytes);

        other.memoFile = memo_;
        recovery::writeRecoveryFile(recovery_, other);
        {
            Run closedEarly(dir_.path(), false);
            closedEarly.tk.edit(0, QStringLiteral("before the reload"));
            QVERIFY(!closedEarly.tk.recoveryTimerRunning);
            closedEarly.tk.close();
        }
        Run next(dir_.path());
        QCOMPARE(next.tk.columnText(0), QStringLiteral("other memo's"));
    }

    // Texts kept that are the memo file's after all: the file goes at the start.
    void keptTextsEqualToTheMemoFileAreRemoved() {
        recovery::UnsavedWork same{dir_.filePath("Kestomi.ini"), memo_, {}};
        for (int i = 0; i < 50; ++i) same.texts.emplace_back(QStringLiteral("memo %1").arg(i));
        recovery::writeRecoveryFile(recovery_, same);
        Run run(dir_.path());
        QVERIFY(!QFile::exists(recovery_));
    }
};

QTEST_GUILESS_MAIN(TestUnsavedWork)
#include "test_unsaved_work.moc"
