// The plan of a PDF line: which glyphs stand as text for which characters, where and how, and
// which are drawn as outlines, for lines shaped as HarfBuzz shapes them.
#include "PdfWriterLinePlan.h"

#include <QtTest>

namespace {

// Glyphs as "id@cluster+advance", with "=own" for a glyph's own advance where it differs from
// the advance it was shaped with, "^rise" for a raised glyph and a leading "<" for one shaped in
// a right-to-left run; visual order.
ShapedLine shapedLine(const QString &glyphs, QHash<quint32, double> &own)
{
    ShapedLine line;
    static const QRegularExpression glyph(QStringLiteral("^(<?)(\\d+)@(\\d+)\\+([\\d.]+)(?:=([\\d.]+))?(?:\\^([-\\d.]+))?$"));
    for (const QString &item : glyphs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = glyph.match(item);
        if (!m.hasMatch())
            qFatal("bad glyph %s", qPrintable(item));
        ShapedGlyph g;
        g.rightToLeft = !m.captured(1).isEmpty();
        g.glyph = m.captured(2).toUInt();
        g.cluster = m.captured(3).toInt();
        g.xAdvance = m.captured(4).toDouble();
        g.yOffset = m.captured(6).toDouble();
        own[g.glyph] = m.captured(5).isEmpty() ? g.xAdvance : m.captured(5).toDouble();
        line.width += g.xAdvance;
        line.glyphs.append(g);
    }
    line.rightToLeft = !line.glyphs.isEmpty() && line.glyphs.first().rightToLeft;
    return line;
}

QString number(double value) { return QString::number(std::abs(value) < 1e-9 ? 0 : value, 'g', 3); }

// Pieces as "id'characters'@target" with "w" its width where it has one of its own, "^" its
// rise, "~" invisible, "*" its stretch, "c" a companion font's codes over "/room"; outlines
// after a bar as "o id@x,y".
QString described(const LinePlan &plan)
{
    QStringList out;
    for (const LinePiece &p : plan.pieces) {
        QString piece = p.companion ? QStringLiteral("c") : QString::number(p.glyph);
        piece += QLatin1Char('\'') + p.characters + QLatin1String("'@") + number(p.target);
        if (p.width >= 0)
            piece += QLatin1Char('w') + QString::number(p.width);
        if (!p.keepRise && std::abs(p.yOffset) > 1e-9)
            piece += QLatin1Char('^') + number(p.yOffset);
        if (p.invisible && !p.companion)
            piece += QLatin1Char('~');
        if (p.stretch > 0)
            piece += QLatin1Char('*') + number(p.stretch);
        if (p.companion)
            piece += QLatin1Char('/') + number(p.room);
        out.append(piece);
    }
    if (!plan.outlines.isEmpty()) {
        out.append(QStringLiteral("|"));
        for (const LineOutline &o : plan.outlines)
            out.append(QStringLiteral("o%1@%2,%3").arg(o.glyph).arg(number(o.x), number(o.y)));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class LinePlanTest : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void closingMarks_data();
    void closingMarks();
};

void LinePlanTest::plan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("glyphs");
    QTest::addColumn<bool>("freeCodes");    // else a companion font carries what codes cannot
    QTest::addColumn<bool>("readBack");     // read back from its glyphs (no ActualText)
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("closes");       // with the mark of its own direction at its end

    QTest::newRow("a glyph a character") << "ab" << "1@0+0.5 2@1+0.5" << true << false << "1'a'@0 2'b'@0.5" << false;
    // A code standing for several characters reads as garbage in Ghostscript: the ligature
    // carries its first letter, a little narrower, and invisible codes the others at its end.
    QTest::newRow("ligature, free codes") << "ffi" << "7@0+0.9" << true << false
                                          << "7'f'@0w890 7'f'@0.89~*0.00556 7'i'@0.895~*0.00556" << false;
    QTest::newRow("ligature, companion font") << "ffi" << "7@0+0.9" << false << false
                                              << "7'f'@0 c'f'@0.89/0.005 c'i'@0.895/0.005" << false;
    // A base and its mark: the advancing glyph carries the cluster, the mark is drawn.
    QTest::newRow("base and mark") << "e\u0301" << "3@0+0.5 4@0+0" << false << false
                                   << "3'e'@0 c'\u0301'@0.495/0.005 | o4@0.5,0" << false;
    // Several advancing glyphs of one cluster: all drawn, the widest carries the characters as
    // invisible text stretched over the cluster.
    QTest::newRow("cluster of two advancing glyphs") << "ab" << "1@0+0.4 2@0+0.6" << true << false
                                                     << "2'a'@0~*0.833 2'b'@0.5~*0.833 | o1@0,0 o2@0.4,0" << false;
    // Typed order: a right-to-left run from its right end.
    QTest::newRow("right-to-left run") << "\u05d0\u05d1" << "<6@1+0.5 <5@0+0.5" << true << true
                                       << "5'\u05d0'@0.5 6'\u05d1'@0" << false;
    // A letter and its mark in one right-to-left cluster: the letter carries its own character
    // and an invisible code just left of it (where the run goes on) the mark's; the mark is drawn.
    QTest::newRow("letter and mark, one cluster") << "\u05d1\u05b8" << "<9@0+0^0.2 <6@0+0.5" << true << true
                                                  << "6'\u05d1'@0 6'\u05b8'@-0.005~*0.01 | o9@0,0.2" << false;
    // A raised mark of its own cluster in a line read back from its glyphs: drawn, its text
    // invisible on the baseline just left of its letter (poppler takes raised text for a line).
    QTest::newRow("raised mark, own cluster") << "\u05d1\u05b8" << "<9@1+0^0.2 <6@0+0.5" << true << true
                                              << "6'\u05d1'@0 9'\u05b8'@-0.01~ | o9@0,0.2" << false;
    // The mark of the line's own direction ends a line read back from its glyphs, written first
    // at its end as it stands, next to no width: a glyph 0 code, or the companion font's.
    QTest::newRow("closing mark") << "\u05d0." << "<11@1+0.3 <5@0+0.5" << true << true
                                  << "0'\u200f'@-0.01~*0.0002 5'\u05d0'@0.3 11'.'@0" << true;
    QTest::newRow("closing mark, companion font") << "\u05d0." << "<11@1+0.3 <5@0+0.5" << false << true
                                                  << "c'\u200f'@-0.01/0 5'\u05d0'@0.3 11'.'@0" << true;
    QTest::newRow("no glyphs") << "" << "" << true << false << "" << false;
}

void LinePlanTest::plan()
{
    QFETCH(QString, text);
    QFETCH(QString, glyphs);
    QFETCH(bool, freeCodes);
    QFETCH(bool, readBack);
    QFETCH(QString, expected);
    QHash<quint32, double> own;
    const ShapedLine line = shapedLine(glyphs, own);
    const LinePlanFace face{[&own](quint32 glyph) { return own.value(glyph, 0.5); }, freeCodes, !freeCodes};
    QFETCH(bool, closes);
    const QChar mark = closes ? closingMark(text, line.rightToLeft, PageDirection::LeftToRight) : QChar();
    QCOMPARE(described(planLine(line, text, face, readBack, mark)), expected);
}

void LinePlanTest::closingMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("page");   // PageDirection
    QTest::addColumn<int>("mark");   // 0: none
    const int ltr = int(PageDirection::LeftToRight), rtl = int(PageDirection::RightToLeft), both = int(PageDirection::Both);
    QTest::newRow("own page") << "(\u05e9\u05dc\u05d5\u05dd)" << true << rtl << 0;
    QTest::newRow("bracket at the end") << "(\u05e9\u05dc\u05d5\u05dd)" << true << ltr << 0x200F;
    QTest::newRow("letter at the end") << "\u05e9\u05dc\u05d5\u05dd" << true << both << 0;
    QTest::newRow("full stop, left to right") << "abc." << false << rtl << 0x200E;
    QTest::newRow("digit ends a left-to-right line") << "abc 12" << false << rtl << 0;
    QTest::newRow("trailing spaces") << "abc   " << false << rtl << 0;
    QTest::newRow("spaces only") << "   " << false << rtl << 0;
}

void LinePlanTest::closingMarks()
{
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    QFETCH(int, page);
    QFETCH(int, mark);
    QCOMPARE(int(closingMark(text, rightToLeft, PageDirection(page)).unicode()), mark);
}

QTEST_GUILESS_MAIN(LinePlanTest)
#include "tst_lineplan.moc"
