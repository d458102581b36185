// The sheet's document (text, lines, positions, selection) and layout (tops, heights, widths,
// corrections), without a window: the layout's fonts are a table of metrics.
#include "SheetDocument.h"
#include "SheetLayout.h"

#include <QtTest>

namespace {

// Metrics by face name: the first letter of the face picks a row. Estimates and measured
// values differ, so a test sees which one the layout used.
class TableMetrics : public SheetMetrics
{
public:
    explicit TableMetrics(const SheetDocument &document) : m_document(document) {}

    struct Row { Vertical estimated; Vertical measured; double charWidth; };
    QHash<QString, Row> rows{
        {QStringLiteral("A"), {{8, 2}, {8, 2}, 5}},
        {QStringLiteral("B"), {{16, 4}, {20, 6}, 10}},
        {QStringLiteral("C"), {{16, 4}, {12, 3}, 4}},
    };
    int measuredCalls = 0;

    Vertical vertical(int attr, bool estimate) override
    {
        const Row r = row(attr);
        if (!estimate)
            ++measuredCalls;
        return estimate ? r.estimated : r.measured;
    }
    int pixelSize(int attr) override { return row(attr).estimated.ascent + row(attr).estimated.descent; }
    double advance(const QString &text, int attr) override { return text.size() * row(attr).charWidth; }
    Vertical emptyLine(bool) override { return {10, 3}; }

private:
    Row row(int attr) const { return rows.value(m_document.attributes(attr).face, rows.value(QStringLiteral("A"))); }
    const SheetDocument &m_document;
};

// Adds "face:text" items; "|" inside text stands for CR LF. Gives the first line changed.
int fill(SheetDocument &doc, const QStringList &items)
{
    int firstChanged = doc.lineCount() - 1;
    for (const QString &item : items) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        doc.setFace(item.left(colon));
        QString text = item.mid(colon + 1);
        text.replace(QLatin1Char('|'), QLatin1String("\r\n"));
        firstChanged = std::min(firstChanged, doc.append(text));
    }
    return firstChanged;
}

} // namespace

