// SPDX-License-Identifier: MIT
// Writes an XPM picture as a PNG enlarged by a whole factor, each pixel
// becoming a square block: icon_scale IN.xpm FACTOR OUT.png
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.xpm FACTOR OUT.png\n", argv[0]);
        return 2;
    }
    bool ok = false;
    const int factor = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    if (!ok || factor < 1 || factor > 64) {
        std::fprintf(stderr, "icon_scale: the factor must be a whole number from 1 to 64\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "icon_scale: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage scaled =
        image.convertToFormat(QImage::Format_ARGB32)
            .scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "icon_scale: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
