// The canvas's line model, with fake faces whose ascent and descent are known exactly.
#include "BaseReport.h"
#include "Fakes.h"

#include <QtTest>

namespace {

// Checks the canvas's line arithmetic, tab stops and recorded drawing against positions worked out
// by hand in inches. A fake font source fixes the descent, so the expected baseline, line height
// and descent follow from the point size alone; the ink rows add real glyph extents from a test
// font. A test builds the faces first, then a canvas that points at them, and calls beginReport
// before it selects fonts or draws. Line-model cases are short scripts played by run, while
// drawing cases read the document that endReport returns.
FakeFontSource facesWithDescent(double descentPerEm)
{
    FakeFontSource faces;
    // Arial has to be among the faces because the canvas starts on it: with 0.25 em its first
    // descent is 0.25 × 10/72 = 0.0347 in. F and G share one descent, so a row that changes
    // between them sees the effect of size alone.
    for (const char *name : {"Arial", "F", "G"}) {
        FaceInfo face;
        face.qtFamily = QStringLiteral("DejaVu Sans");
        face.descent = descentPerEm;
        faces.faces.insert(QString::fromLatin1(name), face);
    }
    // Glyphs taller than a line of 1.2 em, as Kufi and Nastaliq Arabic have: H, I, O and T reach
    // 1.46 em above the baseline and 0.66 em below it (tests/data/make-tall-font.py).
    FaceInfo tall;
    // This face comes from a file instead of an installed family, since the ink rows depend on the
    // real outlines of its glyphs.
    tall.file = QStringLiteral(TYPESHELF_TEST_DATA "/TypeshelfTall.ttf");
    tall.descent = descentPerEm;
    faces.faces.insert(QStringLiteral("Tall"), tall);
    return faces;
}

// Landscape: the width is fixed at 11 in and only the height varies, because the height sets how
// many lines fit.
PaperGeometry letter(double height = 8.5)
{
    PaperGeometry paper;
    paper.width = 11;
    paper.height = height;
    return paper;
}

// Runs a small script: "font NAME SIZE", "fit", "advance", "bold 0|1", "ink TEXT" (the lines to
// come show TEXT, regular).
void run(TBaseReport &canvas, const QString &script)
{
    // Empty parts are skipped, so an empty script leaves the canvas as beginReport set it. Steps
    // are split at single spaces, so a font name or an ink text must be one word. An unknown step
    // fails through QFAIL, which returns from this helper but not from the test that called it.
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.trimmed().split(QLatin1Char(' '));
        if (words[0] == QLatin1String("font"))
            canvas.UseFont(words[1], words[2].toDouble());
        else if (words[0] == QLatin1String("fit"))
            canvas.FitLineToFont();
        else if (words[0] == QLatin1String("advance"))
            canvas.AdvanceLine();
        else if (words[0] == QLatin1String("bold"))
            canvas.UseBold(words[1] == QLatin1String("1"));
        else if (words[0] == QLatin1String("ink"))
            canvas.MeasureLineInk(words[1], {StyleSet{false, false}});
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Every test makes its own faces and canvas, so no state passes between
// tests or rows.
class CanvasTest : public QObject
{
    Q_OBJECT

private slots:
    void lineModel_data();
    void lineModel();
    void remainingLines_data();
    void remainingLines();
    void useFontResetsStyle();
    void useFontIgnoresSizeZeroOrLess_data();
    void useFontIgnoresSizeZeroOrLess();
    void tabStop_data();
    void tabStop();
    void tabbedTextIsDrawnInPieces();
    void drawnTextRecordsFontAndPosition();
};

// A line is 1.2 em high, which is size/60 in inches: 12 pt gives 0.2, 20 pt gives 0.3333. The
// expected y is the baseline, so it is top + h - d.
void CanvasTest::lineModel_data()
{
    QTest::addColumn<double>("descentEm");
    QTest::addColumn<QString>("script");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("d");

    // The canvas starts on Arial 10: h = 1/6 in, d = 0.25 × 10/72 in, top of line at 0.5 in.
    QTest::newRow("first line, 10 pt") << 0.25 << "" << 0.5 + 1.0 / 6 - 0.25 * 10 / 72 << 1.0 / 6 << 0.25 * 10 / 72;
    // Fitting moves the baseline so that the top stays at 0.5: 0.5 + 0.2 - 0.0417 = 0.6583.
    QTest::newRow("refit to 12 pt keeps the top") << 0.25 << "font F 12; fit" << 0.5 + 0.2 - 0.25 * 12 / 72 << 0.2
                                                  << 0.25 * 12 / 72;
    QTest::newRow("selecting alone refreshes nothing") << 0.25 << "font F 12" << 0.5 + 1.0 / 6 - 0.25 * 10 / 72
                                                       << 1.0 / 6 << 0.25 * 10 / 72;
    // Without a fit the old baseline is kept and the new height is added to it: 0.6319 + 0.2 =
    // 0.8319. Here the top of the line is not preserved, unlike after a fit.
    QTest::newRow("advance takes the new height") << 0.25 << "font F 12; advance"
                                                  << 0.5 + 1.0 / 6 - 0.25 * 10 / 72 + 0.2 << 0.2 << 0.25 * 12 / 72;
    // After the advance the 12 pt line spans 0.7 to 0.9. The fit to 10 pt keeps 0.7 as the top, so
    // the baseline becomes 0.7 + 0.1667 - 0.0278 = 0.8389.
    QTest::newRow("12 pt back to 10 pt") << 0.2 << "font F 12; fit; advance; font G 10; fit"
                                         << 0.5 + 0.2 + 0.2 - 0.2 + 1.0 / 6 - 0.2 * 10 / 72 << 1.0 / 6 << 0.2 * 10 / 72;
    QTest::newRow("size 0 keeps 12 pt in force") << 0.2 << "font F 12; fit; font G 0; advance"
                                                 << 0.5 + 0.2 - 0.2 * 12 / 72 + 0.2 << 0.2 << 0.2 * 12 / 72;
    QTest::newRow("size -3 keeps 12 pt in force") << 0.2 << "font F 12; fit; font G -3; fit"
                                                  << 0.5 + 0.2 - 0.2 * 12 / 72 << 0.2 << 0.2 * 12 / 72;
    QTest::newRow("no descent") << 0.0 << "font F 12; fit; advance; advance" << 0.5 + 0.2 + 0.4 << 0.2 << 0.0;
    // Glyphs taller than the line: it grows to hold them, its top kept by the refit (20 pt:
    // 1.46 em above is 0.40556 in, past h - d; 0.66 em below is 0.18333 in, past d).
    const double above = 1.46 * 20 / 72, below = 0.66 * 20 / 72;
    QTest::newRow("taller glyphs refit") << 0.25 << "font Tall 20; ink HIT; fit" << 0.5 + above << above + below
                                         << below;
    // Both advances use the grown height of 0.5889, not the 0.3333 of the model: 0.9056 + 2 ×
    // 0.5889 = 2.0833.
    QTest::newRow("taller glyphs advance by their extent") << 0.25 << "font Tall 20; ink HIT; fit; advance; advance"
                                                           << 0.5 + above + 2 * (above + below) << above + below << below;
    // The two sides grow separately: the descent of 0.1944 already exceeds the ink's 0.1833 and
    // stays, while the ascent rises to 0.4056, so h is 0.6.
    QTest::newRow("the font's deeper descent stays") << 0.7 << "font Tall 20; ink HIT; fit" << 0.5 + above
                                                     << above + 0.7 * 20 / 72 << 0.7 * 20 / 72;
    QTest::newRow("glyphs within the line keep the model") << 0.25 << "font Tall 20; ink x; fit"
                                                           << 0.5 + 20.0 / 60 - 0.25 * 20 / 72 << 20.0 / 60 << 0.25 * 20 / 72;
    // Selecting a font drops the measurement even when the face and size are the same, so ink has
    // to be measured after the font step and before the fit.
    QTest::newRow("selecting a font forgets the ink") << 0.25 << "font Tall 20; ink HIT; font Tall 20; fit"
                                                      << 0.5 + 20.0 / 60 - 0.25 * 20 / 72 << 20.0 / 60 << 0.25 * 20 / 72;
    QTest::newRow("back to the model below taller glyphs") << 0.25 << "font Tall 20; ink HIT; fit; font F 12; fit"
                                                           << 0.5 + 0.2 - 0.25 * 12 / 72 << 0.2 << 0.25 * 12 / 72;
}

void CanvasTest::lineModel()
{
    QFETCH(double, descentEm);
    QFETCH(QString, script);
    QFETCH(double, y);
    QFETCH(double, h);
    QFETCH(double, d);
    FakeFontSource faces = facesWithDescent(descentEm);
    TBaseReport canvas(letter(), &faces);
    canvas.beginReport();
    run(canvas, script);
    // y is a running sum over the script's steps, so it gets a wider tolerance than h and d.
    QVERIFY2(qAbs(canvas.y() - y) < 1e-9, qPrintable(QString::number(canvas.y(), 'f', 9)));
    QVERIFY(qAbs(canvas.lineHeight() - h) < 1e-12);
    QVERIFY(qAbs(canvas.lineDescent() - d) < 1e-12);
}

// The count includes the current line: 36 whole steps fit below the first line, which makes 37.
// The lower limit is 0.5 in above the paper's edge.
void CanvasTest::remainingLines_data()
{
    QTest::addColumn<double>("paperHeight");
    QTest::addColumn<int>("advances");
    QTest::addColumn<int>("remaining");

    // 12 pt without descent: the first line's bottom is 0.7 in, each advance 0.2 in.
    QTest::newRow("first line, letter") << 8.5 << 0 << 37;        // (8.0 - 0.7) / 0.2 = 36.5
    QTest::newRow("last line that fits") << 8.5 << 36 << 1;       // bottom 7.9
    QTest::newRow("first line past the limit") << 8.5 << 37 << 0; // bottom 8.1
    // 0.7 + 36 × 0.2 meets the limit of 7.9 exactly, and the line must still count although
    // repeated additions of 0.2 carry rounding errors.
    QTest::newRow("bottom exactly on the limit") << 8.4 << 36 << 1;
    QTest::newRow("just past an exact limit") << 8.4 << 37 << 0;
    // The bottom would be at 12.7 in, and the count must stay at 0 instead of going negative.
    QTest::newRow("far beyond the paper") << 8.5 << 60 << 0;
}

void CanvasTest::remainingLines()
{
    QFETCH(double, paperHeight);
    QFETCH(int, advances);
    QFETCH(int, remaining);
    FakeFontSource faces = facesWithDescent(0.0);
    TBaseReport canvas(letter(paperHeight), &faces);
    canvas.beginReport();
    canvas.UseFont(QStringLiteral("F"), 12);
    canvas.FitLineToFont();
    for (int i = 0; i < advances; ++i)
        canvas.AdvanceLine();
    QCOMPARE(canvas.RemainingLines(), remaining);
}

void CanvasTest::useFontResetsStyle()
{
    FakeFontSource faces = facesWithDescent(0.2);
    TBaseReport canvas(letter(), &faces);
    canvas.beginReport();
    canvas.UseBold(true);
    canvas.UseItalic(true);
    canvas.UseFontColor(Qt::red);
    canvas.UseFont(QStringLiteral("F"), 14);
    const TBaseReport::Font &font = canvas.currentFont();
    QCOMPARE(font.face, QStringLiteral("F"));
    QCOMPARE(font.size, 14.0);
    QVERIFY(!font.bold && !font.italic && !font.underline && !font.strikeOut);
    QCOMPARE(font.colour, QColor(Qt::black));
}

void CanvasTest::useFontIgnoresSizeZeroOrLess_data()
{
    QTest::addColumn<double>("size");
    QTest::newRow("0") << 0.0;
    QTest::newRow("-3") << -3.0;
}

// A size of zero or less makes UseFont ignore the whole call: the new face is not taken, and bold
// and colour survive where a valid size would reset them.
void CanvasTest::useFontIgnoresSizeZeroOrLess()
{
    QFETCH(double, size);
    FakeFontSource faces = facesWithDescent(0.2);
    TBaseReport canvas(letter(), &faces);
    canvas.beginReport();
    canvas.UseFont(QStringLiteral("F"), 11);
    canvas.UseBold(true);
    canvas.UseFontColor(Qt::blue);
    canvas.UseFont(QStringLiteral("G"), size);
    const TBaseReport::Font &font = canvas.currentFont();
    QCOMPARE(font.face, QStringLiteral("F"));
    QCOMPARE(font.size, 11.0);
    QVERIFY(font.bold);
    QCOMPARE(font.colour, QColor(Qt::blue));
}

void CanvasTest::tabStop_data()
{
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("stop");
    // Stops every 0.5 in from x = 0.5; the stop must lie more than 0.001 in beyond the text.
    QTest::newRow("nothing before the tab") << 0.5 << 1.0;
    QTest::newRow("0.0011 short of a stop") << 0.9989 << 1.0;
    // In doubles 1.0 - 0.999 comes out slightly above 0.001, so a plain comparison of that gap
    // with 0.001 would wrongly return 1.0.
    QTest::newRow("exactly 0.001 short of a stop") << 0.999 << 1.5;
    QTest::newRow("within 0.001 of a stop") << 0.9995 << 1.5;
    QTest::newRow("on a stop") << 1.0 << 1.5;
    QTest::newRow("between stops") << 1.2 << 1.5;
    QTest::newRow("far along") << 3.01 << 3.5;
}

void CanvasTest::tabStop()
{
    QFETCH(double, end);
    QFETCH(double, stop);
    QVERIFY2(qAbs(TBaseReport::nextTabStop(0.5, end) - stop) < 1e-12,
             qPrintable(QString::number(TBaseReport::nextTabStop(0.5, end))));
}

void CanvasTest::tabbedTextIsDrawnInPieces()
{
    FakeFontSource faces = facesWithDescent(0.2);
    TBaseReport canvas(letter(), &faces);
    canvas.beginReport();
    canvas.UseFont(QStringLiteral("F"), 10);
    canvas.DrawLeftAligned(QStringLiteral("\tX"), 0.5);
    // The first tab leads from the end of "A" to 1.0; the second starts on that stop and so moves
    // on to 1.5, where "B" is expected.
    canvas.DrawLeftAligned(QStringLiteral("A\t\tB"), 0.5);   // "A" is far narrower than 0.5 in
    canvas.DrawLeftAligned(QStringLiteral("a\tb"), 2.0);      // stops count from x, not the margin
    const ReportDocument doc = canvas.endReport(QString());
    const QList<DrawnText> &texts = doc.pages.at(0).texts;
    // X, A, B, a and b: tabs only move the position, and neither a leading tab nor two in a row
    // produce an empty piece.
    QCOMPARE(texts.size(), 5);
    QCOMPARE(texts[0].text, QStringLiteral("X"));
    QCOMPARE(texts[0].x, 1.0);
    QCOMPARE(texts[1].text, QStringLiteral("A"));
    QCOMPARE(texts[1].x, 0.5);
    QCOMPARE(texts[2].text, QStringLiteral("B"));
    QCOMPARE(texts[2].x, 1.5);
    QCOMPARE(texts[3].x, 2.0);
    QCOMPARE(texts[4].x, 2.5);
    for (const DrawnText &text : texts)
        QVERIFY(!text.text.contains(QLatin1Char('\t')));
}

void CanvasTest::drawnTextRecordsFontAndPosition()
{
    FakeFontSource faces = facesWithDescent(0.25);
    TBaseReport canvas(letter(), &faces);
    canvas.beginReport();
    canvas.UseFont(QStringLiteral("F"), 12);
    canvas.FitLineToFont();
    // Bold and colour are set after UseFont, which would reset them.
    canvas.UseBold(true);
    canvas.UseFontColor(Qt::darkGreen);
    canvas.DrawCentred(QStringLiteral("title"), canvas.PaperWidth() / 2);
    canvas.DrawLeftAligned(QString(), canvas.MarginLeft());   // an empty text draws nothing
    const ReportDocument doc = canvas.endReport(QStringLiteral("T"));
    QCOMPARE(doc.title, QStringLiteral("T"));
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(doc.pages[0].texts.size(), 1);
    const DrawnText &text = doc.pages[0].texts[0];
    QCOMPARE(text.face, QStringLiteral("F"));
    QCOMPARE(text.family, QStringLiteral("DejaVu Sans"));
    QVERIFY(text.centred && text.bold && !text.italic);
    // For centred text x is the centre, 11 / 2, not the left edge.
    QCOMPARE(text.x, 5.5);
    QVERIFY(qAbs(text.baseline - (0.5 + 0.2 - 0.25 * 12 / 72)) < 1e-12);
    QVERIFY(qAbs(text.descent - 0.25 * 12 / 72) < 1e-12);
    QCOMPARE(text.colour, QColor(Qt::darkGreen));
}

QTEST_MAIN(CanvasTest)
#include "tst_canvas.moc"
