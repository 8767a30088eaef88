// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>

class QTranslator;

// Qt's own texts in the user's language: the buttons and labels of Qt's file
// dialog, of the message box and of a column's context menu, from Qt's
// catalogue "qtbase" in Qt's translations folder (Debian's
// qt6-translations-l10n). `translator` is loaded for `locale` (the one the
// environment names, LANG and LC_ALL, by default) and installed in the
// application, and must outlive its use. False, with nothing installed, when
// there is no catalogue for that language: Qt's texts stay in English. The
// strip's own texts are Japanese in every locale and do not pass through it.
bool installQtTranslations(QTranslator& translator, const QLocale& locale = QLocale());
