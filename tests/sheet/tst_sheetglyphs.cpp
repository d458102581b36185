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

    void colourFaceInItsOwnColours_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QColor>>("colours");   // each covering a good part of the pictures
        QTest::addColumn<double>("advance");          // of the text, in ems
        QTest::addColumn<double>("height");           // of the ink, in ems
        QTest::addColumn<bool>("plain");              // the text ends in a plain outline glyph
        const QString data = QStringLiteral(TYPESHELF_TEST_DATA "/");
        // Its pictures are about an em wide and high; no one colour is theirs.
        QTest::newRow("CBDT bitmaps") << QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
                                      << QStringLiteral("😀⛵") << QList<QColor>() << 2.55 << 1.0 << false;
        // tests/data/make-colour-fonts.py: A blue with red inside, B green, squares of 0.7 em
        // on the baseline; x a plain outline; advances 0.8 em, space 0.3 em.
        const QList<QColor> squares = {QColor(40, 92, 220), QColor(230, 41, 13), QColor(10, 170, 92)};
        QTest::newRow("COLR layers") << data + "TypeshelfColourLayers.ttf" << QStringLiteral("AB x") << squares << 2.7
                                     << 0.7 << true;
        // At 40 pixels, one of its strikes' sizes, where FreeType scales no outline of it.
        QTest::newRow("sbix bitmaps") << data + "TypeshelfColourBitmaps.ttf" << QStringLiteral("AB x") << squares << 2.7
                                      << 0.7 << true;
    }

    // A colour face on the sheet: its pictures in their own colours whatever the text colour,
    // at the pixels asked for (the sheet draws them as the preview and the PDF do), and a glyph
    // of plain outline in the text's colour.
    void colourFaceInItsOwnColours()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QList<QColor>, colours);
        QFETCH(double, advance);
        QFETCH(double, height);
        QFETCH(bool, plain);
        if (!QFile::exists(file))
            QSKIP("the colour font is not installed");
        constexpr int em = 40, baseline = 55;
        SheetGlyphs glyphs;
        const SheetGlyphs::Run run{file, 0, em, false, false};
        QVERIFY(glyphs.canDraw(run));
        QImage image(200, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QColor textColour(90, 0, 90);
        const double drawnAdvance = glyphs.draw(painter, QPointF(10, baseline), run, text, textColour);
        painter.end();
        QVERIFY2(qAbs(drawnAdvance - advance * em) < 0.15 * advance * em, qPrintable(QString::number(drawnAdvance)));
        int coloured = 0, inText = 0;
        QList<int> near(colours.size(), 0);
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80)
                    ++coloured;
                for (qsizetype i = 0; i < colours.size(); ++i) {
                    const QColor &want = colours.at(i);
                    if (qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40 && qAbs(c.blue() - want.blue()) < 40)
                        ++near[i];
                }
                if (qAbs(c.red() - textColour.red()) < 30 && c.green() < 30 && qAbs(c.blue() - textColour.blue()) < 30)
                    ++inText;
                if (c != Qt::white)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(coloured > em * em / 2, qPrintable(QString::number(coloured)));
        for (qsizetype i = 0; i < colours.size(); ++i)   // every colour at least 0.08 em square
            QVERIFY2(near.at(i) > em * em * 0.08, qPrintable(QStringLiteral("colour %1: %2").arg(i).arg(near.at(i))));
        // The plain glyph (0.4 by 0.5 em) in the text's colour; no picture is.
        QVERIFY2(plain ? inText > em * em * 0.1 : inText == 0, qPrintable(QString::number(inText)));
        // As high as drawn, standing on the baseline.
        QVERIFY2(qAbs(ink.height() - height * em) < 0.3 * em && ink.bottom() >= baseline - 2 && ink.bottom() < baseline + 15,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.height()).arg(ink.bottom())));
    }
};

QTEST_MAIN(TestSheetGlyphs)
#include "tst_sheetglyphs.moc"
