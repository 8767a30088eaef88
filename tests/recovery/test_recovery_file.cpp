// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <variant>

#include "core/runtime_error.h"
#include "recovery/recovery_file.h"
#include "support/file_bytes.h"
#include "support/hostile_files.h"

using recovery::UnsavedWork;
using testfiles::contentOf;
using testfiles::put;

namespace {

UnsavedWork someWork(const QString& first) {
    UnsavedWork work{QStringLiteral("/cfg/Kestomi.ini"), QStringLiteral("/memo.txt"),
                     std::vector<recovery::KeptText>(50)};
    work.texts[0] = first;
    work.texts[49] = QStringLiteral("last\r\nslot 😀");
    return work;
}

}  // namespace

// The recovery file on the disk: written as a save writes, read only when it
// is the user's own regular file within the memo file's bound.
// What stands at the recovery file's name when it holds no work to read: nothing,
// a file of ours that is no recovery file, or a hostile file.
enum class NoWork { Missing, Garbage, LineEndsAlone, FewerSlots };
using Found = std::variant<NoWork, hostile::File>;

class TestRecoveryFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void namedForTheSettingsFile() {
        QCOMPARE(recovery::recoveryFilePath(QStringLiteral("/home/u/.config/norbea/Kestomi.ini")),
                 QStringLiteral("/home/u/.config/norbea/Kestomi.ini.recovery"));
    }

    // Every set of kept work of one settings file, by number, and nothing
    // else of the folder: not another settings file's, not a name that only
    // looks like one.
    void theSetsOfASettingsFileAreFound() {
        QTemporaryDir dir;
        const QString settings = dir.filePath("Kestomi.ini");
        for (const char* name :
             {"Kestomi.ini.recovery", "Kestomi.ini.recovery-2", "Kestomi.ini.recovery-12",
              "Kestomi.ini.recovery-0", "Kestomi.ini.recovery-1", "Kestomi.ini.recovery-02",
              "Kestomi.ini.recovery-x", "Kestomi.ini.recovery.bak", "Other.ini.recovery",
              ".Kestomi.ini.recovery.norbea-0000000", "kestomi.ini.recovery-3",
              "Kestomi.INI.recovery-4"})
            put(dir.filePath(name), "");
        QVERIFY(QDir(dir.path()).mkdir("Kestomi.ini.recovery-5"));  // a folder is no set
        QStringList found;
        for (const auto& entry : recovery::recoveryFilesOf(settings))
            found
                << QStringLiteral("%1 %2").arg(entry.number).arg(QFileInfo(entry.path).fileName());
        QCOMPARE(found, (QStringList{"1 Kestomi.ini.recovery", "2 Kestomi.ini.recovery-2",
                                     "12 Kestomi.ini.recovery-12"}));
        QCOMPARE(recovery::recoveryFilePath(settings, 12), dir.filePath("Kestomi.ini.recovery-12"));
    }

    // A memo as large as the strip reads, all of it characters of three
    // bytes in UTF-8, can be kept; the owner is read from the first lines
    // alone.
    void theBoundHoldsTheLargestMemo() {
        QVERIFY(recovery::mostRecoveryFileBytes() >= 3 * qint64(256) * 1024 * 1024);
        const QString path = dir_.filePath("owner.recovery");
        recovery::writeRecoveryFile(path, someWork(QStringLiteral("x")));
        const auto owner = recovery::readRecoveryFileOwner(path);
        QVERIFY(owner);
        QCOMPARE(owner->owner.memoFile, QStringLiteral("/memo.txt"));
        QCOMPARE(owner->owner.settingsFile, QStringLiteral("/cfg/Kestomi.ini"));
        QCOMPARE(owner->writtenNs, *recovery::lastWrittenNs(path));
    }

    void writtenThenReadBack() {
        const QString path = dir_.filePath("roundtrip.recovery");
        const UnsavedWork work = someWork(QString(QChar(0xD800)) + QStringLiteral("lone"));
        recovery::writeRecoveryFile(path, work);
        QCOMPARE(recovery::readRecoveryFile(path, 50), work);
        // UTF-8 with CR LF line ends, escaped: readable by anyone who looks.
        const QByteArray bytes = contentOf(path);
        QVERIFY(bytes.startsWith("norbea unsaved work 2\r\nsettings /cfg/Kestomi.ini\r\n"));
        QVERIFY(bytes.contains("\r\n*\\uD800lone\r\n=\r\n"));
        QVERIFY(bytes.contains("\r\n*last\\r\\nslot \xF0\x9F\x98\x80\r\n"));
        QVERIFY(bytes.endsWith("\r\nend\r\n"));
        // Nothing else is left in the folder by the write.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("roundtrip").size(),
                 1);
        recovery::removeRecoveryFile(path);
        QVERIFY(!QFile::exists(path));
    }

    // A snippet that begins with U+FEFF comes back with it; a file that
    // begins with a byte-order mark is not one the strip writes.
    void aLeadingFeffIsText() {
        const QString path = dir_.filePath("feff.recovery");
        const UnsavedWork work = someWork(QStringLiteral("\uFEFFsecret"));
        recovery::writeRecoveryFile(path, work);
        QCOMPARE(recovery::readRecoveryFile(path, 50), work);
        put(path, "\xEF\xBB\xBF" + contentOf(path));
        QVERIFY(!recovery::readRecoveryFile(path, 50));
        QVERIFY(!recovery::readRecoveryFileOwner(path));
    }

    // As for an installed strip's first run: the settings folder is made
    // at the first close, and the work may have to be kept before.
    void theFolderIsMadeWhenMissing() {
        const QString path = dir_.filePath("config/norbea/Kestomi.ini.recovery");
        recovery::writeRecoveryFile(path, someWork(QStringLiteral("first run")));
        QCOMPARE(recovery::readRecoveryFile(path, 50)->texts[0], QStringLiteral("first run"));
    }

    // Private wherever it is kept: made for the owner alone whatever the
    // umask, and made so again when someone opened it up.
    void onlyTheOwnerMayReadIt() {
        const QString path = dir_.filePath("mode.recovery");
        const mode_t umaskBefore = ::umask(0);
        recovery::writeRecoveryFile(path, someWork(QStringLiteral("one")));
        ::umask(umaskBefore);
        const auto modeOf = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777
                                                                         : mode_t(07777);
        };
        QCOMPARE(modeOf(), mode_t(0600));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        recovery::writeRecoveryFile(path, someWork(QStringLiteral("two")));
        QCOMPARE(modeOf(), mode_t(0600));
        QCOMPARE(recovery::readRecoveryFile(path, 50)->texts[0], QStringLiteral("two"));
    }

    void whatIsNotTheUsersOwnFileIsNotRead_data() {
        QTest::addColumn<Found>("found");
        QTest::newRow("missing") << Found(NoWork::Missing);
        QTest::newRow("FIFO nobody writes") << Found(hostile::Kind::Fifo);
        QTest::newRow("link to /dev/zero") << Found(hostile::Kind::LinkToZero);
        QTest::newRow("link to a good file") << Found(hostile::linkTo("good"));
        QTest::newRow("sparse, over the bound") << Found(hostile::sparse(qint64(1) << 30));
        QTest::newRow("garbage") << Found(NoWork::Garbage);
        QTest::newRow("line ends alone") << Found(NoWork::LineEndsAlone);
        QTest::newRow("for 50 slots, asked for 10") << Found(NoWork::FewerSlots);
        QTest::newRow("a folder") << Found(hostile::Kind::Folder);
    }
    void whatIsNotTheUsersOwnFileIsNotRead() {
        QFETCH(Found, found);
        QTemporaryDir dir;
        const QString path = dir.filePath("Kestomi.ini.recovery");
        const QString good = dir.filePath("good");
        recovery::writeRecoveryFile(good, someWork(QStringLiteral("good")));
        int slotCount = 50;
        const hostile::File* const planted = std::get_if<hostile::File>(&found);
        if (planted)
            QVERIFY(hostile::plant(*planted, path));
        else if (found == Found(NoWork::Garbage))
            put(path, QByteArray("\xff\xfe\x00garbage\r\n", 12).repeated(1000));
        else if (found == Found(NoWork::LineEndsAlone))
            put(path, QByteArray(4 * 1024 * 1024, '\r'));
        else if (found == Found(NoWork::FewerSlots)) {
            QVERIFY(QFile::copy(good, path));
            slotCount = 10;
        }
        std::optional<UnsavedWork> read = someWork(QStringLiteral("not read"));
        QVERIFY(hostile::endsInTime([&] { read = recovery::readRecoveryFile(path, slotCount); },
                                    planted ? hostile::fifoOf(*planted, path) : QString()));
        QVERIFY(!read);
        // Only a regular file of the user's own is ever removed; a link, a
        // FIFO or a folder at the name stays.
        recovery::removeRecoveryFile(path);
        const bool kept = planted && planted->kind != hostile::Kind::Sparse;
        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), kept);
    }

    // A file put at the name by someone else is neither read nor removed,
    // and in a folder everyone may write, no link of theirs is written through.
    void anotherUsersFileIsLeftAlone() {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 01777);
        const QString planted = dir.filePath("Kestomi.ini.recovery");
        recovery::writeRecoveryFile(planted, someWork(QStringLiteral("planted")));
        QCOMPARE(::chown(QFile::encodeName(planted).constData(), 4242, 4242), 0);
        QVERIFY(!recovery::readRecoveryFile(planted, 50));
        recovery::removeRecoveryFile(planted);
        QVERIFY(QFile::exists(planted));

        const QString target = dir.filePath("target");
        put(target, "theirs");
        const QString link = dir.filePath("link.recovery");
        QVERIFY(QFile::link(target, link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 4242, 4242), 0);
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 recovery::writeRecoveryFile(link, someWork(QStringLiteral("x"))));
        QCOMPARE(contentOf(target), QByteArray("theirs"));
        QVERIFY(QFileInfo(link).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "test_recovery_file.moc"
