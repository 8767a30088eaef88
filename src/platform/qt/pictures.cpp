#include "platform/qt/pictures.h"

// Stand-ins until the drawn pictures arrive.
QPixmap holderPicture(PictureRef picture) {
    QPixmap p(picture.holder == Holder::picMae || picture.holder == Holder::picUshiro ? 24 : 27,
              picture.holder == Holder::picMae || picture.holder == Holder::picUshiro ? 24 : 22);
    p.fill(QColor(255, 255, 128 + picture.index * 20));
    return p;
}
QPixmap loadButtonPicture() {
    QPixmap p(16, 15);
    p.fill(Qt::darkYellow);
    return p;
}
QPixmap saveButtonPicture() {
    QPixmap p(16, 15);
    p.fill(Qt::black);
    return p;
}
QIcon windowIcon() { return QIcon(); }
