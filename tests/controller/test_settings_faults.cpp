// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <optional>

#include "controller/strip_controller.h"
#include "settings/settings_location.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "support/fake_toolkit.h"
#include "support/file_permission_override.h"
#include "support/hostile_files.h"
#include "support/settings_file_test.h"
#include "textfile/codec.h"

// A settings file that cannot be read, that ends anywhere, or that is
// garbage: the strip starts every time at a place on the screen (Top and
// Left not negative, the height within its bounds), on top or not with the
// picture that says which, and with exactly one always-on-top request.
class TestSettingsFaults : public SettingsFileTest {
    Q_OBJECT

    struct Run {
        FakeToolkit tk;
        StripController form{tk};
        explicit Run(const QString& folder) { tk.appFolder = folder; }
    };

    static void verifyDefinedStart(Run& r) {
        r.tk.start(r.form);
        verifyStartedDefined(r);
    }
    static void verifyStartedDefined(Run& r) {
        QVERIFY2(r.tk.top >= 0, qPrintable(QString::number(r.tk.top)));
        QVERIFY2(r.tk.left >= 0, qPrintable(QString::number(r.tk.left)));
        QVERIFY2(r.tk.height >= 720 && r.tk.height <= 5000,
                 qPrintable(QString::number(r.tk.height)));
        const int front = r.form.state().FrontSW;
        QVERIFY2(front == 1 || front == -1, qPrintable(QString::number(front)));
        QCOMPARE(r.tk.onTopPicture, front == 1);
        QCOMPARE(r.tk.stackingRequests.size(), std::size_t(1));
        QCOMPARE(r.tk.stackingRequests[0].onTop, front == 1);
    }

    // The file as the strip writes it at shut-down: below the top, right of
    // the left edge, taller than the least height, not on top, and a memo
    // path with Japanese and a comma, so written in quotes.
    static QByteArray fullFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Kestomi.ini"));
        settings::writeSettings(
            path, {QStringLiteral("/home/me/メモ, 2026.txt"), Int16(-1), 1200, 960, 1500, 13725});
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { makeFolder(); }

    // A settings file that cannot be read, or is no settings file at all: the
    // strip starts at once, as without a file.
    void unreadableFile_data() {
        // A hostile file, or nothing: the whole settings file, padded.
        QTest::addColumn<std::optional<hostile::File>>("planted");
        using Planted = std::optional<hostile::File>;
        QTest::newRow("no read permission") << Planted(hostile::Kind::Unreadable);
        QTest::newRow("a folder of that name") << Planted(hostile::Kind::Folder);
        QTest::newRow("a FIFO nobody writes") << Planted(hostile::Kind::Fifo);
        QTest::newRow("a link to /dev/zero") << Planted(hostile::Kind::LinkToZero);
        QTest::newRow("a link to /dev/urandom") << Planted(hostile::Kind::LinkToRandom);
        QTest::newRow("a sparse file of 1 GB") << Planted(hostile::sparse(qint64(1) << 30));
        QTest::newRow("the whole file, padded to one byte over 1 MB") << Planted();
    }
    void unreadableFile() {
        QFETCH(std::optional<hostile::File>, planted);
        QString fifo;
        if (planted) {
            QVERIFY(hostile::plant(*planted, settingsPath(), fullFile()));
            fifo = hostile::fifoOf(*planted, settingsPath());
        } else {
            const QByteArray full = fullFile();
            writeSettings(full + QByteArray((1 << 20) + 1 - full.size(), ' '));
        }
        Run r(dir_->path());
        bool asUser = true;
        const bool ended = hostile::endsInTime(
            [&] {
                FilePermissionOverrideOff overridesOff;
                asUser = overridesOff.usable();
                if (asUser)
                    r.tk.start(r.form);
            },
            fifo);
        QVERIFY2(ended, "the start waited for the settings file");
        if (!asUser)
            QSKIP("cannot drop root's file permission override here");
        verifyStartedDefined(r);
        QCOMPARE(r.form.state().FrontSW, Int16(1));  // nothing read: on top, as without a file
        QCOMPARE(r.form.state().BackFile, QString());
    }

