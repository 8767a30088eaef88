// SPDX-License-Identifier: MIT
#include <QtTest>
#include <algorithm>
#include <optional>

#include "memofile/memo_commands.h"
#include "support/memo_test_files.h"
#include "support/tmpfs_mount.h"

using namespace memotest;

// What each memo command gives back, which the controller names BackFile by
// and hands to the work keeper: the file it opened or created, the texts it
// read from it, and the texts a saved file reads back as; nothing when no
// file opened.
class TestMemoCommandResults : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Why a save created no file.
    enum class NoFile { Cancelled, MissingFolder, CharactersNotToBeDropped };

    QString path(const QString& name) const { return dir_.filePath(name); }

    static QStringList numberedTexts(int n) {
        QStringList texts;
        for (int i = 0; i < n; ++i) texts << QStringLiteral("line %1").arg(i);
        return texts;
    }

    static std::optional<memofile::LoadedFile> read(Window& w, const QString& file, bool reload) {
        if (reload)
            return memofile::reloadFile(file, w.S.slotStore, w.S.MaxCnt, w.tk);
        w.tk.openAnswers.push_back(file);
        return memofile::loadChosenFile(w.S.slotStore, w.S.MaxCnt, w.S.BackFile, w.tk);
    }

private slots:
    // The texts of the slots the file fills, slot 0 first, and no more.
    void readsGiveTheFileAndItsTexts_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("reload");
        for (const int lines : {50, 30, 0, 60})
            for (const bool reload : {false, true})
                QTest::addRow("%s, %d lines", reload ? "reload" : "load", lines) << lines << reload;
    }
    void readsGiveTheFileAndItsTexts() {
        QFETCH(int, lines);
        QFETCH(bool, reload);
        const QString file =
            put(path(QStringLiteral("lines-%1.txt").arg(lines)), numberedLines(lines));
        Window w;
        w.fillSlots("slot ");
        const std::optional<memofile::LoadedFile> loaded = read(w, file, reload);
        QVERIFY(loaded);
        QCOMPARE(loaded->path, file);
        QCOMPARE(loaded->texts, numberedTexts(std::min(lines, 50)));
    }

    // A file that did not open gives nothing; one that opened and could not
    // be read gives the file, with nothing read.
    void readsOfNoFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("reload");
        QTest::addColumn<bool>("opens");
        for (const bool reload : {false, true}) {
            const char* const command = reload ? "reload" : "load";
            QTest::addRow("%s, no such file", command) << path("gone.txt") << reload << false;
            QTest::addRow("%s, a folder", command) << dir_.path() << reload << false;
            QTest::addRow("%s, a file whose reading fails", command)
                << QStringLiteral("/proc/self/mem") << reload << true;
        }
    }
    void readsOfNoFile() {
        QFETCH(QString, file);
        QFETCH(bool, reload);
        QFETCH(bool, opens);
        Window w;
        const std::optional<memofile::LoadedFile> loaded = read(w, file, reload);
        QCOMPARE(bool(loaded), opens);
        if (opens) {
            QCOMPARE(loaded->path, file);
            QCOMPARE(loaded->texts, QStringList());
        }
    }

    void cancelledLoadGivesNothing() {
        Window w;
        w.tk.openAnswers.push_back(std::nullopt);
        QVERIFY(!memofile::loadChosenFile(w.S.slotStore, w.S.MaxCnt, w.S.BackFile, w.tk));
    }

    // What a save gives as read back is what a load of its file gives, the
    // columns stored first; where the file cannot hold a text as typed, it
    // differs from the slot.
    void saveGivesWhatItsFileReadsBackAs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readsBackAsTyped");
        QTest::newRow("Japanese and ASCII") << QStringLiteral("メモ 12:30") << true;
        QTest::newRow("line breaks") << QStringLiteral("one\r\ntwo\r\n") << true;
        QTest::newRow("the escape typed") << QStringLiteral("a\\h\\fb") << false;
        QTest::newRow("a character the code page lacks") << QStringLiteral("smile 😀") << false;
    }
    void saveGivesWhatItsFileReadsBackAs() {
        QFETCH(QString, text);
        QFETCH(bool, readsBackAsTyped);
        Window w;
        w.fillSlots("slot ");
        w.S.slotStore.setText(23, text);
        w.tk.type(4, text);
        const QString file = path(QStringLiteral("saved-%1.txt").arg(QTest::currentDataTag()));
        w.tk.saveAnswers.push_back(file);
        w.tk.saveAnyway.assign({true});
        const std::optional<memofile::SavedFile> saved =
            memofile::saveToChosenFile(w.S.slotStore, w.S.MaxCnt, w.S.BackFile, w.tk);
        QVERIFY(saved);
        QCOMPARE(saved->path, file);
        QVERIFY(saved->readBack);
        QCOMPARE(saved->readBack->size(), 50);
        QCOMPARE(saved->readBack->at(23) == text, readsBackAsTyped);

        Window other;
        const std::optional<memofile::LoadedFile> loaded = read(other, file, false);
        QVERIFY(loaded);
        QCOMPARE(*saved->readBack, loaded->texts);
        QCOMPARE(loaded->texts.at(4), loaded->texts.at(23));  // the column was stored
    }

    // No file created: nothing. A file created and not written (a full file
    // system): the file, with nothing read back, as the old file stays.
    void saveThatCreatesNoFileGivesNothing_data() {
        QTest::addColumn<int>("why");
        QTest::newRow("cancelled") << int(NoFile::Cancelled);
        QTest::newRow("missing folder") << int(NoFile::MissingFolder);
        QTest::newRow("characters not to be dropped") << int(NoFile::CharactersNotToBeDropped);
    }
    void saveThatCreatesNoFileGivesNothing() {
        QFETCH(int, why);
        Window w;
        w.tk.type(0, QStringLiteral("smile 😀"));
        const QString file =
            why == int(NoFile::MissingFolder) ? path("none/memo.txt") : path("not-saved.txt");
        if (why == int(NoFile::Cancelled))
            w.tk.saveAnswers.push_back(std::nullopt);
        else
            w.tk.saveAnswers.push_back(file);
        w.tk.saveAnyway.assign({why != int(NoFile::CharactersNotToBeDropped)});
        QVERIFY(!memofile::saveToChosenFile(w.S.slotStore, w.S.MaxCnt, w.S.BackFile, w.tk));
        QVERIFY(!QFile::exists(file));
    }
    void saveOntoAFullFileSystemGivesTheFileAlone() {
        const QString mountPoint = path(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(mountPoint));
        TmpfsMount fs(mountPoint, "size=64k");
        if (!fs.mounted())
            QSKIP(qPrintable(fs.reason()));
        Window w;
        for (int i = 0; i < 50; ++i) w.S.slotStore.setText(i, QString(4000, u'x'));  // 200 kB
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, w.S.slotStore.text(k));
        const QString file = mountPoint + QStringLiteral("/memo.txt");
        w.tk.saveAnswers.push_back(file);
        const std::optional<memofile::SavedFile> saved =
            memofile::saveToChosenFile(w.S.slotStore, w.S.MaxCnt, w.S.BackFile, w.tk);
        QVERIFY(saved);
        QCOMPARE(saved->path, file);
        QVERIFY(!saved->readBack);
    }
};

QTEST_GUILESS_MAIN(TestMemoCommandResults)
#include "test_memo_command_results.moc"
