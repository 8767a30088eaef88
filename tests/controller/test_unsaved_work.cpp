// SPDX-License-Identifier: MIT
#include <QtTest>

#include "controller/strip_controller.h"
#include "memofile/recovery_file.h"
#include "support/fake_toolkit.h"
#include "support/file_bytes.h"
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
    QString slot(int i) const { return form.state().slotStore.SlotText[i]; }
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
            run.tk.recoveryTick();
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
                run.tk.recoveryTick();
                QVERIFY(QFile::exists(recovery_));
                // Killed now, nothing else would run: the file holds it all.
                QCOMPARE(memofile::readRecoveryFile(recovery_, 50)->texts[13],
                         QStringLiteral("note II"));
            } else {
                run.tk.close();
            }
        }
        Run next(dir_.path());
        QCOMPARE(next.tk.columnText(0), emoji);
        QCOMPARE(next.slot(13), QStringLiteral("note II"));
        QCOMPARE(next.slot(14), QStringLiteral("memo 14"));
        QCOMPARE(int(next.form.state().slotStore.NoteNo), 0);
        QCOMPARE(next.form.state().BackFile, memo_);
        QCOMPARE(contentOf(memo_), memoLines(50));
        QVERIFY(QFile::exists(recovery_));  // until the user saves
    }

    // A save of the work removes the file; the next start is the memo file's.
    void aSaveRemovesTheFile() {
        {
            Run run(dir_.path());
            run.tk.edit(0, QStringLiteral("to be saved"));
            run.tk.recoveryTick();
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
        QCOMPARE(memofile::readRecoveryFile(recovery_, 50)->texts[0], QStringLiteral("not saved"));
    }

    // A load that gives the strip the memo file's texts again removes the
    // file; a shorter file leaves slots it does not give, which are kept
    // for that file.
    void aLoadDecidesAnew() {
        Run run(dir_.path());
        run.tk.edit(0, QStringLiteral("typed"));
        run.tk.recoveryTick();
        QVERIFY(QFile::exists(recovery_));
        run.tk.openAnswers.push_back(memo_);
        run.form.cmdLoad_Click();  // the typing is gone from the column
        QVERIFY(!QFile::exists(recovery_));

        const QString shorter = dir_.filePath("shorter.txt");
        put(shorter, "short 0\r\nshort 1\r\n");
        run.tk.openAnswers.push_back(shorter);
        run.form.cmdLoad_Click();
        const auto kept = memofile::readRecoveryFile(recovery_, 50);
        QVERIFY(kept);
        QCOMPARE(kept->memoFile, shorter);
        QCOMPARE(kept->texts[1], QStringLiteral("short 1"));
        QCOMPARE(kept->texts[2], QStringLiteral("memo 2"));
        run.tk.close();
        Run next(dir_.path());
        QCOMPARE(next.slot(1), QStringLiteral("short 1"));
        QCOMPARE(next.slot(49), QStringLiteral("memo 49"));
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
        memofile::UnsavedWork other{dir_.filePath("Kestomi.ini"), dir_.filePath("other.txt"),
                                    QStringList(50)};
        other.texts[0] = QStringLiteral("other memo's");
        memofile::writeRecoveryFile(recovery_, other);
        const QByteArray bytes = contentOf(recovery_);
        {
            Run run(dir_.path());
            QCOMPARE(run.tk.columnText(0), QStringLiteral("memo 0"));
            run.tk.close();
        }
        QCOMPARE(contentOf(recovery_), bytes);

        other.memoFile = memo_;
        memofile::writeRecoveryFile(recovery_, other);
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
        memofile::UnsavedWork same{dir_.filePath("Kestomi.ini"), memo_, {}};
        for (int i = 0; i < 50; ++i) same.texts << QStringLiteral("memo %1").arg(i);
        memofile::writeRecoveryFile(recovery_, same);
        Run run(dir_.path());
        QVERIFY(!QFile::exists(recovery_));
    }
};

QTEST_GUILESS_MAIN(TestUnsavedWork)
#include "test_unsaved_work.moc"