    // The program's folder is a sticky one that everyone may write, and
    // another user has put a link to a file of root's in the settings file's
    // place: the shut-down does not write through it.
    void anotherUsersLinkInASharedProgramFolder() {
        if (::geteuid() != 0)
            QSKIP("only root makes links that belong to other users");
        const QString shared = dir_->filePath(QStringLiteral("shared"));
        const QString mine = dir_->filePath(QStringLiteral("mine"));
        QVERIFY(QDir().mkdir(shared) && QDir().mkdir(mine));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QString victim = mine + QStringLiteral("/shadow");
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("root's\n") == 7);
        }
        const QString link = shared + QStringLiteral("/Kestomi.ini");
        QVERIFY(QFile::link(victim, link));
        QVERIFY(::lchown(QFile::encodeName(link).constData(), 12345, 12345) == 0);
        Run r(shared);
        r.tk.start(r.form);
        r.tk.close();
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("root's\n"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList{"Kestomi.ini"});
    }

    // Another user's settings file in a folder everyone may write names a
    // memo file of theirs: it is not obeyed, nor written over; the strip
    // keeps its settings in the user's configuration folder instead.
    void anotherUsersSettingsFileIsNotObeyed() {
        if (::geteuid() != 0)
            QSKIP("only root makes files that belong to other users");
        const QString shared = dir_->filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QString evil = shared + QStringLiteral("/evil.txt");
        const QString planted = shared + QStringLiteral("/Kestomi.ini");
        const QByteArray theirs =
            cp932Codec().encode(QStringLiteral("ファイル,%1\r\n前,-1 \r\n").arg(evil));
        {
            QFile f(planted);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(theirs) == theirs.size());
        }
        QVERIFY(::chown(QFile::encodeName(planted).constData(), 12345, 12345) == 0);
        const QString own = settings::userConfigFolder() + QStringLiteral("/Kestomi.ini");
        QFile::remove(own);
        QCOMPARE(settings::settingsLocation(shared).path, own);
        QVERIFY(settings::settingsLocation(shared).passedOver.startsWith(planted));
        Run r(shared);
        r.tk.start(r.form);
        QCOMPARE(r.form.state().BackFile, QString());
        QCOMPARE(r.form.state().FrontSW, Int16(1));
        r.tk.close();
        QFile f(planted);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), theirs);
        QVERIFY(QFile::exists(own));  // the user's own, written at the close
        QFile::remove(own);
        // Read directly, another user's file gives nothing either.
        QVERIFY(settings::readSettings(planted).empty());
    }

    void truncatedAtEveryByte_data() {
        QTest::addColumn<int>("length");
        const QByteArray full = fullFile();
        QVERIFY(full.size() > 80);
        for (int n = 0; n <= full.size(); ++n)
            QTest::addRow("%d of %d bytes", n, int(full.size())) << n;
    }
    void truncatedAtEveryByte() {
        QFETCH(int, length);
        const QByteArray full = fullFile();
        writeSettings(full.left(length));
        Run r(dir_->path());
        verifyDefinedStart(r);
        if (length == full.size()) {
            // The whole file gives back what was written.
            QCOMPARE(r.form.state().FrontSW, Int16(-1));
            QCOMPARE(r.tk.top, 1200.0);
            QCOMPARE(r.tk.left, 960.0);
            QCOMPARE(r.form.state().BackFile, QStringLiteral("/home/me/メモ, 2026.txt"));
        }
    }

    // Nearly a megabyte, the most a settings file may hold: random bytes,
    // and random pairs of the file's own keys with numbers of any size and
    // sign.
    void garbage_data() {
        QTest::addColumn<bool>("ofKeys");
        QTest::newRow("random bytes") << false;
        QTest::newRow("the keys with random numbers") << true;
    }
    void garbage() {
        QFETCH(bool, ofKeys);
        constexpr qsizetype kSize = 1024 * 1024 - 256;
        QRandomGenerator random(ofKeys ? 8 : 7);
        QByteArray bytes;
        bytes.reserve(kSize + 64);
        if (!ofKeys) {
            bytes.resize(kSize);
            random.fillRange(reinterpret_cast<quint32*>(bytes.data()), kSize / 4);
        } else {
            const QByteArray keys[] = {
                QByteArray::fromHex("91 4F"), QByteArray::fromHex("8F E3 88 CA 92 75"),
                QByteArray::fromHex("8D B6 88 CA 92 75"), QByteArray::fromHex("8D 82 82 B3"),
                QByteArray::fromHex("95 9D")};
            const char* const ends[] = {"\r\n", ",", "\r", "\n", "\"", ""};
            while (bytes.size() < kSize) {
                bytes += keys[random.bounded(5)] + ',';
                bytes += QByteArray::number(
                    (random.bounded(2e6) - 1e6) * std::pow(10.0, random.bounded(-3, 40)), 'g', 17);
                bytes += ends[random.bounded(6)];
            }
        }
        writeSettings(bytes);
        Run r(dir_->path());
        verifyDefinedStart(r);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFaults)
#include "test_settings_faults.moc"
