#include <QFileSystemModel>
#include <QListView>
#include <QtTest>

#include "memofile/memo_texts.h"
#include "qt/file_dialog.h"

// The strip's file dialogs list what their filter entries promise.
class TestFileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The file names the shown dialog lists in `dir_` for filter entry `index`.
    QStringList listed(int index) {
        FileDialog dialog(nullptr);
        dialog.setFilter(memofile::dialogFilter());
        dialog.setFilterIndex(index);
        QStringList names;
        QTimer::singleShot(0, [&] {
            QFileDialog* shown = FileDialog::current();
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
                if (model->flags(i) & Qt::ItemIsEnabled)
                    names << model->fileName(i);
            }
            shown->reject();
        });
        dialog.show(FileDialog::Mode::Open);
        names.sort();
        return names;
    }

private slots:
    void initTestCase() {
        for (const char* name : {"a.txt", "b.dat", "noext"}) {
            QFile f(dir_.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void filterEntries() {
        const auto entries = FileDialog::parseFilter(memofile::dialogFilter());
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].label, QStringLiteral("すべてのファイル (*.*)"));
        QCOMPARE(entries[1].label, QStringLiteral("テキストファイル (*.txt)"));
        QCOMPARE(entries[1].patterns, QStringList{QStringLiteral("*.txt")});
    }

    void allFilesListsNamesWithoutADot() {
        QCOMPARE(listed(1), (QStringList{"a.txt", "b.dat", "noext"}));
    }

    void textFilesListsTxtOnly() { QCOMPARE(listed(2), (QStringList{"a.txt"})); }

    void cancelKeepsTheLastName() {
        FileDialog dialog(nullptr);
        QTimer::singleShot(0, [] { FileDialog::current()->reject(); });
        QVERIFY(!dialog.show(FileDialog::Mode::Save));
        QCOMPARE(dialog.fileName(), QString());
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
