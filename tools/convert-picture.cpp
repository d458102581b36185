// Build step: converts the product picture for the icon theme.
//   convert-picture INPUT OUTPUT          another format, chosen by OUTPUT's suffix
//   convert-picture INPUT OUTPUT SIZE     a square PNG of SIZE pixels
//   convert-picture INPUT OUTPUT.svg      the picture as an SVG of its pixels
// The picture is pixel art: it grows by whole pixels (then shrinks smoothly to the size asked),
// and its scalable form is its pixels as squares, so every size shows the same picture.
#include <QColor>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

QImage scaledPicture(const QImage &picture, int size)
{
    if (picture.width() == size && picture.height() == size)
        return picture;
    const int factor = (size + picture.width() - 1) / picture.width();
    QImage grown = picture.scaled(picture.width() * factor, picture.height() * factor,
                                  Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (grown.width() == size)
        return grown;
    return grown.convertToFormat(QImage::Format_ARGB32).scaled(size, size, Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation);
}

// One rectangle per run of equal pixels in a row; crispEdges keeps the squares' seams closed.
QByteArray pictureAsSvg(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
               .arg(image.width())
               .arg(image.height())
               .toUtf8();
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        while (x < image.width()) {
            const QRgb colour = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == colour)
                ++end;
            if (qAlpha(colour) != 0) {
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(QColor(colour).name())
                           .toUtf8();
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: convert-picture INPUT OUTPUT [SIZE]\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "convert-picture: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool written = false;
    if (output.endsWith(QLatin1String(".svg"))) {
        QFile file(output);
        written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(pictureAsSvg(image)) >= 0
            && file.flush();
    } else if (argc == 4) {
        const int size = QByteArray(argv[3]).toInt();
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "convert-picture: size %s is not 1 to 1024\n", argv[3]);
            return 2;
        }
        written = scaledPicture(image, size).save(output);
    } else {
        written = image.save(output);
    }
    if (!written) {
        std::fprintf(stderr, "convert-picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
