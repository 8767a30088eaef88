// SPDX-License-Identifier: MIT
#include <QtTest>

#include "controller/strip_controller.h"
#include "support/fake_toolkit.h"
#include "support/long_path.h"

// Start-up and shut-down order of the window controller, on the fake toolkit.
class TestStripController : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Qt Test calls this before each test function and each data row. Test mode points the
    // QStandardPaths locations away from the user's own settings and data.
    void init() { QStandardPaths::setTestModeEnabled(true); }

    // dir_ is shared by all the tests and is not emptied between them. Qt Test runs the slots in
    // the order they are declared, so this test has to stay ahead of those that leave a
    // Kestomi.ini in dir_.
    void startUpRunsLoadThenShowThenOneTick() {
        FakeToolkit tk;
        tk.appFolder = dir_.path();  // no settings file there
        StripController form(tk);
        tk.start(form);
        const HandlerState& S = form.state();
        // MaxCnt is 0 until the start-up tick and 49 after it, so it tells the two stages of
        // start-up apart.
        QCOMPARE(int(S.MaxCnt), 0);   // shown, not started
        QCOMPARE(int(S.FrontSW), 1);  // no settings: on top
        QCOMPARE(tk.stackingRequests.size(), std::size_t(1));
        QVERIFY(tk.stackingRequests[0].onTop);
        // The stacking request showed the window, before start-up shows it.
        QVERIFY(tk.shownByStackingRequest);
        QVERIFY(tk.calls.indexOf("setStaysOnTop") < tk.calls.indexOf("shown"));
        QCOMPARE(tk.focused, 0);

        tk.tick();
        QCOMPARE(int(S.MaxCnt), 49);
        QVERIFY(!tk.timerRunning);
        QCOMPARE(tk.calls.count("timStartup_Timer"), 1);
        tk.tick();  // a stopped timer raises no more ticks
        tk.tick();
        QCOMPARE(tk.calls.count("timStartup_Timer"), 1);

        // No memo file named: ten empty columns, note I of group A.
        QCOMPARE(S.slotStore.note(), 0);
        QCOMPARE(S.slotStore.memoGroup(), 0);
        QCOMPARE(S.BackFile, QString());
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), QString());
    }

    void timerStopsEvenWhenTheReloadFails() {
        FakeToolkit tk;
        tk.appFolder = dir_.path();
        StripController form(tk);
        tk.start(form);
        // Start-up takes the name and the tick reads the file, so a name set between the two makes
        // the reload itself fail.
        form.state().BackFile = dir_.filePath("missing.txt");
        tk.refuse.insert(
            {FakeToolkit::ColumnOp::ShowSlotText, 3});  // the refresh fails half-way too
        tk.tick();
        // A timer left running would repeat the failing reload at every interval.
        QVERIFY(!tk.timerRunning);
    }

    void unloadSavesSettings() {
        FakeToolkit tk;
        tk.appFolder = dir_.path();
        StripController form(tk);
        tk.start(form);
        tk.tick();
        // Column 0 now differs from slot 0, which is still empty, so the last check shows whether
        // the unload stored the columns.
        tk.type(0, QStringLiteral("typed, never saved"));
        form.Form_Unload();
        QVERIFY(QFile::exists(dir_.filePath("Kestomi.ini")));  // the settings are written
        QCOMPARE(form.state().slotStore.text(0), QString());   // the columns are not stored
    }

    // Memory running out inside a handler ends the handler: nothing escapes
    // into the event loop, and the strip goes on.
    void outOfMemoryEndsTheHandlerQuietly_data() {
        QTest::addColumn<QString>("handler");
        // The toolkit call at which memory runs out. It has to be one that the handler makes,
        // because the test checks that the count of such calls rose.
        QTest::addColumn<FakeToolkit::Call>("operation");
        QTest::newRow("note button")
            << "cmdNoteNo_Click" << FakeToolkit::Call(FakeToolkit::ColumnOp::ShowSlotText, 3);
        QTest::newRow("memo-group button")
            << "cmdMemoNo_Click" << FakeToolkit::Call(FakeToolkit::ColumnOp::ShowSlotText, 3);
        QTest::newRow("note button's step back")
            << "cmdNoteNo_Back" << FakeToolkit::Call(FakeToolkit::ColumnOp::ShowSlotText, 3);
        QTest::newRow("find line")
            << "txtFind_Change" << FakeToolkit::Call(FakeToolkit::WindowOp::ShowFoundCount);
        // Column 5 is where this row's handler types the text to be found.
        QTest::newRow("next find")
            << "txtFind_FindNext" << FakeToolkit::Call(FakeToolkit::ColumnOp::SelectColumnPart, 5);
        QTest::newRow("front button")
            << "cmdFront_Click" << FakeToolkit::Call(FakeToolkit::WindowOp::SetStaysOnTop);
        // In the four column rows the number is the argument given to the handler below:
        // rtbText_MouseDown(2) selects column 2, so the failure is set for column 2.
        QTest::newRow("column press")
            << "rtbText_MouseDown" << FakeToolkit::Call(FakeToolkit::ColumnOp::SelectColumnText, 2);
        QTest::newRow("column click")
            << "rtbText_Click" << FakeToolkit::Call(FakeToolkit::ColumnOp::SelectColumnText, 2);
        QTest::newRow("column focus")
            << "rtbText_GotFocus" << FakeToolkit::Call(FakeToolkit::ColumnOp::SelectColumnText, 2);
        QTest::newRow("column left")
            << "rtbText_LostFocus"
            << FakeToolkit::Call(FakeToolkit::ColumnOp::ClearColumnSelection, 2);
        QTest::newRow("resize") << "Form_Resize"
                                << FakeToolkit::Call(FakeToolkit::ColumnOp::SetColumnLeft, 4);
        QTest::newRow("start-up tick")
            << "timStartup_Timer" << FakeToolkit::Call(FakeToolkit::ColumnOp::ShowSlotText, 0);
        QTest::newRow("load") << "cmdLoad_Click"
                              << FakeToolkit::Call(FakeToolkit::ColumnOp::ShowSlotText, 0);
    }
    void outOfMemoryEndsTheHandlerQuietly() {
        QFETCH(QString, handler);
        QFETCH(FakeToolkit::Call, operation);
        FakeToolkit tk;
        tk.appFolder = dir_.path();
        StripController form(tk);
        // No tick follows, so the handlers run before the start-up reload; the "start-up tick" row
        // calls timStartup_Timer itself.
        tk.start(form);
        // A data row carries only the handler's name, and this map turns it into the call. A new
        // row needs an entry here too, since at() throws for a name it does not find.
        const std::map<QString, std::function<void()>> handlers = {
            {"cmdNoteNo_Click", [&] { form.cmdNoteNo_Click(); }},
            {"cmdMemoNo_Click", [&] { form.cmdMemoNo_Click(); }},
            {"cmdNoteNo_Back", [&] { form.cmdNoteNo_Back(); }},
            {"txtFind_Change", [&] { form.txtFind_Change(QStringLiteral("x")); }},
            {"txtFind_FindNext",
             [&] {
                 tk.type(5, QStringLiteral("x"));
                 form.txtFind_Change(QStringLiteral("x"));
                 form.txtFind_FindNext();
             }},
            {"cmdFront_Click", [&] { form.cmdFront_Click(); }},
            {"rtbText_MouseDown", [&] { form.rtbText_MouseDown(2); }},
            {"rtbText_Click", [&] { form.rtbText_Click(2); }},
            {"rtbText_GotFocus", [&] { form.rtbText_GotFocus(2); }},
            {"rtbText_LostFocus", [&] { form.rtbText_LostFocus(2); }},
            {"Form_Resize", [&] { form.Form_Resize(); }},
            {"timStartup_Timer", [&] { form.timStartup_Timer(); }},
            {"cmdLoad_Click", [&] { form.cmdLoad_Click(); }},
        };
        // Only the load row uses this answer. Without it the dialog would count as cancelled and
        // the handler would not get as far as showing a slot.
        tk.openAnswers.push_back(dir_.filePath("missing.txt"));
        // Set only after start(), because start-up makes some of the same calls itself,
        // setStaysOnTop among them.
        tk.outOfMemory.insert(operation);
        // Start-up may already have made calls of this name, so only a rise in the count proves
        // that the handler reached one.
        const int before = tk.calls.count(operation.name());
        handlers.at(handler)();  // throws nothing
        QVERIFY(tk.calls.count(operation.name()) > before);
        tk.outOfMemory.clear();
        // Read after the failure, because the handler under test may itself have changed the note
        // before it ended. The click then steps on by one and wraps: from 4 it goes to 0.
        const int note = form.state().slotStore.note();
        form.cmdNoteNo_Click();  // the strip goes on
        QCOMPARE(form.state().slotStore.note(), (note + 1) % 5);
    }

    // Both file dialogs open in the folder of the memo file last loaded or
    // saved, after a restart in that of the file the settings name, and in
    // the home folder when there is no memo file or its folder is gone.
    void dialogsOpenInTheMemoFilesFolder() {
        // A folder of its own, because dir_ may already hold a settings file, and the first run
        // must start with no memo file named.
        QTemporaryDir appFolder;  // the settings file of the runs below
        const QString memos = dir_.filePath("memos"), others = dir_.filePath("others");
        QVERIFY(QDir().mkpath(memos) && QDir().mkpath(others));
        QFile memo(memos + "/memo.txt");
        QVERIFY(memo.open(QIODevice::WriteOnly));
        memo.write(QByteArray("line\r\n").repeated(50));
        memo.close();
        struct Run {
            FakeToolkit tk;
            // Declared after tk, which it is built on, so that it is also destroyed before tk.
            StripController form{tk};
            explicit Run(const QString& folder) {
                tk.appFolder = folder;
                tk.start(form);
                tk.tick();
            }
            // Puts the dialog's kind and its folder into one string, in the order asked, so that a
            // single comparison checks the whole sequence.
            QStringList startFolders() const {
                QStringList folders;
                for (const FakeToolkit::FileRequest& r : tk.fileRequests)
                    folders << (r.save ? "save " : "open ") + r.startFolder;
                return folders;
            }
        };
        const QString home = QDir::homePath();
        {
            Run first(appFolder.path());
            first.form.cmdLoad_Click();  // nobody answers: a cancel
            first.form.cmdSave_Click();
            first.tk.openAnswers.push_back(memos + "/memo.txt");
            first.form.cmdLoad_Click();
            first.form.cmdSave_Click();
            first.form.cmdLoad_Click();
            first.tk.saveAnswers.push_back(others + "/saved.txt");
            first.form.cmdSave_Click();
            first.form.cmdSave_Click();
            first.form.cmdLoad_Click();
            // Each entry shows the folder before that dialog was answered. The third is still home
            // although its answer loads from memos, and the sixth is still memos although its
            // answer saves to others. Cancelled dialogs change nothing.
            QCOMPARE(first.startFolders(),
                     (QStringList{"open " + home, "save " + home, "open " + home, "save " + memos,
                                  "open " + memos, "save " + memos, "save " + others,
                                  "open " + others}));
            // The close writes the settings file, from which the next run takes its BackFile.
            first.tk.close();
        }
        {
            Run restarted(appFolder.path());
            QCOMPARE(restarted.form.state().BackFile, others + "/saved.txt");
            restarted.form.cmdSave_Click();
            restarted.form.cmdLoad_Click();
            QCOMPARE(restarted.startFolders(), (QStringList{"save " + others, "open " + others}));
            restarted.tk.close();
        }
        // The settings file still names others/saved.txt, so the fallback to home comes from the
        // missing folder and not from a missing name.
        QVERIFY(QDir(others).removeRecursively());
        Run withoutTheFolder(appFolder.path());
        withoutTheFolder.form.cmdLoad_Click();
        withoutTheFolder.form.cmdSave_Click();
        QCOMPARE(withoutTheFolder.startFolders(), (QStringList{"open " + home, "save " + home}));
    }

    // A memo file deeper than one system call reaches: the save writes it,
    // the settings file names it, and the next start reloads it.
    void aMemoFileBeyondPathMaxComesBackAtTheNextStart() {
        QTemporaryDir appFolder;
        // Linux limits a path given to one system call to 4096 bytes, and 5000 is well past that.
        // The settings file stays in a short folder, so only the memo file is out of reach.
        LongFolder deep(dir_.path(), 5000);
        QVERIFY(deep.made());
        const QString memo = deep.filePath(QStringLiteral("memo.txt"));
        // The limit counts bytes in the file system's encoding, not QString characters, so the
        // encoded name is measured.
        QVERIFY(QFile::encodeName(memo).size() >= 5000);
        {
            FakeToolkit tk;
            tk.appFolder = appFolder.path();
            StripController form(tk);
            tk.start(form);
            tk.tick();
            tk.type(0, QStringLiteral("深い所のメモ"));
            tk.type(9, QStringLiteral("last column"));
            tk.saveAnswers.push_back(memo);
            form.cmdSave_Click();
            QCOMPARE(form.state().BackFile, memo);
            QVERIFY(tk.warnings.isEmpty());
            tk.close();
        }
        // The memo file is in code page 932, where 深 is 90 5B and い is 82 A2. The helper reads it
        // because the path is too long for a plain open.
        QVERIFY(deep.contentOf(QStringLiteral("memo.txt")).startsWith("\x90\x5b\x82\xa2"));
        FakeToolkit tk;
        tk.appFolder = appFolder.path();
        StripController form(tk);
        tk.start(form);
        // The name is back before the tick, but the texts come only with it.
        QCOMPARE(form.state().BackFile, memo);
        tk.tick();
        QCOMPARE(tk.columnText(0), QStringLiteral("深い所のメモ"));
        QCOMPARE(tk.columnText(9), QStringLiteral("last column"));
    }

    void unloadWithAnUnwritableSettingsFileStillEnds() {
        FakeToolkit tk;
        // Opening a file for writing does not create its missing parent folders, so the settings
        // cannot be written here, whatever rights the user running the test has.
        tk.appFolder = dir_.filePath("no-such-folder/deeper");
        StripController form(tk);
        tk.start(form);
        // There is no check after this call: an exception leaving it would itself fail the test.
        form.Form_Unload();  // throws nothing
    }
};

// Runs on a QCoreApplication, so no display is needed; the windows are all the fake toolkit's. The
// moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStripController)
#include "test_strip_controller.moc"
