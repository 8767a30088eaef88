// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: the least a Qt Widgets program of the
// strip's shape does, one window of the strip's size with ten plain text
// boxes laid out as its columns, and nothing else.
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(907, 22);  // the strip's client area in pixels
    for (int i = 0; i < 10; ++i) {
        auto* box = new QPlainTextEdit(&window);
        box->setGeometry(104 + 80 * i, 0, 81, 294);
    }
    window.show();
    return QApplication::exec();
}
