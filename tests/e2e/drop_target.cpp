// SPDX-License-Identifier: MIT
// A drop target for the end-to-end tests: a window that takes dropped text
// and prints, for each drop, the actions the source offered, the action it
// proposed and the text (base64), one line per drop on standard output. It
// prints OVER for each place of a drag over it that it answers, so that a
// test knows when the source has heard that a drop is welcome, and KEY with
// the text (base64) of each key pressed while it has the keyboard.
//
// Usage: norbea_drop_target [ANSWER-DELAY-MS]
// With a delay it answers each place that much later, as a busy program does.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

class DropTarget : public QWidget {
public:
    explicit DropTarget(int answerDelayMs) : answerDelayMs_(answerDelayMs) {
        setWindowTitle(QStringLiteral("norbea-drop-target"));
        setAcceptDrops(true);
        setFocusPolicy(Qt::StrongFocus);
        resize(300, 200);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        std::printf("KEY %s\n", e->text().toUtf8().toBase64().constData());
        std::fflush(stdout);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (answerDelayMs_ > 0)
            QThread::msleep(answerDelayMs_);
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
        std::printf("OVER\n");
        std::fflush(stdout);
    }
    void dropEvent(QDropEvent* e) override {
        // Ask for a move where one is offered: a source that offers only a
        // copy cannot be emptied by any target.
        const bool moveOffered = e->possibleActions() & Qt::MoveAction;
        std::printf("DROP possible=%d proposed=%d text=%s\n", int(e->possibleActions()),
                    int(e->proposedAction()),
                    e->mimeData()->text().toUtf8().toBase64().constData());
        std::fflush(stdout);
        if (moveOffered) {
            e->setDropAction(Qt::MoveAction);
            e->accept();
        } else {
            e->acceptProposedAction();
        }
    }

private:
    int answerDelayMs_;
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    DropTarget target(argc > 1 ? std::atoi(argv[1]) : 0);
    target.move(100, 600);
    target.show();
    return QApplication::exec();
}
