// SPDX-License-Identifier: MIT
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtTranslations(QTranslator& translator, const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt tries less specific names in turn, qtbase_de_AT and then qtbase_de, so a regional locale
    // needs no catalogue of its own.
    if (!translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
