// SPDX-License-Identifier: MIT
#include <QtTest>
#include <cfloat>
#include <optional>

#include "settings/settings_reader.h"
#include "support/hostile_files.h"
#include "support/settings_file_lines.h"
#include "support/settings_file_test.h"

using settings::SettingsKey;
using settings::SettingsPair;
using Pairs = std::vector<SettingsPair>;

namespace {

// The three makers here set the key and the one value that goes with it. The other members keep
// the defaults of SettingsPair, and described() leaves them out of its text.
SettingsPair memoPath(const QString& path) {
    SettingsPair pair;
    pair.key = SettingsKey::MemoPath;
    pair.memoPath = path;
    return pair;
}

SettingsPair onTopSwitch(int value) {
    SettingsPair pair;
    pair.key = SettingsKey::OnTopSwitch;
    pair.onTopSwitch = Int16::from(value);
    return pair;
}

// A place or a size; nothing for a height or width without a number.
SettingsPair twips(SettingsKey key, std::optional<double> value) {
    SettingsPair pair;
    pair.key = key;
    // An empty optional and 0 are different expectations: a size without a number must come back
    // empty, while a place without one comes back as 0.
    pair.twips = value;
    return pair;
}

// One line a pair, every digit of a number shown, so that a failed
// comparison says which pair differs and how.
QStringList described(const Pairs& pairs) {
    // Indexed by the integer value of SettingsKey, so the order here must follow the enum; a key
    // added there needs its name here, or the lookup runs past the end.
    static const char* const names[] = {"file", "front", "top", "left", "height", "width"};
    QStringList lines;
    for (const SettingsPair& pair : pairs) {
        QString text = QString::fromLatin1(names[int(pair.key)]) + u' ';
        // The key decides which member is printed. Seventeen significant digits tell any two
        // doubles apart: 0.1 prints as 0.10000000000000001, while the single float nearest to it
        // prints as 0.10000000149011612.
        if (pair.key == SettingsKey::MemoPath)
            text += pair.memoPath;
        else if (pair.key == SettingsKey::OnTopSwitch)
            text += QString::number(int(pair.onTopSwitch));
        else
            text += pair.twips ? QString::number(*pair.twips, 'g', 17) : QStringLiteral("none");
        lines << text;
    }
    return lines;
}

}  // namespace

// The settings file read into its pairs, with no window: every pair of the
// six keys in the file's order, up to the first pair that cannot be read.
class TestSettingsReader : public SettingsFileTest {
    Q_OBJECT

private slots:
    void init() { makeFolder(); }

