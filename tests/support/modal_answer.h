// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

// While it lives, answers the modal dialogs that open: the first file
// dialog with the answer given, each message box with OK (its text kept).
// A dialog runs an event loop of its own, so they are looked for every
// millisecond from inside it. A dialog still open a while after it showed
// (one nobody answers, or an answer it did not take) fails the test and is
// cancelled, so that the test ends instead of waiting for good.
class ModalAnswer {
public:
    using FileDialogAnswer = std::function<void(QFileDialog&)>;

    // Chooses `file`, as typing its name and Return in the dialog would.
    static FileDialogAnswer choose(const QString& file) {
        return [file](QFileDialog& d) {
            d.selectFile(file);
            static_cast<QDialog&>(d).accept();  // the dialog's own accept, as Return
        };
    }
    static void cancel(QFileDialog& d) { d.reject(); }

    explicit ModalAnswer(FileDialogAnswer answer) : answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(1);
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // Whether a file dialog came and was given the answer.
    bool answered() const { return answered_; }
    // The texts of the message boxes closed, in order.
    QStringList messages;

    static constexpr int kLeftOpenMs = 20000;

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != shown_) {
            shown_ = modal;
            shownFor_.start();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !answered_) {
                answered_ = true;
                answer_(*dialog);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages << box->text();
                box->accept();
            }
            return;
        }
        if (shownFor_.elapsed() < kLeftOpenMs)
            return;
        const QString title = modal->windowTitle();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QFAIL(qPrintable(QStringLiteral("the dialog \"%1\" was left open").arg(title)));
    }

    FileDialogAnswer answer_;
    QTimer poll_;
    QPointer<QWidget> shown_;
    QElapsedTimer shownFor_;
    bool answered_ = false;
};
