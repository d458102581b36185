// Glyphs drawn from the face file on screens of scale 1.5 and 2: rendered at the screen's own
// pixels, exactly as the same text at that many pixels on a scale-1 screen, not enlarged.
#include "SheetGlyphs.h"

#include <QPainter>
#include <QtTest>

namespace {

const QString Face = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

QImage drawn(SheetGlyphs &glyphs, int pixelSize, double scale, bool bold, bool italic)
{
    const QSize logical(220, 60);
    QImage image(QSize(qCeil(logical.width() * scale), qCeil(logical.height() * scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    glyphs.draw(painter, QPointF(6, 40), {Face, 0, pixelSize, bold, italic}, QStringLiteral("Sharp Qj"), Qt::black);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

class TestSheetGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void screenScaleDrawsAtDevicePixels_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("2x") << 16 << 2.0 << false << false;
        QTest::newRow("1.5x") << 16 << 1.5 << false << false;
        QTest::newRow("2x synthetic bold italic") << 13 << 2.0 << true << true;
    }

    void screenScaleDrawsAtDevicePixels()
    {
        QFETCH(int, pixelSize);
        QFETCH(double, scale);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        if (!QFile::exists(Face))
            QSKIP("DejaVu Sans is not installed");
        SheetGlyphs glyphs;
        QVERIFY(glyphs.canDraw({Face, 0, pixelSize, bold, italic}));

        const QImage scaled = drawn(glyphs, pixelSize, scale, bold, italic);
        // The same text at the device size on a scale-1 screen, from the same cache.
        const int devicePixels = int(std::lround(pixelSize * scale));
        const QImage plain = drawn(glyphs, devicePixels, 1.0, bold, italic);
        // Ink boxes of the two agree in size, and the shapes are the same pixels.
        const auto ink = [](const QImage &image) {
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255))
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect scaledInk = ink(scaled);
        const QRect plainInk = ink(plain);
        QVERIFY(!scaledInk.isEmpty());
        QCOMPARE(scaledInk.height(), plainInk.height());
        QVERIFY(qAbs(scaledInk.width() - plainInk.width()) <= 2);
        // The first glyph ("S") alone, compared pixel for pixel: rendered, not enlarged.
        const QImage glyphScaled = scaled.copy(scaledInk.x(), scaledInk.y(), devicePixels / 2, scaledInk.height());
        const QImage glyphPlain = plain.copy(plainInk.x(), plainInk.y(), devicePixels / 2, plainInk.height());
        QCOMPARE(glyphScaled, glyphPlain);
    }
};

QTEST_MAIN(TestSheetGlyphs)
#include "tst_sheetglyphs.moc"
