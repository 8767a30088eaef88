// SPDX-License-Identifier: MIT
// Writes an XPM picture as an SVG of the same size, each pixel a unit square
// of its colour, so that the icon scales to any size with hard edges:
// icon_svg IN.xpm OUT.svg
//
// The squares of one colour form one path (a rectangle for each run of that
// colour in a row), so that no seam shows between neighbouring pixels when a
// renderer smooths edges; transparent pixels are left out.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

struct ColourPath {
    QRgb colour;
    QString data;  // the path's "d": one closed rectangle a run
};

// The paths in the order their colours first appear, row by row.
std::vector<ColourPath> colourPaths(const QImage& image) {
    std::vector<ColourPath> paths;
    QHash<QRgb, size_t> index;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb colour = image.pixel(x, y);
            int run = 1;
            while (x + run < image.width() && image.pixel(x + run, y) == colour) ++run;
            if (qAlpha(colour) != 0) {
                if (!index.contains(colour)) {
                    index.insert(colour, paths.size());
                    paths.push_back({colour, QString()});
                }
                paths[index.value(colour)].data +=
                    QStringLiteral("M%1 %2h%3v1h-%3z").arg(x).arg(y).arg(run);
            }
            x += run;
        }
    }
    return paths;
}

QString svg(const QImage& image) {
    QString text = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                       "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                       .arg(image.width())
                       .arg(image.height());
    for (const ColourPath& path : colourPaths(image)) {
        text += QStringLiteral("<path fill=\"%1\"").arg(QColor(path.colour).name(QColor::HexRgb));
        if (qAlpha(path.colour) != 255)
            text +=
                QStringLiteral(" fill-opacity=\"%1\"").arg(qAlpha(path.colour) / 255.0, 0, 'g', 3);
        text += QStringLiteral(" d=\"%1\"/>\n").arg(path.data);
    }
    return text + QStringLiteral("</svg>\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.xpm OUT.svg\n", argv[0]);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "icon_svg: cannot read %s\n", argv[1]);
        return 1;
    }
    // Written whole or not at all, so that a failed build leaves no half icon.
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(svg(image.convertToFormat(QImage::Format_ARGB32)).toUtf8()) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "icon_svg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
