// SPDX-License-Identifier: MIT
#include <QtTest>
#include <cmath>
#include <limits>

#include "core/runtime_error.h"
#include "settings/settings_writer.h"
#include "support/settings_file_lines.h"
#include "support/settings_file_test.h"

// The six lines written from plain values, with no window.
class TestSettingsWriter : public SettingsFileTest {
    Q_OBJECT

private slots:
    void init() { makeFolder(); }

    void theExampleFile() {
        // The values are given by position: path, switch, top, left, height, width. The last four
        // are plain numbers, so two of them swapped would still compile.
        settings::writeSettings(
            settingsPath(), {QStringLiteral("C:\\memo\\a.txt"), Int16(1), 1200, 960, 720, 13725});
        QCOMPARE(settingsBytes(), kExampleFile);
        // The folder holds nothing but the settings file, so the writing leaves no helper file
        // behind.
        QCOMPARE(folderEntries(), QStringList{"Kestomi.ini"});
    }

    void linesOfTheNumbers_data() {
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("frontSW");
        QTest::addColumn<QByteArray>("topText");
        QTest::addColumn<QByteArray>("frontText");
        // The place before the digits holds a minus or a space, and a space follows the digits:
        // -15 becomes "-15 " and 1200 becomes " 1200 ".
        QTest::newRow("normal, negative") << -15.0 << -1 << QByteArray("-15 ") << QByteArray("-1 ");
        QTest::newRow("zero") << 0.0 << 1 << QByteArray(" 0 ") << QByteArray(" 1 ");
        QTest::newRow("fraction rounds down")
            << 1200.4 << 1 << QByteArray(" 1200 ") << QByteArray(" 1 ");
        QTest::newRow("fraction rounds up")
            << 1199.6 << 1 << QByteArray(" 1200 ") << QByteArray(" 1 ");
        // Together with the next row this tells half-to-even from the other roundings: 8.5 goes
        // down to 8 and 7.5 up to 8.
        QTest::newRow("half to even, down") << 8.5 << 1 << QByteArray(" 8 ") << QByteArray(" 1 ");
        QTest::newRow("half to even, up") << 7.5 << 1 << QByteArray(" 8 ") << QByteArray(" 1 ");
        // -0.4 rounds to a zero that must carry no minus sign; the text is " 0 ", not "-0 ".
        QTest::newRow("small negative is zero")
            << -0.4 << 1 << QByteArray(" 0 ") << QByteArray(" 1 ");
        // Every digit is written, with no exponent. A single float could not hold this number; the
        // nearest one is 123456792.
        QTest::newRow("large") << 123456789.0 << 1 << QByteArray(" 123456789 ")
                               << QByteArray(" 1 ");
        QTest::newRow("other switch values")
            << 15.0 << -32768 << QByteArray(" 15 ") << QByteArray("-32768 ");
    }
    void linesOfTheNumbers() {
        QFETCH(double, top);
        QFETCH(int, frontSW);
        QFETCH(QByteArray, topText);
        QFETCH(QByteArray, frontText);
        settings::writeSettings(settingsPath(),
                                {QString(), Int16::from(frontSW), top, 0, 720, 13725});
        // The whole file is compared, so a change in the four fixed lines fails a row too. An
        // empty path still gets its line, with nothing after the comma.
        QCOMPARE(settingsBytes(), line(key::File, "") + line(key::Front, frontText) +
                                      line(key::Top, topText) + line(key::Left, " 0 ") +
                                      line(key::Height, " 720 ") + line(key::Width, " 13725 "));
    }

    // Each value stands on its own line, in the order of the keys.
    void eachValueOnItsLine() {
        // All values differ, so two lines exchanged would show. The path holds a comma and must be
        // quoted, or the reader would take what follows the comma for the next key.
        settings::writeSettings(settingsPath(),
                                {QStringLiteral("/m/a, b.txt"), Int16(-1), 15, 30, 4500, 9000});
        QCOMPARE(settingsBytes(), line(key::File, "\"/m/a, b.txt\"") + line(key::Front, "-1 ") +
                                      line(key::Top, " 15 ") + line(key::Left, " 30 ") +
                                      line(key::Height, " 4500 ") + line(key::Width, " 9000 "));
    }

    // A value no line can hold fails the writing: the file of an earlier run
    // stays as it was, and nothing is left beside it.
    void aValueThatIsNotFiniteLeavesTheOldFile_data() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::newRow("an infinite top") << inf << 9000.0;
        QTest::newRow("a negative infinite top") << -inf << 9000.0;
        // The width is written last, so five good lines come before the failure. A writer that put
        // its lines straight into the file would have spoiled the old one by then.
        QTest::newRow("no number for the width, the last line")
            << 15.0 << std::numeric_limits<double>::quiet_NaN();
    }
    void aValueThatIsNotFiniteLeavesTheOldFile() {
        QFETCH(double, top);
        QFETCH(double, width);
        {
            // The inner block ends the life of the QFile, which closes it and flushes the example
            // to disk before writeSettings() works on the same path.
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(kExampleFile), kExampleFile.size());
        }
        const settings::SettingsToWrite values{QString(), Int16(1), top, 0, 720, width};
        QVERIFY_THROWS_EXCEPTION(RuntimeError, settings::writeSettings(settingsPath(), values));
        QCOMPARE(settingsBytes(), kExampleFile);
        QCOMPARE(folderEntries(), QStringList{"Kestomi.ini"});
    }

    // The user's configuration folder may not exist before the first
    // shut-down.
    void aMissingFolderIsCreated() {
        // Two folders are missing here, one inside the other, and both must be made.
        const QString path = dir_->filePath(QStringLiteral("config/norbea/Kestomi.ini"));
        settings::writeSettings(path, {QString(), Int16(1), 0, 0, 720, 13725});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first two lines are enough to show that the file was written in the new folder; the
        // full text is compared in the other tests.
        QVERIFY(file.readAll().startsWith(line(key::File, "") + line(key::Front, " 1 ")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsWriter)

#include "test_settings_writer.moc"
