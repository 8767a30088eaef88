// SPDX-License-Identifier: MIT
#include <QtTest>

#include "controller/strip_controller.h"
#include "support/fake_toolkit.h"
#include "support/file_bytes.h"
#include "support/memo_test_files.h"

using memotest::numberedLines;
using testfiles::contentOf;
using testfiles::put;

namespace {

// A strip on the fake toolkit whose settings folder holds no settings file,
// created and loaded; `started` runs the start-up tick too.
struct Strip {
    FakeToolkit tk;
    StripController form{tk};
    HandlerState& S = form.state();

    Strip(const QString& folder, bool started) {
        tk.appFolder = folder;
        tk.start(form);
        if (started)
            tk.tick();
    }
};

}  // namespace

// Which routine each handler runs, on which part of the state, and what it
// keeps in the state afterwards. The routines themselves are tested in the
// folders of their layers; here only that the handler gives them the right
// state and keeps their results.
class TestHandlerWiring : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() { QStandardPaths::setTestModeEnabled(true); }

    // The start-up tick makes the store's last slot 49 and reloads the file
    // BackFile names, which it keeps whether or not the file is there.
    void startUpTickReloadsBackFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("first run: no BackFile") << "empty";
        QTest::newRow("file gone") << "missing";
        QTest::newRow("file there") << "present";
    }
    void startUpTickReloadsBackFile() {
        QFETCH(QString, kind);
        QTemporaryDir appFolder;
        Strip s(appFolder.path(), false);
        QString file;
        if (kind == "missing")
            file = dir_.filePath("gone.txt");
        if (kind == "present")
            file = put(dir_.filePath("last.txt"), numberedLines(60));
        s.S.BackFile = file;
        s.tk.tick();
        QCOMPARE(int(s.S.MaxCnt), 49);
        QCOMPARE(s.S.BackFile, file);
        for (int i = 0; i < store::SlotArray::kSize; ++i)
            QCOMPARE(s.S.slotStore.text(i),
                     kind == "present" && i < 50 ? QStringLiteral("line %1").arg(i) : QString());
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(s.tk.columnText(k), s.S.slotStore.text(k));
        QCOMPARE(s.tk.notePicture, 0);
        QVERIFY(s.tk.fileRequests.empty());
    }

    // Each selector button steps its own counter of the strip's store, with
    // the columns and pictures of the window; the note button's step back
    // goes from note I to note V.
    void selectorButtonsStepTheirOwnCounter_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("firstSlotShown");
        QTest::newRow("note button") << "cmdNoteNo_Click" << 10;
        QTest::newRow("memo-group button") << "cmdMemoNo_Click" << 50;
        QTest::newRow("note button's step back") << "cmdNoteNo_Back" << 40;
    }
    void selectorButtonsStepTheirOwnCounter() {
        QFETCH(QString, handler);
        QFETCH(int, firstSlotShown);
        const bool noteButton = handler != QLatin1String("cmdMemoNo_Click");
        const int note = firstSlotShown / 10 % 5;
        QTemporaryDir appFolder;
        Strip s(appFolder.path(), true);
        for (int k = 0; k < kColumnCount; ++k) {
            s.S.slotStore.setText(firstSlotShown + k, QStringLiteral("stored %1").arg(k));
            s.tk.type(k, QStringLiteral("typed %1").arg(k));
        }
        if (handler == QLatin1String("cmdNoteNo_Click"))
            s.form.cmdNoteNo_Click();
        else if (handler == QLatin1String("cmdMemoNo_Click"))
            s.form.cmdMemoNo_Click();
        else
            s.form.cmdNoteNo_Back();
        QCOMPARE(s.S.slotStore.note(), note);
        QCOMPARE(s.S.slotStore.memoGroup(), noteButton ? 0 : 1);
        QCOMPARE(s.tk.notePicture, note);
        QCOMPARE(s.tk.memoGroupPicture, noteButton ? 0 : 1);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(s.S.slotStore.text(k), QStringLiteral("typed %1").arg(k));
            QCOMPARE(s.tk.columns[k].slot, firstSlotShown + k);
            QCOMPARE(s.tk.columnText(k), QStringLiteral("stored %1").arg(k));
        }
    }

    // The find line's text counts the snippets that hold it; the next find
    // shows its note as the note button does (the columns typed into stored
    // first), and its column takes the focus with the text found selected.
    // Nothing else changes, and with nothing found the line is told so.
    void findsShowTheirNoteAndSelectTheText() {
        QTemporaryDir appFolder;
        Strip s(appFolder.path(), true);
        s.S.slotStore.setText(37, QStringLiteral("old ＡＤＤＲＥＳＳ here"));
        s.S.slotStore.setText(39, QStringLiteral("unlisted"));
        s.tk.type(4, QStringLiteral("typed on I"));
        s.tk.focusColumn(4);
        s.tk.calls.clear();
        s.form.txtFind_Change(QStringLiteral("Address"));
        QCOMPARE(s.tk.foundCounts, QList<int>{1});
        QCOMPARE(s.S.slotStore.note(), 0);

        s.form.txtFind_FindNext();
        QCOMPARE(s.S.slotStore.note(), 3);
        QCOMPARE(s.tk.notePicture, 3);
        QCOMPARE(s.S.slotStore.text(4), QStringLiteral("typed on I"));
        QCOMPARE(s.tk.columnText(7), QStringLiteral("old ＡＤＤＲＥＳＳ here"));
        QCOMPARE(s.tk.columns[7].slot, 37);
        QCOMPARE(s.tk.focused, 7);
        QVERIFY(!s.tk.columns[4].selected);  // the column left has no selection
        QCOMPARE(s.tk.columns[7].partStart, 4);
        QCOMPARE(s.tk.columns[7].partLength, 7);
        QVERIFY(s.tk.calls.indexOf(QStringLiteral("selectColumnPart 7")) >
                s.tk.calls.indexOf(QStringLiteral("focusColumn 7")));
        QCOMPARE(s.tk.columnText(9), QStringLiteral("unlisted"));

        // The only one found again: the note stays, the columns are not
        // shown again.
        s.tk.calls.clear();
        s.form.txtFind_FindNext();
        QCOMPARE(s.S.slotStore.note(), 3);
        QVERIFY(!s.tk.calls.contains(QStringLiteral("showSlotText 0")));
        QCOMPARE(s.tk.columns[7].partStart, 4);

        s.form.txtFind_Change(QStringLiteral("nowhere"));
        s.form.txtFind_FindNext();
        QCOMPARE(s.tk.foundCounts, (QList<int>{1, 0, 0}));
        QCOMPARE(s.S.slotStore.note(), 3);
        QCOMPARE(s.tk.focused, 7);
        QVERIFY(s.tk.fileRequests.empty());
    }

    // The resize handler runs the resize pass on the window, also when the
    // pass's own height correction raises the event again.
    void resizeRunsThePassOnTheWindow() {
        QTemporaryDir appFolder;
        Strip s(appFolder.path(), true);
        s.tk.width = 7000;
        s.tk.height = 300;
        s.tk.calls.clear();
        s.tk.resizeRuns = 0;
        s.form.Form_Resize();
        QCOMPARE(s.tk.height, 720.0);
        QCOMPARE(s.tk.resizeRuns, 1);
        QCOMPARE(s.tk.calls.count(QStringLiteral("setColumnWidth 9")), 2);
        for (int i = 0; i < kColumnCount; ++i) {
            QCOMPARE(s.tk.columns[i].left, float(1560 + 535 * i));
            QCOMPARE(s.tk.columns[i].width, 530.0f);
        }
    }

    // BackFile names the memo file a load opened or a save created, even
    // when reading or writing it failed after that; a command that reached
    // no file leaves BackFile as it was.
    void loadAndSaveKeepTheFileTheyReachedInBackFile_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("answer");  // empty: the dialog is cancelled
        QTest::addColumn<bool>("reached");
        QTest::newRow("load") << false << "memo.txt" << true;
        QTest::newRow("load of a file whose reading fails") << false << "/proc/self/mem" << true;
        QTest::newRow("load of a missing file") << false << "missing.txt" << false;
        QTest::newRow("cancelled load") << false << "" << false;
        QTest::newRow("save") << true << "saved.txt" << true;
        QTest::newRow("save into a missing folder") << true << "none/saved.txt" << false;
        QTest::newRow("cancelled save") << true << "" << false;
    }
    void loadAndSaveKeepTheFileTheyReachedInBackFile() {
        QFETCH(bool, save);
        QFETCH(QString, answer);
        QFETCH(bool, reached);
        QTemporaryDir appFolder;
        put(dir_.filePath("memo.txt"), numberedLines(50));
        const QString earlier = put(dir_.filePath("earlier.txt"), numberedLines(50));
        Strip s(appFolder.path(), true);
        s.S.BackFile = earlier;
        const QString file =
            answer.isEmpty() || answer.startsWith(u'/') ? answer : dir_.filePath(answer);
        auto& answers = save ? s.tk.saveAnswers : s.tk.openAnswers;
        if (!file.isEmpty())
            answers.push_back(file);
        save ? s.form.cmdSave_Click() : s.form.cmdLoad_Click();
        QCOMPARE(s.S.BackFile, reached ? file : earlier);
    }

    // Once started, the load and the save work on slots 0 to MaxCnt: the
    // first fifty of a longer file are read, the rest of the store is left,
    // and fifty lines are written.
    void loadAndSaveCoverSlotsUpToMaxCnt() {
        QTemporaryDir appFolder;
        Strip s(appFolder.path(), true);
        s.S.slotStore.setText(50, QStringLiteral("beyond the memo file"));
        s.tk.openAnswers.push_back(put(dir_.filePath("sixty.txt"), numberedLines(60)));
        s.form.cmdLoad_Click();
        QCOMPARE(s.S.slotStore.text(49), QStringLiteral("line 49"));
        QCOMPARE(s.S.slotStore.text(50), QStringLiteral("beyond the memo file"));
        const QString saved = dir_.filePath("fifty.txt");
        s.tk.saveAnswers.push_back(saved);
        s.form.cmdSave_Click();
        QCOMPARE(contentOf(saved), numberedLines(50));
    }
};

QTEST_GUILESS_MAIN(TestHandlerWiring)
#include "test_handler_wiring.moc"
