// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A settings test's own folder, new for each test function (made by
// makeFolder() in the test's init()), with the settings file in it written
// and read back as bytes.
class SettingsFileTest : public QObject {
protected:
    std::unique_ptr<QTemporaryDir> dir_;

    void makeFolder() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    QString folder() const { return dir_->path(); }
    QString settingsPath() const { return dir_->filePath(QStringLiteral("Kestomi.ini")); }
    void writeSettings(const QByteArray& bytes) const {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QByteArray settingsBytes() const {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<no file>");
        return file.readAll();
    }
    // Everything in the folder, hidden files too: what a save left behind.
    QStringList folderEntries() const {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};