class TestSheetDocument : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("lineTexts");
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QStringList{} << QStringList{""} << "";
        QTest::newRow("one open line") << QStringList{"A:abc"} << QStringList{"abc"} << "abc";
        QTest::newRow("ended line") << QStringList{"A:abc|"} << QStringList{"abc", ""} << "abc\n";
        QTest::newRow("pieces join") << QStringList{"A:ab", "B:cd|ef|"} << QStringList{"abcd", "ef", ""} << "abcd\nef\n";
        QTest::newRow("blank lines") << QStringList{"A:||"} << QStringList{"", "", ""} << "\n\n";
        QTest::newRow("lone CR and LF are spaces") << QStringList{"A:a\nb\rc"} << QStringList{"a b c"} << "a b c";
        QTest::newRow("CR LF split over two runs") << QStringList{"A:a\r", "A:\nb"} << QStringList{"a  b"} << "a  b";
    }

    void lines()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, lineTexts);
        QFETCH(QString, plain);
        SheetDocument doc;
        fill(doc, items);
        QStringList texts;
        for (int i = 0; i < doc.lineCount(); ++i)
            texts << doc.lineText(i);
        QCOMPARE(texts, lineTexts);
        QCOMPARE(doc.plainText(), plain);
        QCOMPARE(doc.characterCount(), int(plain.size()));
        QCOMPARE(doc.runs().size(), items.size());
    }

    // A line ending carries the attributes of the run that holds it; clearing keeps the
    // current attributes.
    void attributesOfPiecesAndEndings()
    {
        SheetDocument doc;
        fill(doc, {"A:ab", "B:|", "C:x"});
        QCOMPARE(doc.line(0).pieces.size(), 1);
        QCOMPARE(doc.line(0).pieces.at(0).attributes.face, QStringLiteral("A"));
        QVERIFY(doc.line(0).ended);
        QCOMPARE(doc.line(0).ending.face, QStringLiteral("B"));
        QVERIFY(!doc.line(1).ended);
        QCOMPARE(doc.attributeCount(), 3);
        // The same set again is the same entry.
        fill(doc, {"A:y"});
        QCOMPARE(doc.attributeCount(), 3);
        doc.clear();
        QCOMPARE(doc.lineCount(), 1);
        QCOMPARE(doc.currentAttributes().face, QStringLiteral("A"));
        QCOMPARE(SheetDocument::defaultAttributes().face, QStringLiteral("MS Sans Serif"));
    }

    // A block's sample lines carry the face file each was made with, so the view draws that
    // face; its header and line endings carry none and ask the font source.
    void blockLinesCarryTheirFaces()
    {
        FontBlock block;
        block.name = QStringLiteral("F");
        block.header.text = QStringLiteral("-- F --");
        block.header.face = frameFace();
        block.header.role = TextRole::Frame;
        const StyledFace regular{QStringLiteral("/fonts/f.ttf"), 0, false, false};
        const StyledFace bold{QStringLiteral("/fonts/f.ttf"), 0, true, false};   // made bold
        BlockText line;
        line.text = QStringLiteral("Aa");
        line.face = QStringLiteral("F");
        line.drawFace = regular;
        block.lines.append(line);
        line.style = {true, false};
        line.drawFace = bold;
        block.lines.append(line);
        SheetDocument doc;
        doc.appendBlock(block, SampleSettings());
        QCOMPARE(doc.line(0).pieces.at(0).attributes.drawFace, StyledFace());
        QCOMPARE(doc.line(0).ending.drawFace, StyledFace());
        QCOMPARE(doc.line(1).pieces.at(0).attributes.drawFace, regular);
        QCOMPARE(doc.line(2).pieces.at(0).attributes.drawFace, bold);
        QCOMPARE(doc.line(3).ending.drawFace, StyledFace());
    }

    void positions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        // "-- A --" (0..6, ending 7), "sample" (8..13, ending 14), "" (15, ending 15), open line 16.
        QTest::newRow("inside the header") << 3 << 4 << 0 << "A";
        QTest::newRow("across an ending") << 5 << 10 << 0 << "--\nsa";
        QTest::newRow("a whole line with its ending") << 8 << 15 << 1 << "sample\n";
        QTest::newRow("the blank line") << 15 << 16 << 2 << "\n";
        QTest::newRow("everything") << 0 << 16 << 0 << "-- A --\nsample\n\n";
        QTest::newRow("reversed is empty") << 10 << 5 << 1 << "";
    }

    void positions()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, line);
        QFETCH(QString, text);
        SheetDocument doc;
        fill(doc, {"A:-- A --|sample||"});
        QCOMPARE(doc.lineOfPosition(from), line);
        QCOMPARE(doc.textBetween(from, to), text);
    }

    void caretKeys_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("down");
        // "a😀b" (the emoji is a surrogate pair: columns 1-2), then "xy".
        QTest::newRow("start") << 0 << 0 << 1 << 5;
        QTest::newRow("before the pair") << 1 << 0 << 3 << 6;
        QTest::newRow("after the pair") << 3 << 1 << 4 << 7;
        QTest::newRow("end of the line") << 4 << 3 << 5 << 7;
        QTest::newRow("last line stays") << 6 << 5 << 7 << 6;
    }

    void caretKeys()
    {
        QFETCH(int, position);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, down);
        SheetDocument doc;
        fill(doc, {QStringLiteral("A:a\U0001F600b|xy")});
        QCOMPARE(doc.positionLeft(position), left);
        QCOMPARE(doc.positionRight(position), right);
        QCOMPARE(doc.positionOnLine(position, doc.lineOfPosition(position) + 1), down);
    }

    void selection()
    {
        SheetDocument doc;
        fill(doc, {"A:one|two|"});
        QVERIFY(!doc.moveCaret(2, false));      // a caret move without a selection
        QVERIFY(doc.moveCaret(6, true));        // selecting
        QCOMPARE(doc.selectedText(), QStringLiteral("e\ntw"));
        QCOMPARE(doc.selectionStart(), 2);
        QVERIFY(doc.moveCaret(100, true));      // clamped to the end
        QCOMPARE(doc.caret(), doc.characterCount());
        QVERIFY(doc.moveCaret(0, false));       // the selection goes
        QVERIFY(!doc.hasSelection());
    }

    // Lines are laid out with estimates as they come; tops add up the heights.
    void layoutEstimates_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<QList<int>>("ascents");
        QTest::newRow("empty sheet: the own font") << QStringList{} << QList<int>{13} << QList<int>{10};
        QTest::newRow("one face") << QStringList{"A:x|y|"} << QList<int>{10, 10, 10} << QList<int>{8, 8, 8};
        QTest::newRow("tallest piece wins") << QStringList{"A:x", "B:y|"} << QList<int>{20, 20} << QList<int>{16, 16};
        QTest::newRow("ending counts") << QStringList{"A:x", "B:|", "A:z"} << QList<int>{20, 10} << QList<int>{16, 8};
        QTest::newRow("open line as the ending before") << QStringList{"B:x|"} << QList<int>{20, 20} << QList<int>{16, 16};
    }

    void layoutEstimates()
    {
        QFETCH(QStringList, items);
        QFETCH(QList<int>, heights);
        QFETCH(QList<int>, ascents);
        SheetDocument doc;
        TableMetrics metrics(doc);
        SheetLayout layout(doc, metrics);
        for (const QString &item : items)
            layout.update(fill(doc, {item}));
        QCOMPARE(layout.lineCount(), heights.size());
        qint64 top = 0;
        for (int i = 0; i < heights.size(); ++i) {
            QCOMPARE(layout.lineHeight(i), heights.at(i));
            QCOMPARE(layout.lineAscent(i), ascents.at(i));
            QCOMPARE(layout.lineTop(i), top);
            QCOMPARE(layout.lineAtY(top), i);
            QCOMPARE(layout.lineAtY(top + heights.at(i) - 1), i);
            top += heights.at(i);
        }
        QCOMPARE(layout.contentHeight(), top);
        QCOMPARE(metrics.measuredCalls, 0);   // nothing measured before it comes into view
    }

    // Measuring corrects heights; the view keeps showing what it showed: a correction above
    // moves the returned top by the change, one in or below the view leaves it.
    void correctionsKeepTheView_data()
    {
        QTest::addColumn<int>("measured");   // line measured
        QTest::addColumn<qint64>("viewTop");
        QTest::addColumn<qint64>("keptTop");
        // Lines: B(20, measured 26), C(20, measured 15), A(10) x 3 ... tops 0, 20, 40, 50, 60.
        QTest::newRow("above the view, taller") << 0 << qint64(45) << qint64(51);
        QTest::newRow("above the view, shorter") << 1 << qint64(45) << qint64(40);
        QTest::newRow("the line at the top") << 2 << qint64(45) << qint64(45);
        QTest::newRow("below the view") << 1 << qint64(5) << qint64(5);
    }

    void correctionsKeepTheView()
    {
        QFETCH(int, measured);
        QFETCH(qint64, viewTop);
        QFETCH(qint64, keptTop);
        SheetDocument doc;
        TableMetrics metrics(doc);
        SheetLayout layout(doc, metrics);
        fill(doc, {"B:big|", "C:small|", "A:a|a|a|"});
        layout.update(0);
        QCOMPARE(layout.lineTop(4), qint64(60));
        QCOMPARE(layout.measureLines(measured, measured, viewTop), keptTop);
        QVERIFY(layout.isMeasured(measured));
    }

    // Widths are estimated from the characters, then measured; the content width follows,
    // also when the widest line turns out narrower.
    void widths()
    {
        SheetDocument doc;
        TableMetrics metrics(doc);
        SheetLayout layout(doc, metrics);
        fill(doc, {QStringLiteral("B:%1|").arg(QString(10, QLatin1Char('w'))),
                   QStringLiteral("A:%1|").arg(QString(19, QLatin1Char('a')))});
        layout.update(0);
        // Estimates: about half an em per character (B's pixel size 20, A's 10).
        QCOMPARE(layout.lineWidth(0), 10 * 0.55 * 20);
        QCOMPARE(layout.contentWidth(), 10 * 0.55 * 20 + SheetLayout::LeftMargin);
        layout.takeWidthChanged();
        layout.measureLines(0, 0, 0);   // measured 10 x 10: now narrower than A's estimate
        QVERIFY(layout.takeWidthChanged());
        QCOMPARE(layout.lineWidth(0), 100.0);
        QCOMPARE(layout.contentWidth(), 19 * 0.55 * 10 + SheetLayout::LeftMargin);
        layout.measureLines(1, 1, 0);   // A measured 19 x 5
        QCOMPARE(layout.contentWidth(), 100.0 + SheetLayout::LeftMargin);
    }

    // Tops stay right through many corrections at any count (the heights are kept in a tree).
    void topsAtScale()
    {
        SheetDocument doc;
        TableMetrics metrics(doc);
        SheetLayout layout(doc, metrics);
        for (int i = 0; i < 3000; ++i)
            fill(doc, {QStringLiteral("%1:x|").arg(QLatin1Char("ABC"[i % 3]))});
        layout.update(0);
        for (int i = 0; i < 3000; i += 7)
            layout.measureLines(i, i, 0);
        qint64 top = 0;
        for (int i = 0; i < layout.lineCount(); ++i) {
            QCOMPARE(layout.lineTop(i), top);
            top += layout.lineHeight(i);
        }
        QCOMPARE(layout.lineAtY(layout.lineTop(2500) + 1), 2500);
        const auto [first, last] = layout.linesIn(layout.lineTop(100), 45);
        QCOMPARE(first, 100);
        QVERIFY(last > first && layout.lineTop(last) < layout.lineTop(100) + 45);
    }
};

QTEST_GUILESS_MAIN(TestSheetDocument)
#include "tst_sheetdocument.moc"
