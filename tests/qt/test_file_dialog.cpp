// SPDX-License-Identifier: MIT
#include <QFileDialog>
#include <QFileSystemModel>
#include <QtTest>

#include "memofile/memo_texts.h"
#include "qt/file_dialog.h"

// The strip's file dialogs (Qt's own: offscreen no platform theme offers a
// dialog) open in the folder they are given, list what their filter entries
// promise, and keep their last file when the user cancels.
class TestFileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    static QFileDialog* shownDialog() {
        return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    }

    // The file names the shown dialog lists in `dir_` for filter entry `index`.
    QStringList listed(int index) {
        FileDialog dialog(nullptr, FileDialog::Mode::Open);
        QStringList names;
        QTimer::singleShot(0, [&] {
            QFileDialog* shown = shownDialog();
            QVERIFY(shown);
            auto* model = shown->findChild<QFileSystemModel*>();
            QVERIFY(model);
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            shown->setDirectory(dir_.path());
            QVERIFY(loaded.wait(5000) || model->rowCount(model->index(dir_.path())) > 0);
            QTest::qWait(100);
            const QModelIndex root = model->index(dir_.path());
            for (int r = 0; r < model->rowCount(root); ++r) {
                const QModelIndex i = model->index(r, 0, root);
                if (!model->isDir(i) && (model->flags(i) & Qt::ItemIsEnabled))
                    names << model->fileName(i);
            }
            shown->reject();
        });
        dialog.ask(memofile::dialogFilters(), index, QDir::homePath());
        names.sort();
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("memos/日本語")));
        for (const char* name : {"a.txt", "b.dat", "noext"}) {
            QFile f(dir_.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void filterEntriesShowTheirLabels() {
        FileDialog dialog(nullptr, FileDialog::Mode::Open);
        QStringList labels;
        QString selected;
        QTimer::singleShot(0, [&] {
            QFileDialog* shown = shownDialog();
            QVERIFY(shown);
            labels = shown->nameFilters();
            selected = shown->selectedNameFilter();
            shown->reject();
        });
        dialog.ask(memofile::dialogFilters(), memofile::kTextFilesFilter, QDir::homePath());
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
        plain.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        plain.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        QString qtsTitle;
        QTimer::singleShot(0, [&] {
            qtsTitle = plain.windowTitle();
            plain.reject();
        });
        plain.exec();
        FileDialog dialog(nullptr, save ? FileDialog::Mode::Save : FileDialog::Mode::Open);
        QString title;
        QTimer::singleShot(0, [&] {
            QFileDialog* shown = shownDialog();
            QVERIFY(shown);
            title = shown->windowTitle();
            shown->reject();
        });
        dialog.ask(memofile::dialogFilters(), memofile::kTextFilesFilter, QDir::homePath());
        QVERIFY(!qtsTitle.isEmpty());
        QCOMPARE(title, qtsTitle);
    }

    void allFilesListsNamesWithoutADot() {
        QCOMPARE(listed(0), (QStringList{"a.txt", "b.dat", "noext"}));
    }

    void textFilesListsTxtOnly() { QCOMPARE(listed(1), (QStringList{"a.txt"})); }

    void opensInTheFolderItIsGiven_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("folder");
        QTest::newRow("open, home") << false << QDir::homePath();
        QTest::newRow("open, a memo folder") << false << dir_.filePath("memos/日本語");
        QTest::newRow("save, home") << true << QDir::homePath();
        QTest::newRow("save, a memo folder") << true << dir_.filePath("memos/日本語");
    }
    void opensInTheFolderItIsGiven() {
        QFETCH(bool, save);
        QFETCH(QString, folder);
        FileDialog dialog(nullptr, save ? FileDialog::Mode::Save : FileDialog::Mode::Open);
        QString shownFolder;
        QTimer::singleShot(0, [&shownFolder] {
            QFileDialog* shown = shownDialog();
            QVERIFY(shown);
            shownFolder = shown->directory().absolutePath();
            shown->reject();
        });
        QCOMPARE(dialog.ask(memofile::dialogFilters(), 1, folder), std::nullopt);
        QCOMPARE(shownFolder, folder);
    }

    void cancelGivesNoFileAndKeepsTheLastOne() {
        FileDialog dialog(nullptr, FileDialog::Mode::Save);
        QTimer::singleShot(0, [] {
            QFileDialog* shown = shownDialog();
            QVERIFY(shown);
            shown->reject();
        });
        QCOMPARE(dialog.ask(memofile::dialogFilters(), 1, dir_.path()), std::nullopt);

        const QString file = dir_.filePath(QStringLiteral("kept.txt"));
        QTimer::singleShot(0, [file] {
            shownDialog()->selectFile(file);
            static_cast<QDialog*>(shownDialog())->accept();
        });
        QCOMPARE(dialog.ask(memofile::dialogFilters(), 1, dir_.path()),
                 std::optional<QString>(file));
        // The next showing in that folder starts at the last file; a cancel
        // then gives nothing.
        QString preselected;
        QTimer::singleShot(0, [&preselected] {
            preselected = shownDialog()->selectedFiles().value(0);
            shownDialog()->reject();
        });
        QCOMPARE(dialog.ask(memofile::dialogFilters(), 1, dir_.path()), std::nullopt);
        QCOMPARE(preselected, file);
        // In another folder the last file is not chosen: the dialog stays there.
        const QString other = dir_.filePath("memos/日本語");
        QString shownFolder;
        QStringList selected;
        QTimer::singleShot(0, [&] {
            shownFolder = shownDialog()->directory().absolutePath();
            selected = shownDialog()->selectedFiles();
            shownDialog()->reject();
        });
        QCOMPARE(dialog.ask(memofile::dialogFilters(), 1, other), std::nullopt);
        QCOMPARE(shownFolder, other);
        QVERIFY2(!selected.contains(file), qPrintable(selected.join(u',')));
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
