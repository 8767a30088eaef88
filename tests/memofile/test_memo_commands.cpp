// SPDX-License-Identifier: MIT
#include <QtTest>
#include <optional>
#include <tuple>
#include <variant>

#include "memofile/memo_texts.h"
#include "store/slot_store.h"
#include "support/file_permission_override.h"
#include "support/hostile_files.h"
#include "support/memo_test_files.h"
#include "textfile/text_file.h"

using namespace memotest;

// The load, save and start-up reload commands on the fake toolkit: their
// dialogs, BackFile after every outcome, what the slots and the view hold
// afterwards, and that a failed save leaves the old file and says so.
// A memo file that cannot be read: a name that cannot be, a file whose
// reading fails, a dialog the toolkit refuses, or a hostile file.
enum class Unreadable { EmptyName, Missing, ReadingFails, DialogRefused };
using Unread = std::variant<Unreadable, hostile::File>;

// A memo file that cannot be saved: the memo file's folder or file made
// read-only, a name in a folder that is not there, an empty name, or a
// hostile file at the name.
enum class Unsavable { ReadOnlyFolder, MissingFolder, EmptyName };
using Unsaved = std::variant<Unsavable, hostile::File>;

class TestMemoCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A window showing note III of group A, with typed text in every column
    // that is not stored yet, and every slot holding its own number.
    static void showNoteIIIWithTypedText(Window& w) {
        w.fillSlots("slot ");
        w.S.slotStore.setNote(2);
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, QStringLiteral("typed %1").arg(k));
    }

    static void verifyNoteIOfGroupAShown(const Window& w) {
        QCOMPARE(w.S.slotStore.memoGroup(), 0);
        QCOMPARE(w.S.slotStore.note(), 0);
        QCOMPARE(w.tk.memoGroupPicture, 0);
        QCOMPARE(w.tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(w.tk.columnText(k), w.S.slotStore.text(k));
    }

    // What the read calls of this process have read so far (rchar).
    static qint64 bytesReadByThisProcess() {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            qFatal("cannot read /proc/self/io");
        for (const QByteArray& line : io.readAll().split('\n'))
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        qFatal("no rchar in /proc/self/io");
    }

    static void verifySlotsUntouched(const Window& w, int from, int to) {
        for (int i = from; i <= to; ++i)
            QCOMPARE(w.S.slotStore.text(i), QStringLiteral("slot %1").arg(i));
    }

private slots:
    void bothDialogsGetTheFilterAndTheTextEntry() {
        Window w;
        const QString file = put(path("d.txt"), numberedLines(50));
        w.load(file);
        w.save(path("d2.txt"));
        // Every file, names without a dot included, and the text files, shown first.
        const QList<FileFilter> filters = {
            {QStringLiteral("すべてのファイル (*.*)"), {QStringLiteral("*")}},
            {QStringLiteral("テキストファイル (*.txt)"), {QStringLiteral("*.txt")}}};
        QCOMPARE(w.tk.fileRequests.size(), std::size_t(2));
        for (const FakeToolkit::FileRequest& request : w.tk.fileRequests) {
            QCOMPARE(request.filters, filters);
            QCOMPARE(request.preselected, 1);
        }
        QVERIFY(!w.tk.fileRequests[0].save);
        QVERIFY(w.tk.fileRequests[1].save);
        QCOMPARE(w.tk.calls.first(), QStringLiteral("askForOpenFile"));
        QCOMPARE(w.tk.calls.count("askForSaveFile"), 1);
        QCOMPARE(memofile::dialogFilters(), filters);
    }

    // Files that cannot be read, through the load and the start-up reload:
    // no slot changes, BackFile stays, the view shows note I of group A (typed
    // text is gone), and nothing waits on the file. The load says that it
    // could not read the file; the start-up reload says nothing.
    void readThatCannotOpen_data() {
        QTest::addColumn<Unread>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reload");
        const std::tuple<const char*, Unread, QString> files[] = {
            {"empty name", Unreadable::EmptyName, QString()},
            {"no such file", Unreadable::Missing, "missing.txt"},
            {"folder", hostile::Kind::Folder, "folder"},
            {"no read permission", hostile::Kind::Unreadable, "secret.txt"},
            {"a FIFO nobody writes", hostile::Kind::Fifo, "fifo"},
            {"/dev/zero", hostile::Kind::ZeroDevice, "zero"},
            {"/dev/urandom", hostile::Kind::RandomDevice, "urandom"},
            {"a link to /dev/zero", hostile::Kind::LinkToZero, "zero-link"},
            {"a sparse file one byte over 256 MB", hostile::sparse((qint64(256) << 20) + 1),
             "over.txt"},
            {"a file whose reading fails", Unreadable::ReadingFails, "/proc/self/mem"},
        };
        for (const auto& [label, file, name] : files) {
            QTest::addRow("load: %s", label) << file << name << false;
            QTest::addRow("start-up reload: %s", label) << file << name << true;
        }
        QTest::newRow("load: toolkit refuses the dialog")
            << Unread(Unreadable::DialogRefused) << "missing.txt" << false;
    }
    void readThatCannotOpen() {
        QFETCH(Unread, file);
        QFETCH(QString, name);
        QFETCH(bool, reload);
        Window w;
        showNoteIIIWithTypedText(w);
        w.S.BackFile = QStringLiteral("/earlier/memo.txt");
        if (!name.isEmpty() && !name.startsWith(u'/'))
            name = path(name);
        QString fifo;
        if (const hostile::File* planted = std::get_if<hostile::File>(&file)) {
            const std::optional<QString> opened = hostile::plant(*planted, name, numberedLines(50));
            QVERIFY(opened);
            name = *opened;
            fifo = hostile::fifoOf(*planted, name);
        }
        if (file == Unread(Unreadable::DialogRefused))
            w.tk.refuse.insert(FakeToolkit::WindowOp::AskForOpenFile);
        // A file that opened names BackFile, even when reading it then fails.
        const QString backFile =
            reload || file == Unread(Unreadable::ReadingFails) ? name : w.S.BackFile;
        bool asUser = true;
        const bool ended = hostile::endsInTime(
            [&] {
                FilePermissionOverrideOff overridesOff;
                asUser = overridesOff.usable();
                if (asUser)
                    reload ? w.reload(name) : w.load(name);
            },
            fifo);
        QVERIFY2(ended, "the command waited for the file");
        if (!asUser)
            QSKIP("cannot drop root's file permission override here");
        QCOMPARE(w.S.BackFile, backFile);
        verifySlotsUntouched(w, 0, 249);
        verifyNoteIOfGroupAShown(w);
        const bool told = !reload && file != Unread(Unreadable::DialogRefused);
        QCOMPARE(w.tk.warnings,
                 told ? QStringList{QStringLiteral("「%1」を読み込めませんでした。").arg(name)}
                      : QStringList());
    }

    // The load reads the fifty lines it needs and stops: the rest of a large
    // file is not read.
    void loadReadsNoFurtherThanFiftyLines() {
        const QString file = put(path("long-tail.txt"), numberedLines(50));
        constexpr qint64 kTail = 64 << 20;
        QVERIFY(QFile::resize(file, QFileInfo(file).size() + kTail));  // zeros, no room taken
        Window w;
        const qint64 before = bytesReadByThisProcess();
        w.load(file);
        const qint64 read = bytesReadByThisProcess() - before;
        QCOMPARE(w.S.slotStore.text(49), QStringLiteral("line 49"));
        QVERIFY(w.tk.warnings.isEmpty());
        QVERIFY2(read <= 2 * TextFileReader::kReadSize,
                 qPrintable(QStringLiteral("%1 bytes read").arg(read)));
    }

    void loadOfThirtyLines() {
        Window w;
        showNoteIIIWithTypedText(w);
        const QString file = put(path("thirty.txt"), numberedLines(30));
        w.load(file);
        for (int i = 0; i < 30; ++i)
            QCOMPARE(w.S.slotStore.text(i), QStringLiteral("line %1").arg(i));
        verifySlotsUntouched(w, 30, 249);
        verifyNoteIOfGroupAShown(w);
        QCOMPARE(w.S.BackFile, file);
        QVERIFY(w.tk.warnings.isEmpty());  // a short file is read, not refused

        // The next start-up reloads that file with the same result.
        Window next;
        next.fillSlots("slot ");
        next.reload(w.S.BackFile);
        for (int i = 0; i < 50; ++i) QCOMPARE(next.S.slotStore.text(i), w.S.slotStore.text(i));
    }

    // The load does not store the columns first; the first note click after
    // it stores note I and shows note II of the file.
    void loadThenFirstNoteClick() {
        Window w;
        showNoteIIIWithTypedText(w);
        w.load(put(path("fifty.txt"), numberedLines(50)));
        verifySlotsUntouched(w, 50, 249);
        verifyNoteIOfGroupAShown(w);
        QCOMPARE(w.tk.columnText(3), QStringLiteral("line 3"));
        w.tk.type(3, QStringLiteral("edited"));
        w.S.slotStore.step(store::Selector::Note, w.tk, w.tk);
        QCOMPARE(w.S.slotStore.text(3), QStringLiteral("edited"));
        for (int k = 0; k < kColumnCount; ++k)
            QCOMPARE(w.tk.columnText(k), QStringLiteral("line %1").arg(10 + k));
    }

    // Line 7 has its first escape at position 40000: the load reads all 50
    // slots, as the start-up reload does.
    void escapeFarIntoALineIsRestoredByBothReaders() {
        QByteArray bytes = numberedLines(7);
        bytes += QByteArray(40000, 'x') + "\\h\\fend" + kCrLf;
        bytes += numberedLines(50).mid(numberedLines(8).size());
        const QString file = put(path("far.txt"), bytes);
        Window loaded, reloaded;
        loaded.load(file);
        reloaded.reload(file);
        for (Window* w : {&loaded, &reloaded}) {
            QCOMPARE(w->S.slotStore.text(7), QString(40000, u'x') + QStringLiteral("\r\nend"));
            QCOMPARE(w->S.slotStore.text(49), QStringLiteral("line 49"));
        }
    }

    void saveWhileNoteIIIIsShown() {
        Window w;
        showNoteIIIWithTypedText(w);
        const QString file = path("note3.txt");
        w.tk.calls.clear();
        w.save(file);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(w.S.slotStore.text(20 + k), QStringLiteral("typed %1").arg(k));
            QCOMPARE(w.tk.columnText(k), QStringLiteral("typed %1").arg(k));
        }
        verifySlotsUntouched(w, 0, 19);
        verifySlotsUntouched(w, 30, 249);
        QCOMPARE(w.S.slotStore.note(), 2);
        QVERIFY(!w.tk.calls.contains("showNotePicture"));
        QVERIFY(!w.tk.calls.contains("showMemoGroupPicture"));
        QVERIFY(!w.tk.calls.contains("showSlotText 0"));
        QByteArray want;
        for (int i = 0; i < 50; ++i)
            want += (i >= 20 && i < 30 ? "typed " + QByteArray::number(i - 20)
                                       : "slot " + QByteArray::number(i)) +
                    kCrLf;
        QCOMPARE(contentOf(file), want);
        QCOMPARE(w.S.BackFile, file);
        QVERIFY(w.tk.warnings.isEmpty());
    }

    void saveThenLoadGivesTheSameFiftySlots() {
        Window w;
        for (int i = 0; i < 50; ++i)
            w.S.slotStore.setText(
                i, QStringLiteral("第%1\r\n\\h\r\nf\\\r\n\n～－∥ｶ").arg(i).repeated(i % 4));
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, w.S.slotStore.text(k));
        const QString file = path("cycle.txt");
        w.save(file);
        Window back;
        back.fillSlots("slot ");
        back.load(file);
        for (int i = 0; i < 50; ++i) QCOMPARE(back.S.slotStore.text(i), w.S.slotStore.text(i));
        verifySlotsUntouched(back, 50, 249);
    }

    // A cancelled dialog: the command has no effect at all, but for the
    // save's first step, which has stored the visible columns.
    void cancelChangesNothing() {
        Window w;
        showNoteIIIWithTypedText(w);
        w.S.BackFile = QStringLiteral("/earlier/memo.txt");
        w.tk.openAnswers.push_back(std::nullopt);
        w.tk.calls.clear();
        w.load();
        QCOMPARE(w.tk.calls, QStringList{"askForOpenFile"});
        QCOMPARE(w.S.slotStore.note(), 2);
        for (int k = 0; k < kColumnCount; ++k)
            QCOMPARE(w.tk.columnText(k), QStringLiteral("typed %1").arg(k));
        verifySlotsUntouched(w, 0, 249);

        w.tk.saveAnswers.push_back(std::nullopt);
        w.save();
        for (int k = 0; k < kColumnCount; ++k)
            QCOMPARE(w.S.slotStore.text(20 + k), QStringLiteral("typed %1").arg(k));
        QCOMPARE(entriesOf(dir_.path()).filter("never"), QStringList());
        QCOMPARE(w.S.BackFile, QStringLiteral("/earlier/memo.txt"));
        QVERIFY(w.tk.warnings.isEmpty());
    }

    // A save that does not reach its file: the old file is byte-identical,
    // no new file is left, BackFile stays, the columns are stored, and the
    // warning names the file.
    void failedSave_data() {
        QTest::addColumn<Unsaved>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("read-only folder") << Unsaved(Unsavable::ReadOnlyFolder) << "memo.txt";
        QTest::newRow("read-only file") << Unsaved(hostile::Kind::ReadOnly) << "memo.txt";
        QTest::newRow("a folder of that name") << Unsaved(hostile::Kind::Folder) << "sub.txt";
        QTest::newRow("missing folder") << Unsaved(Unsavable::MissingFolder) << "none/memo.txt";
        QTest::newRow("empty name") << Unsaved(Unsavable::EmptyName) << QString();
    }
    void failedSave() {
        QFETCH(Unsaved, file);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("memo"));
        QVERIFY(QDir().mkdir(folder));
        const QByteArray oldBytes = numberedLines(50);
        put(folder + QStringLiteral("/memo.txt"), oldBytes);
        const auto folderPerms = QFile::permissions(folder);
        if (!name.isEmpty())
            name = folder + u'/' + name;
        if (file == Unsaved(Unsavable::ReadOnlyFolder))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (const hostile::File* planted = std::get_if<hostile::File>(&file))
            QVERIFY(hostile::plant(*planted, name));
        const QStringList before = entriesOf(folder);

        Window w;
        showNoteIIIWithTypedText(w);
        w.S.BackFile = QStringLiteral("/earlier/memo.txt");
        {
            FilePermissionOverrideOff asUser;
            if (!asUser.usable())
                QSKIP("cannot drop root's file permission override here");
            w.save(name);
        }
        QVERIFY(QFile::setPermissions(folder, folderPerms));
        QCOMPARE(entriesOf(folder), before);
        QCOMPARE(contentOf(folder + QStringLiteral("/memo.txt")), oldBytes);
        QCOMPARE(w.S.BackFile, QStringLiteral("/earlier/memo.txt"));
        QCOMPARE(w.S.slotStore.text(25), QStringLiteral("typed 5"));
        QCOMPARE(w.tk.warnings,
                 QStringList{QStringLiteral("「%1」に保存できませんでした。").arg(name)});
        QCOMPARE(w.S.slotStore.note(), 2);
        QCOMPARE(w.tk.columnText(0), QStringLiteral("typed 0"));
    }

    // A toolkit failure before the file is chosen is silent.
    void saveWithRefusedDialogIsSilent() {
        Window w;
        showNoteIIIWithTypedText(w);
        w.tk.refuse.insert(FakeToolkit::WindowOp::AskForSaveFile);
        w.tk.saveAnswers.push_back(path("refused.txt"));
        w.save();
        QVERIFY(!QFile::exists(path("refused.txt")));
        QVERIFY(w.tk.warnings.isEmpty());
        QCOMPARE(w.S.slotStore.text(20), QStringLiteral("typed 0"));
    }

    void saveReplacesAnExistingFile() {
        Window w;
        const QString file = put(path("replace.txt"), QByteArray(100000, 'o'));
        w.fillSlots("new ");
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, w.S.slotStore.text(k));
        w.save(file);
        QCOMPARE(
            contentOf(file).size(), qsizetype(50 * 2) + [] {
                qsizetype n = 0;
                for (int i = 0; i < 50; ++i) n += QByteArray("new " + QByteArray::number(i)).size();
                return n;
            }());
        QCOMPARE(contentOf(file).left(7), QByteArray("new 0\r\n"));
    }

    // Every read of a memo file, a failed one too, begins a new undo history
    // for every slot before the columns show note I; a cancelled load and a
    // save keep the histories.
    void readsBeginNewHistories_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("newHistories");
        QTest::newRow("load") << "load" << 1;
        QTest::newRow("load of a missing file") << "load missing" << 1;
        QTest::newRow("start-up reload") << "reload" << 1;
        QTest::newRow("start-up reload of a missing file") << "reload missing" << 1;
        QTest::newRow("cancelled load") << "cancel" << 0;
        QTest::newRow("save") << "save" << 0;
    }
    void readsBeginNewHistories() {
        QFETCH(QString, command);
        QFETCH(int, newHistories);
        Window w;
        showNoteIIIWithTypedText(w);
        const QString file = put(path("histories.txt"), numberedLines(50));
        const QString name = command.endsWith("missing") ? path("missing.txt") : file;
        if (command.startsWith("load"))
            w.load(name);
        if (command.startsWith("reload"))
            w.reload(name);
        if (command == "cancel") {
            w.tk.openAnswers.push_back(std::nullopt);
            w.load();
        }
        if (command == "save")
            w.save(path("saved.txt"));
        QCOMPARE(w.tk.newHistories, newHistories);
        if (newHistories)
            QVERIFY(w.tk.calls.indexOf("beginNewHistories") < w.tk.calls.indexOf("showSlotText 0"));
    }

    // The start-up reload on a fresh store: slots 0 to 49 from the file, or
    // every slot still empty when there is no file, note I shown, and no
    // dialog asked for.
    void reloadOnAFreshStore_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("first run: no memo file named") << "empty";
        QTest::newRow("file gone") << "missing";
        QTest::newRow("file there") << "present";
    }
    void reloadOnAFreshStore() {
        QFETCH(QString, kind);
        FakeToolkit tk;
        store::SlotStore slotStore;
        QString file;
        if (kind == "missing")
            file = path("gone.txt");
        if (kind == "present")
            file = put(path("last.txt"), numberedLines(50));
        memofile::reloadFile(file, slotStore, 49, tk);
        for (int i = 0; i < store::SlotArray::kSize; ++i)
            QCOMPARE(slotStore.text(i),
                     kind == "present" && i < 50 ? QStringLiteral("line %1").arg(i) : QString());
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), slotStore.text(k));
        QCOMPARE(tk.notePicture, 0);
        QCOMPARE(tk.memoGroupPicture, 0);
        QVERIFY(tk.fileRequests.empty());
        QVERIFY(tk.warnings.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMemoCommands)
#include "test_memo_commands.moc"