    void pairsInFileOrder_data() {
        QTest::addColumn<QByteArray>("file");  // null for no settings file
        QTest::addColumn<Pairs>("pairs");

        // A default QByteArray is null and one made from "" is only empty. pairsInFileOrder()
        // tests isNull(), so this row leaves the file out and the next one writes a file of no
        // bytes.
        QTest::newRow("no file") << QByteArray() << Pairs{};
        QTest::newRow("an empty file") << QByteArray("") << Pairs{};
        QTest::newRow("the whole example")
            << kExampleFile
            << Pairs{memoPath("C:\\memo\\a.txt"),     onTopSwitch(1),
                     twips(SettingsKey::Top, 1200),   twips(SettingsKey::Left, 960),
                     twips(SettingsKey::Height, 720), twips(SettingsKey::Width, 13725)};
        // ファイル,C:\メモ\表.txt — 表 ends in the byte of a backslash.
        QTest::newRow("Japanese keys and path decoded")
            << line(key::File, "C:\\" + QByteArray::fromHex("83 81 83 82") + "\\" +
                                   QByteArray::fromHex("95 5C") + ".txt")
            << Pairs{memoPath(QStringLiteral("C:\\メモ\\表.txt"))};
        QTest::newRow("a quoted comma path is read whole")
            << line(key::File, "\"C:\\a,b.txt\"") + line(key::Front, "-1 ") +
                   line(key::Top, " 1200 ")
            << Pairs{memoPath("C:\\a,b.txt"), onTopSwitch(-1), twips(SettingsKey::Top, 1200)};
        // The rest of the line becomes a key and every later pair is one field
        // out of step, so no other key is found; the last key has no value.
        QTest::newRow("an unquoted comma path puts the pairs out of step")
            << line(key::File, "C:\\a,b.txt") + line(key::Front, "-1 ") + line(key::Top, " 1200 ") +
                   line(key::Left, " 960 ") + line(key::Height, " 1500 ") +
                   line(key::Width, " 9000 ")
            << Pairs{memoPath("C:\\a")};
        // A key must match whole: an added letter, the key doubled or a second word makes it
        // another key. Spaces around a key and quotes about it do not count, so the left and the
        // width are still found.
        QTest::newRow("other pairs are passed over")
            << line("color", "red") + line(key::Top, " 300 ") + line(key::Front + "x", "-1 ") +
                   line(key::Front + key::Front, "-1 ") + line(key::File + " x", "b") +
                   line("  " + key::Left + "  ", " 600 ") + line("", "") +
                   line("\"" + key::Width + "\"", " 8000 ")
            << Pairs{twips(SettingsKey::Top, 300), twips(SettingsKey::Left, 600),
                     twips(SettingsKey::Width, 8000)};
        // Repeated keys are neither merged nor dropped; both widths come back, with the switch
        // still between them.
        QTest::newRow("every pair of a key, in order")
            << line(key::Width, " 9000 ") + line(key::Front, "-1 ") + line(key::Width, " 8000 ")
            << Pairs{twips(SettingsKey::Width, 9000), onTopSwitch(-1),
                     twips(SettingsKey::Width, 8000)};

        // The values as their keys read them.
        QTest::newRow("a single float: 0.1")
            << line(key::Top, " 0.1 ") << Pairs{twips(SettingsKey::Top, double(0.1f))};
        // 16777217 is 2^24 + 1, which a single float cannot hold. It lies halfway between 16777216
        // and 16777218 and goes to the even neighbour, 16777216.
        QTest::newRow("a single float: 16777217")
            << line(key::Top, " 16777217 ") << Pairs{twips(SettingsKey::Top, 16777216)};
        // The text is slightly below FLT_MAX, but FLT_MAX is the nearest single float, so it is
        // still in range.
        QTest::newRow("a single float: the largest")
            << line(key::Top, " 3.4028234E38 ") << Pairs{twips(SettingsKey::Top, double(FLT_MAX))};
        // Hex 4B0 is 4 * 256 + 11 * 16 = 1200.
        QTest::newRow("a single float: hex")
            << line(key::Top, "&H4B0") << Pairs{twips(SettingsKey::Top, 1200)};
        QTest::newRow("single floats for every place and size")
            << line(key::Left, " 0.1 ") + line(key::Height, " 16777217 ") +
                   line(key::Width, " 3.4028234E38 ")
            << Pairs{twips(SettingsKey::Left, double(0.1f)), twips(SettingsKey::Height, 16777216),
                     twips(SettingsKey::Width, double(FLT_MAX))};
        QTest::newRow("a place without a number is 0")
            << line(key::Top, "abc") + line(key::Left, "")
            << Pairs{twips(SettingsKey::Top, 0), twips(SettingsKey::Left, 0)};
        // "&H" with no digits after it counts as no number, just as "abc" and the empty value do.
        // The 0 at the end is a number and must not turn into none.
        QTest::newRow("a size without a number is none")
            << line(key::Height, "abc") + line(key::Width, "") + line(key::Width, "&H") +
                   line(key::Height, " 0 ")
            << Pairs{twips(SettingsKey::Height, std::nullopt),
                     twips(SettingsKey::Width, std::nullopt),
                     twips(SettingsKey::Width, std::nullopt), twips(SettingsKey::Height, 0)};
        // 0.5 goes to 0 and 1.5 to 2. -32768.5 lies between -32769 and -32768 and goes to the even
        // -32768, which still fits in 16 bits. Text without a number gives 0.
        QTest::newRow("the switch: nearest, a half to the even one")
            << line(key::Front, " 0.5 ") + line(key::Front, " 1.5 ") + line(key::Front, "abc") +
                   line(key::Front, "-32768.5") + line(key::Front, "&H1")
            << Pairs{onTopSwitch(0), onTopSwitch(2), onTopSwitch(0), onTopSwitch(-32768),
                     onTopSwitch(1)};
        // Spaces at the ends of the value are gone from the expected path, while the one inside it
        // stays.
        QTest::newRow("a memo path as it stands, empty too")
            << line(key::File, "") + line(key::File, " /m/a b.txt ")
            << Pairs{memoPath(QString()), memoPath("/m/a b.txt")};

        // Where the reading stops: nothing of that pair or after it.
        QTest::newRow("stops at a key without a value")
            << line(key::Front, "-1 ") + key::Top + "\r\n"
            << Pairs{onTopSwitch(-1)};
        QTest::newRow("stops at a switch out of the 16-bit range")
            << line(key::Front, "-1 ") + line(key::Front, " 40000 ") + line(key::Top, " 5 ")
            << Pairs{onTopSwitch(-1)};
        // The half goes to the even neighbour, here 32768, one more than 16 bits hold. At the
        // lower end the same rule keeps -32768.5 in range.
        QTest::newRow("stops at 32767.5, rounding out of range")
            << line(key::File, "/m") + line(key::Front, " 32767.5") << Pairs{memoPath("/m")};
        // A number too large is not treated like a missing one: it ends the reading instead of
        // giving 0, so the left after it is lost too.
        QTest::newRow("stops at a top beyond a single float")
            << line(key::File, "/m") + line(key::Top, " 1E39 ") + line(key::Left, " 5 ")
            << Pairs{memoPath("/m")};
        // 1E400 is beyond even a double, unlike the 1E39 above, which only a single float cannot
        // hold.
        QTest::newRow("stops at an infinite left")
            << line(key::Top, " 5 ") + line(key::Left, " 1E400 ") + line(key::File, "/m")
            << Pairs{twips(SettingsKey::Top, 5)};
        // The limit holds for negative numbers as well. As the first pair fails, the switch behind
        // it is not reached and the result is empty.
        QTest::newRow("stops at a height beyond a single float")
            << line(key::Height, "-1E39") + line(key::Front, "-1 ") << Pairs{};
        QTest::newRow("stops at a width beyond a single float, after a good one")
            << line(key::Width, " 9000 ") + line(key::Width, " 3.5E38 ")
            << Pairs{twips(SettingsKey::Width, 9000)};
        QTest::newRow("a key of another name without a value ends it too")
            << line(key::Top, " 5 ") + "color" << Pairs{twips(SettingsKey::Top, 5)};
    }
    void pairsInFileOrder() {
        QFETCH(QByteArray, file);
        QFETCH(Pairs, pairs);
        if (!file.isNull())
            writeSettings(file);
        const Pairs read = settings::readSettings(settingsPath());
        // The texts are compared first because a failure then prints the pair that differs; the
        // comparison after it covers the pairs themselves.
        QCOMPARE(described(read), described(pairs));
        QVERIFY(read == pairs);
    }

