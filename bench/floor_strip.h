// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "core/toolkit.h"

namespace bench {

inline QFont floorBoxFont() {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSize(9);
    return font;
}

// The bare strip of the page-turn floors: the strip's client size as it is
// created, four buttons with 16 px icons and `perColumn` plain boxes
// (IPAGothic 9 pt) stacked in each column's place; the first ten are shown.
// The boxes reach below the window, as the columns do: only the part within
// it is painted.
struct FloorWindow {
    QWidget window;
    std::vector<QPlainTextEdit*> boxes;  // column k's boxes are k, k + 10, ...
    explicit FloorWindow(int perColumn, QSize size = QSize(907, 22)) {
        window.resize(size);
        QPixmap face(16, 16);
        face.fill(Qt::darkYellow);
        const int buttonLeft[] = {0, 24, 48, 72};
        const int buttonWidth[] = {25, 25, 25, 31};
        for (int i = 0; i < 4; ++i) {
            auto* b = new QPushButton(&window);
            b->setGeometry(buttonLeft[i], 0, buttonWidth[i], 22);
            b->setIcon(QIcon(face));
            b->setIconSize(QSize(16, 16));
        }
        for (int i = 0; i < perColumn * kColumnCount; ++i) {
            auto* box = new QPlainTextEdit(&window);
            box->setGeometry(104 + 80 * (i % kColumnCount), 0, 81, 294);
            box->setFont(floorBoxFont());
            box->setVisible(i < kColumnCount);
            boxes.push_back(box);
        }
        window.show();
    }

    // The repaint floor's turn: the boxes shown go, the next stack comes.
    void showNextStack() {
        const int stacks = int(boxes.size()) / kColumnCount;
        const int next = (shownStack + 1) % stacks;
        for (int k = 0; k < kColumnCount; ++k) {
            boxes[shownStack * kColumnCount + k]->hide();
            boxes[next * kColumnCount + k]->show();
        }
        shownStack = next;
    }
    int shownStack = 0;  // boxes shownStack * 10 to shownStack * 10 + 9 are shown
};

}  // namespace bench
