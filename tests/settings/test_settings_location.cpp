// SPDX-License-Identifier: MIT
#include <QtTest>

#include "settings/settings_location.h"
#include "support/file_permission_override.h"

// Checks where the settings file is placed: beside the executable when that folder can be written
// to, otherwise in the user's configuration folder. The tests share one temporary folder, which
// initTestCase() fills once with a read-only folder and a plain file. The rows that name these
// entries depend on that, and the writability test also checks that nothing was added to them. The
// last test swaps the process environment for its own and puts it back before comparing.
class TestSettingsLocation : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);  // never the user's real folder
        QVERIFY(dir_.isValid());
        QDir(dir_.path()).mkdir(QStringLiteral("closed"));
        // Read and enter, but no write bit for anyone: the folder exists and can be listed, and
        // only creating something in it is refused.
        QFile::setPermissions(path(QStringLiteral("closed")),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // The file stays empty and is closed when the function ends; what matters is that the name
        // exists and is no folder.
        QFile file(path(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void writableFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writable");
        QTest::newRow("own folder") << "" << true;
        QTest::newRow("own folder with separator") << "/" << true;
        QTest::newRow("missing folder") << "missing" << false;
        QTest::newRow("a file, not a folder") << "a-file" << false;
        QTest::newRow("folder without write permission") << "closed" << false;
    }
    void writableFolder() {
        QFETCH(QString, name);
        QFETCH(bool, writable);
        // Permission bits do not hold back the superuser, who would find "closed" writable. The
        // test goes on only if the guard reports that it is usable.
        const FilePermissionOverrideOff asAnyUser;
        if (!asAnyUser.usable())
            QSKIP("the superuser writes into any folder");
        // The empty name and "/" are appended as they are, giving the folder itself without and
        // with a closing separator; "closed" becomes the folder's path plus "/closed".
        QCOMPARE(settings::isWritableFolder(dir_.path() +
                                            (name.isEmpty() || name == "/" ? name : u'/' + name)),
                 writable);
        // Hidden entries are listed too, so a leftover trial file with a leading dot would be
        // seen. QDir sorts by name by default, which fixes the order compared below.
        const QStringList left =
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, (QStringList{"a-file", "closed"}));  // the trial leaves nothing behind
    }

    // An empty name must not be taken for the current folder, which may well be writable.
    void emptyFolderNameIsNotWritable() { QVERIFY(!settings::isWritableFolder(QString())); }

    void besideTheExecutableWhenItsFolderIsWritable_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        const QString d = dir_.path();
        QTest::newRow("plain") << d << d + QDir::separator() + "Kestomi.ini";
        // Joined as they are: a folder that already ends in a separator gives two.
        QTest::newRow("trailing separator")
            << d + QDir::separator() << d + QDir::separator() + QDir::separator() + "Kestomi.ini";
    }
    void besideTheExecutableWhenItsFolderIsWritable() {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(settings::settingsFilePath(folder), expected);
    }

    void inTheUsersConfigFolderOtherwise_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << dir_.filePath(QStringLiteral("missing"));
        QTest::newRow("a file") << dir_.filePath(QStringLiteral("a-file"));
        QTest::newRow("empty") << QString();
        // An installed program: root can write there, a user's settings do not belong there.
        QTest::newRow("system program folder") << QStringLiteral("/usr/bin");
        // This names the same folder as /usr/bin, so comparing the path's text alone would not
        // recognise it.
        QTest::newRow("system program folder, other spelling") << QStringLiteral("/usr/bin/../bin");
    }
    void inTheUsersConfigFolderOtherwise() {
        QFETCH(QString, folder);
        // Test mode is on here, so this is Qt's separate test location and not the real
        // configuration folder.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QVERIFY(!config.isEmpty());
        QCOMPARE(settings::settingsFilePath(folder), config + QStringLiteral("/Kestomi.ini"));
    }

    // XDG_CONFIG_HOME counts only when it is an absolute path; otherwise the
    // folder is ~/.config, wherever the program was started from.
    void userConfigFolderFollowsTheBaseDirectoryRules_data() {
        // A null value stands for a variable that is not set, an empty one for a variable set to
        // nothing; both must lead to .config.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("base");  // under the test's own home folder
        QTest::newRow("absolute") << QByteArray("/HOME/elsewhere/config") << "elsewhere/config";
        QTest::newRow("relative") << QByteArray("config") << ".config";
        QTest::newRow("relative with a dot") << QByteArray("./config") << ".config";
        QTest::newRow("relative, going up") << QByteArray("../config") << ".config";
        QTest::newRow("empty") << QByteArray("") << ".config";
        QTest::newRow("not set") << QByteArray() << ".config";
    }
    void userConfigFolderFollowsTheBaseDirectoryRules() {
        QFETCH(QByteArray, value);
        QFETCH(QString, base);
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Whether the variable was set is kept apart from its value, so that an unset one is
        // removed again afterwards and not left behind as empty.
        const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // In test mode Qt answers with its own test folder whatever XDG_CONFIG_HOME says, so the
        // rules could not be seen at work.
        QStandardPaths::setTestModeEnabled(false);  // a home of its own stands in
        qputenv("HOME", QFile::encodeName(home.path()));
        // The home folder gets its name only at run time, so the row's /HOME is replaced here:
        // "/HOME/elsewhere/config" becomes that folder's path plus "/elsewhere/config". The
        // relative values hold no /HOME and stay as they are.
        if (value.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", value.replace("/HOME", QFile::encodeName(home.path())));
        // Both answers are taken while the changed environment is in force and compared only after
        // it is restored. A failing QCOMPARE leaves the function, and would otherwise leave the
        // later tests with a deleted home folder.
        const QString folder = settings::userConfigFolder();
        const QString file = settings::settingsFilePath(QStringLiteral("/usr/bin"));
        qputenv("HOME", savedHome);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", savedConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QStandardPaths::setTestModeEnabled(true);
        // For "../config" this is the home folder, then .config, then the application's name: the
        // relative value has no part in it.
        const QString expected = home.filePath(base) + u'/' + QCoreApplication::applicationName();
        QCOMPARE(folder, expected);
        QCOMPARE(file, expected + QStringLiteral("/Kestomi.ini"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)

#include "test_settings_location.moc"
