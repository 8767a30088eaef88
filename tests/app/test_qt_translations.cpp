// SPDX-License-Identifier: MIT
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "app/qt_translations.h"
#include "memofile/memo_texts.h"
#include "qt/file_dialog.h"
#include "qt/qt_toolkit.h"
#include "support/modal_answer.h"

// Qt's own texts in the language the environment names: CTest runs this
// with LANG=ja_JP.UTF-8 (the locale need not be generated: Qt reads LANG
// itself), and Qt's catalogues come from qt6-translations-l10n.
class TestQtTranslations : public QObject {
    Q_OBJECT

    QTranslator japanese_;

    struct DialogTexts {
        QString title;
        QStringList buttons;
        QStringList labels;
    };
    // ask() does not return until the dialog is closed, so the texts are collected by a callback
    // set up beforehand, which runs while the dialog is shown. Only visible buttons and labels are
    // taken.
    static DialogTexts shownTexts(FileDialog::Mode mode) {
        FileDialog dialog(nullptr, mode);
        DialogTexts texts;
        ModalAnswer answer([&texts](QFileDialog& shown) {
            texts.title = shown.windowTitle();
            for (const QPushButton* b : shown.findChildren<QPushButton*>())
                if (b->isVisible())
                    texts.buttons << b->text();
            for (const QLabel* l : shown.findChildren<QLabel*>())
                if (l->isVisible())
                    texts.labels << l->text();
            // Closes the dialog, which lets ask() below return.
            shown.reject();
        });
        dialog.ask(memofile::dialogFilters(), memofile::kTextFilesFilter, QDir::homePath());
        // The QFAIL macro contains a plain return, which does not compile in a function that
        // returns a value; hence the direct call. The function then goes on and returns empty
        // texts.
        if (!answer.answered())
            QTest::qFail("no file dialog opened", __FILE__, __LINE__);
        return texts;
    }

private slots:
    void theEnvironmentNamesJapanese() { QCOMPARE(QLocale().language(), QLocale::Japanese); }

    // A language Qt has no catalogue for: nothing is installed, Qt's texts
    // stay English.
    void noCatalogueKeepsQtsEnglish() {
        // Must run before installsTheUsersLanguage(), and does, because Qt Test runs the slots in
        // the order of their declaration. Afterwards the title would be Japanese and not "Open".
        QTranslator swahili;
        QVERIFY(!installQtTranslations(swahili, QLocale(QLocale::Swahili, QLocale::Kenya)));
        QVERIFY(swahili.isEmpty());
        QCOMPARE(shownTexts(FileDialog::Mode::Open).title, QStringLiteral("Open"));
    }

    // The translator is a member because destroying a QTranslator uninstalls it. The tests below
    // rely on it and fail when run without this one.
    void installsTheUsersLanguage() { QVERIFY(installQtTranslations(japanese_)); }

    void fileDialogsSpeakJapanese_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("title");
        // The button's text as set, with the & that marks its shortcut key.
        QTest::addColumn<QString>("accept");
        QTest::newRow("open") << false << "開く"
                              << "開く(&O)";
        QTest::newRow("save") << true << "名前を付けて保存"
                              << "保存(&S)";
    }
    void fileDialogsSpeakJapanese() {
        QFETCH(bool, save);
        QFETCH(QString, title);
        QFETCH(QString, accept);
        const DialogTexts texts =
            shownTexts(save ? FileDialog::Mode::Save : FileDialog::Mode::Open);
        QCOMPARE(texts.title, title);
        QVERIFY2(texts.buttons.contains(accept), qPrintable(texts.buttons.join(u'|')));
        QVERIFY2(texts.buttons.contains(QStringLiteral("キャンセル")),
                 qPrintable(texts.buttons.join(u'|')));
        // The literals are UTF-8 bytes, so they are converted explicitly before the comparison.
        for (const char* label : {"ファイル名(&N):", "ファイルの種類:"})
            QVERIFY2(texts.labels.contains(QString::fromUtf8(label)),
                     qPrintable(texts.labels.join(u'|')));
    }

    void columnMenuSpeaksJapanese() {
        QtToolkit tk;
        // The caller owns the menu Qt creates here. Declared after the toolkit, it is destroyed
        // before the column it belongs to.
        std::unique_ptr<QMenu> menu(tk.window().column(0)->createStandardContextMenu());
        QStringList actions;
        for (const QAction* a : menu->actions()) actions << a->text();
        // The part after the tab is the shortcut, which belongs to the action's text and so must
        // match too.
        for (const char* action :
             {"コピー(&C)\tCtrl+C", "貼り付け(&P)\tCtrl+V", "すべてを選択\tCtrl+A"})
            QVERIFY2(actions.contains(QString::fromUtf8(action)), qPrintable(actions.join(u'|')));
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
