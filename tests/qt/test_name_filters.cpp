// SPDX-License-Identifier: MIT
#include <QtTest>

#include "memofile/memo_texts.h"
#include "qt/name_filters.h"

// What a desktop's own file dialog is given: labels whose patterns in
// brackets are the entries' own, so that each entry lists what it promises.
class TestNameFilters : public QObject {
    Q_OBJECT

private slots:
    void platformNameFilter_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QString>("expected");
        // "*.*" would hide names without a dot: every name is "*".
        QTest::newRow("every file")
            << "すべてのファイル (*.*)" << QStringList{"*"} << "すべてのファイル (*)";
        QTest::newRow("text files, as they are")
            << "テキストファイル (*.txt)" << QStringList{"*.txt"} << "テキストファイル (*.txt)";
        QTest::newRow("two patterns, as they are")
            << "Images (*.png *.jpg)" << QStringList{"*.png", "*.jpg"} << "Images (*.png *.jpg)";
        QTest::newRow("more patterns than the label")
            << "Docs (*.doc)" << QStringList{"*.doc", "*.docx"} << "Docs (*.doc *.docx)";
        QTest::newRow("no patterns in the label") << "Memo" << QStringList{"*"} << "Memo (*)";
        QTest::newRow("brackets inside the name")
            << "Notes (old) (*.*)" << QStringList{"*"} << "Notes (old) (*)";
        QTest::newRow("brackets not at the end")
            << "(*.txt) files" << QStringList{"*.txt"} << "(*.txt) files (*.txt)";
        QTest::newRow("only patterns") << "(*.*)" << QStringList{"*"} << "(*)";
    }
    void platformNameFilter() {
        QFETCH(QString, label);
        QFETCH(QStringList, patterns);
        QFETCH(QString, expected);
        QCOMPARE(::platformNameFilter({label, patterns}), expected);
    }

    void theStripsEntries() {
        QCOMPARE(platformNameFilters(memofile::dialogFilters()),
                 (QStringList{"すべてのファイル (*)", "テキストファイル (*.txt)"}));
    }
};

QTEST_GUILESS_MAIN(TestNameFilters)
#include "test_name_filters.moc"
