// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <optional>
#include <variant>

#include "support/file_bytes.h"
#include "support/utf16_units.h"

#include "core/runtime_error.h"
#include "support/file_permission_override.h"
#include "support/hostile_files.h"
#include "textfile/text_file.h"

// Writing replaces the target whole or not at all: lines end in CR LF, no
// byte-order mark; a failure at any point leaves the old file's bytes and no
// file of the writer's own in the folder.
// What a save that never ended left, or what else stands at such a name.
enum class Unended { KilledSave, File, OtherUsersFile, LockedFile };
using Left = std::variant<Unended, hostile::File>;

// A path that cannot be written, or a file planted at the name (in the
// memo file's folder; a file of text planted is the memo file itself).
enum class Unwritable {
    EmptyName,
    MissingFolder,
    ReadOnlyFolder,
    LinkIntoReadOnlyFolder,
    EndsInSeparator
};
using Target = std::variant<Unwritable, hostile::File>;

class TestTextFileWriter : public QObject {
    Q_OBJECT

    static QByteArray contentOf(const QString& path) { return testfiles::contentOf(path); }
    static void put(const QString& path, const QByteArray& bytes) { testfiles::put(path, bytes); }
    static QStringList entriesOf(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }
    static void writeTwoLines(const QString& path) {
        TextFileWriter writer(path);
        writer.writeLine(u"あ\\");
        writer.writeLine(u"");
        writer.commit();
    }
    static const QByteArray& twoLines() {
        static const QByteArray bytes = QByteArray::fromHex("82 A0 5C 0D 0A 0D 0A");
        return bytes;
    }
    static struct stat statOf(const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            qFatal("cannot look at %s", qPrintable(path));
        return st;
    }
    static void giveTo(const QString& path, uid_t uid, gid_t gid) {
        if (::lchown(QFile::encodeName(path).constData(), uid, gid) != 0)
            qFatal("cannot give %s away", qPrintable(path));
    }
    static void setMode(const QString& path, mode_t mode) {
        if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
            qFatal("cannot set the mode of %s", qPrintable(path));
    }
    // A codec that, as the memo file's, looks at the unit after a CR: CR LF is
    // written as "N", a lone CR as "R", a surrogate pair as "P", every other
    // unit as its low byte. Cut after a CR or a high surrogate, a text would
    // give other bytes.
    class LookingAheadCodec final : public TextCodec {
    public:
        QByteArray encode(QStringView text) const override {
            QByteArray bytes;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const bool pairs = i + 1 < text.size();
                if (text[i] == u'\r' && pairs && text[i + 1] == u'\n') {
                    bytes += 'N';
                    ++i;
                } else if (text[i] == u'\r') {
                    bytes += 'R';
                } else if (text[i].isHighSurrogate() && pairs && text[i + 1].isLowSurrogate()) {
                    bytes += 'P';
                    ++i;
                } else {
                    bytes += char(text[i].unicode() & 0xFF);
                }
            }
            return bytes;
        }
        QString decode(QByteArrayView bytes) const override { return QString::fromLatin1(bytes); }
    };

    // A codec that fails on U+0001, as encoding does when the memory for the
    // bytes runs out; every other unit is its low byte.
    class FailingCodec final : public TextCodec {
    public:
        QByteArray encode(QStringView text) const override {
            if (text.contains(QChar(1)))
                throw RuntimeError(QStringLiteral("cannot encode"));
            return text.toLatin1();
        }
        QString decode(QByteArrayView bytes) const override { return QString::fromLatin1(bytes); }
    };

    static inline const QString kLookingAhead = QStringLiteral("looking ahead");
    static inline const QString kCodePage932 = QStringLiteral("code page 932");

    // Users and groups of nobody on this machine, by number.
    static constexpr uid_t kOtherUser = 12345;
    static constexpr gid_t kOtherGroup = 12346;