    // A file of the settings file's name that is no settings file of ours
    // gives no pairs; the bound is a megabyte.
    void aFileThatCannotBeReadGivesNothing_data() {
        QTest::addColumn<std::optional<hostile::File>>("planted");
        QTest::addColumn<qsizetype>(
            "size");  // of the settings file written, when nothing is planted
        QTest::addColumn<bool>("read");
        QTest::newRow("a folder of that name")
            << std::optional<hostile::File>(hostile::Kind::Folder) << qsizetype(0) << false;
        // 1 << 20 is 1048576 bytes. The bound is inclusive: this size is still read, and one byte
        // more gives nothing.
        QTest::newRow("exactly 1 MB")
            << std::optional<hostile::File>() << qsizetype(1 << 20) << true;
        QTest::newRow("one byte over 1 MB")
            << std::optional<hostile::File>() << qsizetype((1 << 20) + 1) << false;
    }
    void aFileThatCannotBeReadGivesNothing() {
        QFETCH(std::optional<hostile::File>, planted);
        QFETCH(qsizetype, size);
        QFETCH(bool, read);
        if (planted) {
            // Planting is checked because a missing file gives no pairs either, and the test would
            // then pass without the folder.
            QVERIFY(hostile::plant(*planted, settingsPath()));
        } else {
            const QByteArray pair = line(key::Front, "-1 ");
            // The file begins with a good pair and is filled with spaces to the exact size. Above
            // the bound even that first pair must be missing, so the file is refused as a whole
            // and not cut off at a megabyte.
            writeSettings(pair + QByteArray(size - pair.size(), ' '));
        }
        const Pairs pairs = settings::readSettings(settingsPath());
        QCOMPARE(described(pairs), read ? described({onTopSwitch(-1)}) : QStringList{});
    }

    // The text as the file gives it, without the file.
    void theTextIsReadAsTheFileIs() {
        // The last key has no value and ends the reading, so three pairs are expected from four
        // keys. The quoted comma stays in the path, and a width of "abc" is none.
        const QString text =
            QStringLiteral("ファイル,\"/m/a,b.txt\"\r\n前,-1 \r\n幅,abc\r\n上位置");
        QCOMPARE(described(settings::readSettingsText(text)),
                 (QStringList{"file /m/a,b.txt", "front -1", "width none"}));
    }
};

QTEST_GUILESS_MAIN(TestSettingsReader)

#include "test_settings_reader.moc"
