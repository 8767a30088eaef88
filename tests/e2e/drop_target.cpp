// SPDX-License-Identifier: MIT
// A drop target for the end-to-end tests: a window that takes dropped text
// and prints, for each drop, the actions the source offered, the action it
// proposed and the text (base64), one line per drop on standard output.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <cstdio>

class DropTarget : public QWidget {
public:
    DropTarget() {
        setWindowTitle(QStringLiteral("norbea-drop-target"));
        setAcceptDrops(true);
        resize(300, 200);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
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
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    DropTarget target;
    target.move(100, 600);
    target.show();
    return QApplication::exec();
}