private slots:
    // Many lines, or long ones, are encoded in pieces on several threads;
    // the file holds what writing them one by one gives, every piece in its
    // place, though half of all places in these texts lie after a CR or a
    // high surrogate, where no piece may end.
    void linesWrittenTogetherAsOneByOne_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("codec");
        const QString dense = units(u"a\r\n\xD83D\xDE00\r\r\n");
        QTest::newRow("no line") << QStringList() << kLookingAhead;
        QTest::newRow("two short lines") << QStringList{dense, QString()} << kLookingAhead;
        QTest::newRow("one long line") << QStringList{dense.repeated(300000)} << kLookingAhead;
        QTest::newRow("a long line between empty ones")
            << QStringList{QString(), dense.repeated(200000), QString()} << kLookingAhead;
        QStringList many;
        for (int i = 0; i < 5000; ++i) many << dense.repeated(i % 97) + QString::number(i);
        QTest::newRow("five thousand short lines") << many << kLookingAhead;
        QStringList mixed = many.mid(0, 500);
        mixed << units(u"\r").repeated(700001) << units(u"\xD83D").repeated(700001) << dense;
        QTest::newRow("runs of lone CRs and high surrogates") << mixed << kLookingAhead;
        // The files' own codec, which encodes each piece into a buffer used
        // again: a line of twelve million units is more pieces than most
        // machines run threads, so that each buffer holds several pieces
        // one after the other; lines of fewer than a million units in all
        // are written a megabyte at a time.
        const QString japanese =
            units(u"吾輩は猫である。\r\nThe quick brown fox ｶﾀｶﾅ\xD83D\xDE00\r");
        for (const QString& codec : {kCodePage932}) {
            QTest::newRow(qPrintable(codec + QStringLiteral(": a line of a few pieces")))
                << QStringList{japanese.repeated(200'000 / japanese.size())} << codec;
            QTest::newRow(qPrintable(codec + QStringLiteral(": one long line")))
                << QStringList{japanese.repeated(12'000'000 / japanese.size())} << codec;
            QStringList lines;
            for (int i = 0; i < 9000; ++i) lines << japanese.repeated(i % 7) + QString::number(i);
            QTest::newRow(qPrintable(codec + QStringLiteral(": lines of a megabyte and more")))
                << lines << codec;
            lines << japanese.repeated(3'000'000 / japanese.size()) << QString() << japanese;
            QTest::newRow(qPrintable(codec + QStringLiteral(": short and long lines")))
                << lines << codec;
        }
    }
    void linesWrittenTogetherAsOneByOne() {
        QFETCH(QStringList, lines);
        QFETCH(QString, codec);
        const LookingAheadCodec lookingAhead;
        const TextCodec& c = codec == kCodePage932 ? cp932Codec() : lookingAhead;
        QByteArray expected;
        for (const QString& line : lines) expected += c.encode(line) + "\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        TextFileWriter writer(path, c);
        writer.writeLines(QList<QStringView>(lines.cbegin(), lines.cend()));
        writer.commit();
        const QByteArray written = contentOf(path);
        QCOMPARE(written.size(), expected.size());
        QVERIFY(written == expected);
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("lines.txt")});
    }

    // A piece that fails, wherever it stands among those encoded side by
    // side, fails the writing: the old file stays and nothing of the
    // writer's is left.
    void aFailureInAnyPieceFailsTheWriting_data() {
        QTest::addColumn<QStringList>("lines");
        const QString text(4'000'000, u'a');  // more pieces than most machines run threads
        const auto failingAt = [&](qsizetype at) {
            QString t = text;
            t[at] = QChar(1);
            return QStringList{t};
        };
        QTest::newRow("in the first piece") << failingAt(10);
        QTest::newRow("in a piece in the middle") << failingAt(text.size() / 2);
        QTest::newRow("in the last piece") << failingAt(text.size() - 1);
        QStringList many(20'000, QString(200, u'b'));
        many[15'000][100] = QChar(1);
        QTest::newRow("in one of many short lines") << many;
        QTest::newRow("in lines encoded on one thread") << QStringList{
            QStringLiteral("ab"), QStringLiteral("c") + QChar(1) + u'd', QStringLiteral("e")};
    }
    void aFailureInAnyPieceFailsTheWriting() {
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = testfiles::put(dir.filePath(QStringLiteral("memo.txt")), "old\r\n");
        const FailingCodec codec;
        {
            TextFileWriter writer(path, codec);
            QVERIFY_THROWS_EXCEPTION(
                RuntimeError, writer.writeLines(QList<QStringView>(lines.cbegin(), lines.cend())));
        }
        QCOMPARE(contentOf(path), QByteArray("old\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("memo.txt")});
    }

    // The file system refuses the bytes (here: past the size this process
    // may write) while the pieces after them are still being encoded: the
    // writing fails there, as any failed write does, and the old file stays.
    void aWriteRefusedWhilePiecesAreEncodedFailsTheWriting() {
        QTemporaryDir dir;
        const QString path = testfiles::put(dir.filePath(QStringLiteral("memo.txt")), "old\r\n");
        const QString line = QStringLiteral("吾輩は猫である。abc").repeated(500'000);
        struct rlimit before {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = before;
        limited.rlim_cur = 2 * 1024 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        bool failed = false;
        try {
            TextFileWriter writer(path);
            writer.writeLines({line});
            writer.commit();
        } catch (const RuntimeError&) {
            failed = true;
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signalBefore);
        QVERIFY(failed);
        QCOMPARE(contentOf(path), QByteArray("old\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("memo.txt")});
    }

    void writesLinesWithCrLfAndNoMark() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.txt"));
        writeTwoLines(path);
        QCOMPARE(contentOf(path).toHex(' '), twoLines().toHex(' '));
        // The folder listing shows that the temporary file is gone as well as that the target
        // exists.
        QCOMPARE(entriesOf(dir.path()), QStringList{"new.txt"});
    }

    // Lines already encoded go out in batches: more lines than one batch
    // holds, empty ones and a long one among them, come out whole and in order.
    void encodedLinesAreWrittenWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        QList<QByteArray> lines;
        QByteArray expected;
        for (int i = 0; i < 1500; ++i) {
            lines << (i % 7 == 0 ? QByteArray() : QByteArray::number(i));
            expected += lines.last() + "\r\n";
        }
        lines[700] = QByteArray(3 * 1024 * 1024, 'x');
        expected = QByteArray();
        for (const QByteArray& line : lines) expected += line + "\r\n";
        {
            TextFileWriter file(path, utf8Codec());
            file.writeEncodedLines(lines);
            file.commit();
        }
        QCOMPARE(contentOf(path).size(), expected.size());
        QVERIFY(contentOf(path) == expected);
    }

    void replacesAnExistingFileAndKeepsItsPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        // The old text is far longer than the seven new bytes, so writing over it in place without
        // truncating would leave a visible tail of x's.
        put(path, QByteArray(5000, 'x'));
        const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, perms));
        writeTwoLines(path);
        QCOMPARE(contentOf(path), twoLines());
        // permissions() also reports ReadUser and WriteUser, which say what the current user may
        // do. They are masked out so that the owner and group bits are compared alone.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), perms);
        QCOMPARE(entriesOf(dir.path()), QStringList{"old.txt"});
    }

    // The file replaced is let go by the time the commit returns: the
    // process holds nothing of it, so its room on the disk is free again.
    // A large one (8 MB) is let go on a worker thread, the small ones after
    // it at once.
    void aReplacedFileIsLetGoByTheCommit() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        put(path, QByteArray(8 * 1024 * 1024, 'x'));
        const auto descriptors = [] {
            QStringList held;
            DIR* const fds = ::opendir("/proc/self/fd");
            while (const dirent* fd = ::readdir(fds)) {
                char target[4096];
                const QByteArray name = "/proc/self/fd/" + QByteArray(fd->d_name);
                const ssize_t n = ::readlink(name.constData(), target, sizeof target);
                if (n > 0)
                    held << QString::fromLocal8Bit(target, n);
            }
            ::closedir(fds);
            return held;
        };
        const QStringList before = descriptors();
        for (int i = 0; i < 3; ++i) {
            writeTwoLines(path);
            QCOMPARE(contentOf(path), twoLines());
        }
        const QStringList after = descriptors();
        QCOMPARE(after.filter(QStringLiteral("(deleted)")), QStringList());
        QCOMPARE(after.size(), before.size());
    }

    void newFileTakesTheUmask() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.txt"));
        // The umask belongs to the whole process, so it is changed just around the save. A file
        // asked for with 0666 under umask 027 ends as 0666 & ~027 = 0640, the mode checked below.
        const mode_t before = ::umask(027);
        writeTwoLines(path);
        ::umask(before);
        QCOMPARE(statOf(path).st_mode & 07777, mode_t(0640));
    }

    // Root saves over another user's file, or over a read-only one: the new
    // file is the old one's owner's, in its group, with its permissions.
    void replacedFileKeepsOwnerGroupAndMode_data() {
        QTest::addColumn<uint>("uid");
        QTest::addColumn<uint>("gid");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("overridesOff");
        QTest::newRow("another user's 0600 file")
            << uint(kOtherUser) << uint(kOtherGroup) << 0600u << false;
        QTest::newRow("another user's 0640 file") << uint(kOtherUser) << 0u << 0640u << false;
        QTest::newRow("a 0444 file of root's") << 0u << 0u << 0444u << false;
        // Mode 0666 lets others write, so root can pass the ordinary permission check on this file
        // even with the override off.
        QTest::newRow("another user's 0666 file, without root's overrides")
            << uint(kOtherUser) << uint(kOtherGroup) << 0666u << true;
        // 01646 is the sticky bit 01000 plus 0646. Under a common umask of 022 a newly created
        // file would lose the write bit for others, so this row shows that the old mode is set
        // explicitly.
        QTest::newRow("a 0646 file with the sticky bit") << 0u << 0u << 01646u << false;
    }
    void replacedFileKeepsOwnerGroupAndMode() {
        QFETCH(uint, uid);
        QFETCH(uint, gid);
        QFETCH(uint, mode);
        QFETCH(bool, overridesOff);
        if (::geteuid() != 0)
            QSKIP("only root gives files to other users");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("memo.txt"));
        put(path, "old\r\n");
        giveTo(path, uid, gid);
        setMode(path, mode);
        {
            // The optional stays empty in rows that do not ask for it, so those save with root's
            // usual rights. The inner block limits its lifetime to the save.
            std::optional<FilePermissionOverrideOff> asRootWithoutOverrides;
            if (overridesOff && !asRootWithoutOverrides.emplace().usable())
                QSKIP("cannot drop root's file permission override here");
            writeTwoLines(path);
        }
        QCOMPARE(contentOf(path), twoLines());
        const struct stat st = statOf(path);
        QCOMPARE(uint(st.st_uid), uid);
        QCOMPARE(uint(st.st_gid), gid);
        // The mask 07777 keeps the sticky, set-user and set-group bits along with the nine
        // permission bits; 0777 would hide a lost sticky bit.
        QCOMPARE(uint(st.st_mode & 07777), mode);
        QCOMPARE(entriesOf(dir.path()), QStringList{"memo.txt"});
    }

    // Who may not give a file away does not replace a file of another owner
    // or group: the save fails, and the file stays whole and theirs.
    void fileWhoseOwnerCannotBeKeptStays_data() {
        QTest::addColumn<uint>("uid");
        QTest::addColumn<uint>("gid");
        QTest::newRow("another user's file") << uint(kOtherUser) << uint(kOtherGroup);
        // The user already owns this file, so the group alone stands in the way. This separates
        // the group check from the owner check in the row above.
        QTest::newRow("own file in a group the user is not in") << 0u << uint(kOtherGroup);
    }
    void fileWhoseOwnerCannotBeKeptStays() {
        QFETCH(uint, uid);
        QFETCH(uint, gid);
        if (::geteuid() != 0)
            QSKIP("only root gives files to other users");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("memo.txt"));
        put(path, "old\r\n");
        giveTo(path, uid, gid);
        // With 0666 anyone may write the file, so a refusal cannot come from missing write
        // permission; the owner or group that cannot be kept remains as the reason.
        setMode(path, 0666);
        {
            FilePermissionOverrideOff asUser(FilePermissionOverrideOff::AlsoChown);
            if (!asUser.usable())
                QSKIP("cannot drop root's capabilities here");
            // writeTwoLines() covers construction, writing and commit, so the test accepts the
            // refusal at any of these stages. The checks after the block then require the old
            // bytes, owner and group, and no extra file.
            QVERIFY_THROWS_EXCEPTION(RuntimeError, writeTwoLines(path));
        }
        QCOMPARE(contentOf(path), QByteArray("old\r\n"));
        QCOMPARE(uint(statOf(path).st_uid), uid);
        QCOMPARE(uint(statOf(path).st_gid), gid);
        QCOMPARE(entriesOf(dir.path()), QStringList{"memo.txt"});
    }

    // Links in a sticky folder that others may write, such as /tmp: a save
    // follows one only when it belongs to the saving user or to the folder's
    // owner. Any other is refused: the file behind it and the link stay as
    // they were. Other folders' links are followed.
    void linksInASharedFolder_data() {
        QTest::addColumn<QString>("layout");
        // Both bits matter: 01777 is sticky and writable by others, 01755 is sticky without write
        // for others, and 0777 is writable without the sticky bit. The last two rows follow the
        // same foreign link that the first row refuses.
        QTest::addColumn<uint>("folderMode");
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link in a sticky world-writable folder")
            << "other" << 01777u << false;
        QTest::newRow("this user's link there") << "own" << 01777u << true;
        QTest::newRow("the folder owner's link there") << "folder owner" << 01777u << true;
        // Following this link would create new.txt in the private folder. The victim's content
        // cannot show that; the comparison of that folder's listing before and after does.
        QTest::newRow("another user's link to a file not made yet")
            << "other, no file" << 01777u << false;
        // The last part of this path is an ordinary file of root's and the foreign link is the
        // folder before it, so checking just the final name would miss it.
        QTest::newRow("another user's link to a folder on the way")
            << "other, folder" << 01777u << false;
        // The first link is acceptable and the second is not, so ownership has to be checked at
        // each hop, not just at the name that was passed in.
        QTest::newRow("this user's link to another user's link") << "chain" << 01777u << false;
        QTest::newRow("another user's link in a sticky folder others cannot write")
            << "other" << 01755u << true;
        QTest::newRow("another user's link in a world-writable folder without the sticky bit")
            << "other" << 0777u << true;
    }
    void linksInASharedFolder() {
        QFETCH(QString, layout);
        QFETCH(uint, folderMode);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("only root makes links that belong to other users");
        QTemporaryDir dir;
        const QString mine = dir.filePath(QStringLiteral("mine"));
        const QString shared = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(mine) && QDir().mkdir(shared));
        setMode(mine, 0700);
        // mkdir applies the umask, while chmod sets the bits as given. The folder therefore gets
        // exactly the row's mode, including write for others and the sticky bit.
        setMode(shared, folderMode);
        const QString victim = testfiles::put(mine + QStringLiteral("/victim.txt"), "root's\r\n");
        QString saved = shared + QStringLiteral("/memo.txt");
        const QString target =
            layout == "other, no file" ? mine + QStringLiteral("/new.txt") : victim;
        if (layout == "other, folder") {
            QVERIFY(QFile::link(mine, shared + QStringLiteral("/d")));
            giveTo(shared + QStringLiteral("/d"), kOtherUser, kOtherGroup);
            saved = shared + QStringLiteral("/d/victim.txt");
        } else if (layout == "chain") {
            QVERIFY(QFile::link(target, shared + QStringLiteral("/other")));
            giveTo(shared + QStringLiteral("/other"), kOtherUser, kOtherGroup);
            QVERIFY(QFile::link(shared + QStringLiteral("/other"), saved));
        } else {
            QVERIFY(QFile::link(target, saved));
            // Here the folder and then the link go to the same other user, so the link's owner
            // matches the folder's owner though neither is the saving user. In the other rows the
            // folder stays root's.
            if (layout == "folder owner")
                giveTo(shared, kOtherUser, kOtherGroup);
            if (layout != "own")
                giveTo(saved, kOtherUser, kOtherGroup);
        }
        // Both listings are taken after the links are in place, so a later difference comes from
        // the save: a temporary file left behind or a target newly created.
        const QStringList sharedBefore = entriesOf(shared);
        const QStringList mineBefore = entriesOf(mine);

        bool written = true;
        try {
            writeTwoLines(saved);
        } catch (const RuntimeError&) {
            written = false;
        }
        QCOMPARE(written, followed);
        QCOMPARE(contentOf(victim), followed ? twoLines() : QByteArray("root's\r\n"));
        QCOMPARE(entriesOf(shared), sharedBefore);
        QCOMPARE(entriesOf(mine), mineBefore);
        // In the "other, folder" layout the saved path names the real victim file and the link is
        // its parent, so the path itself is not a link and is exempt.
        QVERIFY(QFileInfo(saved).isSymLink() || layout == "other, folder");
    }

    void withoutCommitTheOldFileStaysAndNothingIsLeft() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        put(path, "old\r\n");
        {
            TextFileWriter writer(path);
            // 100000 characters at two bytes each plus CR LF make 200002 bytes, so a sizeable text
            // is abandoned here. The writer is destroyed at the end of the block without commit(),
            // and its destructor must discard the text.
            writer.writeLine(QString(100000, QChar(u'あ')));
        }
        QCOMPARE(contentOf(path), QByteArray("old\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"old.txt"});
    }

    // A symbolic link stays a link; the file it points to gets the text.
    void writesThroughASymbolicLink() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString target = dir.filePath(QStringLiteral("real/memo.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        put(target, "old\r\n");
        QVERIFY(QFile::link(target, link));
        writeTwoLines(link);
        // Renaming a new file onto the link's own path would have turned the link into a regular
        // file. The name has to be resolved first, so that the replacement happens in the folder
        // of the target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(target), twoLines());
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("real"))), QStringList{"memo.txt"});
    }

    // A temporary file left by a save that never ended goes at the next save
    // of the same file: only a regular file of this user's with exactly the
    // writer's naming, never followed through a link, never one a save that
    // runs now is writing. Everything else stays as it was.
    void theNextSaveRemovesWhatAnUnendedSaveLeft_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Left>("left");
        QTest::addColumn<bool>("removed");
        const QString mine = QStringLiteral(".memo.txt.norbea-");
        QTest::newRow("left by a killed save") << QString() << Left(Unended::KilledSave) << true;
        QTest::newRow("the largest number") << mine + "1z141z3" << Left(Unended::File) << true;
        QTest::newRow("the smallest number") << mine + "0000000" << Left(Unended::File) << true;
        QTest::newRow("a link of that name")
            << mine + "0abc123" << Left(hostile::linkTo("elsewhere.txt")) << false;
        QTest::newRow("a folder of that name")
            << mine + "0abc123" << Left(hostile::Kind::Folder) << false;
        QTest::newRow("a FIFO of that name")
            << mine + "0abc123" << Left(hostile::Kind::Fifo) << false;
        QTest::newRow("another user's")
            << mine + "0abc123" << Left(Unended::OtherUsersFile) << false;
        QTest::newRow("one a running save holds")
            << mine + "0abc123" << Left(Unended::LockedFile) << false;
        QTest::newRow("an editor's swap file") << ".memo.txt.swp" << Left(Unended::File) << false;
        QTest::newRow("a hand-made backup") << ".memo.txt.bak" << Left(Unended::File) << false;
        QTest::newRow("six digits") << mine + "0abc12" << Left(Unended::File) << false;
        QTest::newRow("eight digits") << mine + "0abc1234" << Left(Unended::File) << false;
        QTest::newRow("capital digits") << mine + "0ABC123" << Left(Unended::File) << false;
        QTest::newRow("beyond 32 bits") << mine + "1z141z4" << Left(Unended::File) << false;
        QTest::newRow("another file's")
            << ".other.txt.norbea-0abc123" << Left(Unended::File) << false;
        QTest::newRow("without the leading dot")
            << "memo.txt.norbea-0abc123" << Left(Unended::File) << false;
    }
    void theNextSaveRemovesWhatAnUnendedSaveLeft() {
        QFETCH(QString, name);
        QFETCH(Left, left);
        QFETCH(bool, removed);
        const Unended* const unended = std::get_if<Unended>(&left);
        const auto is = [&](Unended u) { return unended && *unended == u; };
        if (is(Unended::OtherUsersFile) && ::geteuid() != 0)
            QSKIP("only root makes files that belong to other users");
        QTemporaryDir dir;
        const QString memo = testfiles::put(dir.filePath(QStringLiteral("memo.txt")), "old\r\n");
        const QString elsewhere =
            testfiles::put(dir.filePath(QStringLiteral("elsewhere.txt")), "kept\r\n");
        const QString planted = dir.filePath(name);
        int lockHolder = -1;
        if (is(Unended::KilledSave)) {
            // A save that the kernel ended between its first line and the rename.
            const pid_t pid = ::fork();
            if (pid == 0) {
                TextFileWriter writer(memo);
                writer.writeLine(u"half");
                ::_exit(0);  // no destructor runs
            }
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else if (const hostile::File* file = std::get_if<hostile::File>(&left)) {
            QVERIFY(hostile::plant(*file, planted));
        } else {
            put(planted, "someone's\r\n");
            if (is(Unended::OtherUsersFile))
                giveTo(planted, kOtherUser, kOtherGroup);
            if (is(Unended::LockedFile)) {
                lockHolder = ::open(QFile::encodeName(planted).constData(), O_RDONLY | O_CLOEXEC);
                QVERIFY(lockHolder >= 0 && ::flock(lockHolder, LOCK_EX) == 0);
            }
        }
        const QStringList before = entriesOf(dir.path());
        QCOMPARE(before.size(), 3);
        writeTwoLines(memo);
        if (lockHolder >= 0)
            ::close(lockHolder);
        QCOMPARE(contentOf(memo), twoLines());
        QCOMPARE(contentOf(elsewhere), QByteArray("kept\r\n"));
        QStringList expected = before;
        if (removed)
            expected = QStringList{"elsewhere.txt", "memo.txt"};
        QCOMPARE(entriesOf(dir.path()), expected);
        if (unended && !is(Unended::KilledSave))
            QVERIFY(removed || contentOf(planted) == "someone's\r\n");
    }

    // Two saves of the same file at once (two strips closing together): the
    // one that starts second leaves the first one's temporary file alone.
    void aSaveLeavesTheTemporaryFileOfARunningOneAlone() {
        QTemporaryDir dir;
        const QString memo = testfiles::put(dir.filePath(QStringLiteral("memo.txt")), "old\r\n");
        TextFileWriter first(memo);
        first.writeLine(u"first");
        // A second full save runs while the first writer is still open. If it removed the first
        // one's temporary file, first.commit() below would have nothing to put in place. As both
        // succeed, the later commit decides the final content.
        writeTwoLines(memo);
        QCOMPARE(contentOf(memo), twoLines());
        first.commit();
        QCOMPARE(contentOf(memo), QByteArray("first\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"memo.txt"});
    }

    void cannotCreate_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty name") << Target(Unwritable::EmptyName) << QString();
        QTest::newRow("folder as target") << Target(hostile::Kind::Folder) << "sub";
        QTest::newRow("missing folder") << Target(Unwritable::MissingFolder) << "none/memo.txt";
        QTest::newRow("read-only folder") << Target(Unwritable::ReadOnlyFolder) << "memo.txt";
        QTest::newRow("read-only file") << Target(hostile::Kind::ReadOnly) << "memo.txt";
        QTest::newRow("link into a read-only folder")
            << Target(Unwritable::LinkIntoReadOnlyFolder) << QString();
        QTest::newRow("a FIFO as target") << Target(hostile::Kind::Fifo) << "fifo";
        QTest::newRow("a path that ends in a separator")
            << Target(Unwritable::EndsInSeparator) << "memo.txt/";
    }
    void cannotCreate() {
        QFETCH(Target, target);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("f"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f")));
        const QString old = folder + QStringLiteral("/memo.txt");
        put(old, "old\r\n");
        QString path = name.isEmpty() ? QString() : folder + u'/' + name;
        if (const hostile::File* file = std::get_if<hostile::File>(&target))
            QVERIFY(hostile::plant(*file, path));
        const bool link = target == Target(Unwritable::LinkIntoReadOnlyFolder);
        if (link) {
            path = dir.filePath(QStringLiteral("link.txt"));
            QVERIFY(QFile::link(old, path));
        }
        const bool lockFolder = link || target == Target(Unwritable::ReadOnlyFolder);
        const auto openFolder = QFile::permissions(folder);
        if (lockFolder)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QStringList before = entriesOf(folder);
        {
            FilePermissionOverrideOff asUser;
            if (!asUser.usable())
                QSKIP("cannot drop root's file permission override here");
            QVERIFY_THROWS_EXCEPTION(RuntimeError, TextFileWriter{path});
        }
        QCOMPARE(entriesOf(folder), before);
        QVERIFY(QFile::setPermissions(folder, openFolder));
        QVERIFY(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(contentOf(old), QByteArray("old\r\n"));
    }

    void aFileNotCreatedIsAFileFailure() {
        try {
            // The braces matter: with round brackets this line would declare a function taking a
            // function, and no writer would be built.
            TextFileWriter writer{QString()};
        } catch (const PastEndOfFile&) {
            QFAIL("a file that is not created cannot run out of lines");
        } catch (const RuntimeError&) {
            return;
        }
        // Reached only when the constructor returns normally, as both handlers leave the function
        // before this point.
        QFAIL("no failure");
    }
};

// This main creates a QCoreApplication, so the tests run without a display. The .moc include after
// it is needed because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestTextFileWriter)
#include "test_text_file_writer.moc"
