// SPDX-License-Identifier: MIT
#include <QFileDialog>
#include <QFileSystemModel>
#include <QtTest>

#include "memofile/memo_texts.h"
#include "qt/file_dialog.h"
#include "support/modal_answer.h"

// The strip's file dialogs (Qt's own: offscreen no platform theme offers a
// dialog) open in the folder they are given, list what their filter entries
// promise, and keep their last file when the user cancels.
class TestFileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The file names the shown dialog lists in `dir_` for filter entry `index`.
    QStringList listed(int index) {
        FileDialog dialog(nullptr, FileDialog::Mode::Open);
        QStringList names;
        // The callback is in place before ask is called, because ask returns only once the dialog
        // has closed. Looking at the dialog and closing it both have to happen inside the
        // callback.
        ModalAnswer answer([&](QFileDialog& shown) {
            auto* model = shown.findChild<QFileSystemModel*>();
            QVERIFY(model);
            // The model reads folders in the background, so the spy must exist before setDirectory
            // starts the load, or the signal could be missed.
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            shown.setDirectory(dir_.path());
            // A folder the model has already read may give no second signal, so rows already
            // present under it count as loaded too.
            QVERIFY(loaded.wait(5000) || model->rowCount(model->index(dir_.path())) > 0);
            QTest::qWait(100);
            const QModelIndex root = model->index(dir_.path());
            for (int r = 0; r < model->rowCount(root); ++r) {
                const QModelIndex i = model->index(r, 0, root);
                // A file system model can keep names its filter rejects as disabled rows, so being
                // listed is not enough: with the text filter a disabled b.dat must not count. The
                // isDir test leaves out the memos folder.
                if (!model->isDir(i) && (model->flags(i) & Qt::ItemIsEnabled))
                    names << model->fileName(i);
            }
            shown.reject();
        });
        dialog.ask(memofile::dialogFilters(), index, QDir::homePath());
        // QVERIFY returns without a value and so cannot be used in a function that returns a list;
        // qFail records the failure and lets the function go on.
        if (!answer.answered())
            QTest::qFail("no file dialog opened", __FILE__, __LINE__);
        // Sorted, so the comparisons do not depend on the order of the model's rows.
        names.sort();
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("memos/日本語")));
        // One name matches *.txt, one has another extension and one has no dot, so each filter
        // entry gives a different list. Opening for writing is enough to create the empty file.
        for (const char* name : {"a.txt", "b.dat", "noext"}) {
            QFile f(dir_.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void filterEntriesShowTheirLabels() {
        FileDialog dialog(nullptr, FileDialog::Mode::Open);
        QStringList labels;
        QString selected;
        ModalAnswer answer([&](QFileDialog& shown) {
            labels = shown.nameFilters();
            selected = shown.selectedNameFilter();
            shown.reject();
        });
        dialog.ask(memofile::dialogFilters(), memofile::kTextFilesFilter, QDir::homePath());
        QVERIFY(answer.answered());
        // The order matters as well as the wording: listed(0) and listed(1) pick these entries by
        // position.
        QCOMPARE(labels, (QStringList{QStringLiteral("すべてのファイル (*.*)"),
                                      QStringLiteral("テキストファイル (*.txt)")}));
        QCOMPARE(selected, QStringLiteral("テキストファイル (*.txt)"));
    }

    // Both dialogs carry the title Qt's own dialog gives itself for their
    // mode when it is given none, so that a platform's dialog, which titles
    // itself with what it is given alone, has one too.
    void titleIsQtsOwnForTheMode_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void titleIsQtsOwnForTheMode() {
        QFETCH(bool, save);
        QFileDialog plain;
        // The title depends on the mode, so the plain dialog gets the accept and file modes of the
        // case under test, but no title.
        plain.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        plain.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        QString qtsTitle;
        {
            // The inner block ends this answer's life before the second one is made for the other
            // dialog.
            ModalAnswer answer([&](QFileDialog& shown) {
                qtsTitle = shown.windowTitle();
                shown.reject();
            });
            plain.exec();
            QVERIFY(answer.answered());
        }
        FileDialog dialog(nullptr, save ? FileDialog::Mode::Save : FileDialog::Mode::Open);
        QString title;
        ModalAnswer answer([&](QFileDialog& shown) {
            title = shown.windowTitle();
            shown.reject();
        });
        dialog.ask(memofile::dialogFilters(), memofile::kTextFilesFilter, QDir::homePath());
        QVERIFY(answer.answered());
        // Two empty titles would compare equal, so the reference must first be shown to have text.
        QVERIFY(!qtsTitle.isEmpty());
        QCOMPARE(title, qtsTitle);
    }

    void allFilesListsNamesWithoutADot() {
        // Read as a plain wildcard, *.* would demand a dot and drop noext.
        QCOMPARE(listed(0), (QStringList{"a.txt", "b.dat", "noext"}));
    }

    void textFilesListsTxtOnly() { QCOMPARE(listed(1), (QStringList{"a.txt"})); }

    void opensInTheFolderItIsGiven_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("folder");
        QTest::newRow("open, home") << false << QDir::homePath();
        // Data functions run after initTestCase, so this folder already exists.
        QTest::newRow("open, a memo folder") << false << dir_.filePath("memos/日本語");
        QTest::newRow("save, home") << true << QDir::homePath();
        QTest::newRow("save, a memo folder") << true << dir_.filePath("memos/日本語");
    }
    void opensInTheFolderItIsGiven() {
        QFETCH(bool, save);
        QFETCH(QString, folder);
        FileDialog dialog(nullptr, save ? FileDialog::Mode::Save : FileDialog::Mode::Open);
        QString shownFolder;
        ModalAnswer answer([&](QFileDialog& shown) {
            shownFolder = shown.directory().absolutePath();
            shown.reject();
        });
        QCOMPARE(dialog.ask(memofile::dialogFilters(), 1, folder), std::nullopt);
        QVERIFY(answer.answered());
        QCOMPARE(shownFolder, folder);
    }

    void cancelGivesNoFileAndKeepsTheLastOne() {
        // One dialog object serves every ask below, since the last file has to survive from one
        // call to the next.
        FileDialog dialog(nullptr, FileDialog::Mode::Save);
        // Asks in `folder`, the shown dialog given `answer`.
        const auto ask = [&](const QString& folder, ModalAnswer::FileDialogAnswer answer) {
            ModalAnswer modal(std::move(answer));
            const std::optional<QString> chosen = dialog.ask(memofile::dialogFilters(), 1, folder);
            if (!modal.answered())
                QTest::qFail("no file dialog opened", __FILE__, __LINE__);
            return chosen;
        };
        QCOMPARE(ask(dir_.path(), ModalAnswer::cancel), std::nullopt);

        // No file of this name is created; Save mode accepts a name that does not exist yet.
        const QString file = dir_.filePath(QStringLiteral("kept.txt"));
        QCOMPARE(ask(dir_.path(), ModalAnswer::choose(file)), std::optional<QString>(file));
        // The next showing in that folder starts at the last file; a cancel
        // then gives nothing.
        QString preselected;
        QCOMPARE(ask(dir_.path(),
                     [&](QFileDialog& shown) {
                         // value(0) gives an empty string when nothing is selected, so the
                         // comparison below fails instead of reading past the list.
                         preselected = shown.selectedFiles().value(0);
                         shown.reject();
                     }),
                 std::nullopt);
        QCOMPARE(preselected, file);
        // In another folder the last file is not chosen: the dialog stays there.
        const QString other = dir_.filePath("memos/日本語");
        QString shownFolder;
        QStringList selected;
        QCOMPARE(ask(other,
                     [&](QFileDialog& shown) {
                         shownFolder = shown.directory().absolutePath();
                         // The whole list is kept, because the check below only rules out
                         // kept.txt, whatever else the dialog may select.
                         selected = shown.selectedFiles();
                         shown.reject();
                     }),
                 std::nullopt);
        QCOMPARE(shownFolder, other);
        QVERIFY2(!selected.contains(file), qPrintable(selected.join(u',')));
    }
};

// Creates the application object that widgets need, then runs initTestCase before the other slots.
QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
