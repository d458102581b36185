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

    // A colour face on the sheet: its pictures in their own colours whatever the text colour,
    // at the pixels asked for (the sheet draws them as the preview and the PDF do).
    void colourFaceInItsOwnColours()
    {
        const QString emoji = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
        if (!QFile::exists(emoji))
            QSKIP("Noto Color Emoji is not installed");
        SheetGlyphs glyphs;
        const SheetGlyphs::Run run{emoji, 0, 40, false, false};
        QVERIFY(glyphs.canDraw(run));
        QImage image(200, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const double advance = glyphs.draw(painter, QPointF(10, 55), run, QStringLiteral("😀⛵"), Qt::black);
        painter.end();
        QVERIFY2(advance > 2 * 40 && advance < 2 * 40 * 1.4, qPrintable(QString::number(advance)));
        int coloured = 0;
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80)
                    ++coloured;
                if (c != Qt::white)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(coloured > 40 * 40 / 2, qPrintable(QString::number(coloured)));
        // About an em high, standing on the baseline.
        QVERIFY2(ink.height() > 30 && ink.height() < 52 && ink.bottom() > 55 && ink.bottom() < 70,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.height()).arg(ink.bottom())));
    }
};

QTEST_MAIN(TestSheetGlyphs)
#include "tst_sheetglyphs.moc"
