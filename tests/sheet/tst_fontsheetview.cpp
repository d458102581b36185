// The sheet control: its line model, counted suspension, scroll bars, selection and painting.
#include "Fakes.h"
#include "FontconfigFontSource.h"
#include "FontSheetView.h"
#include "SheetLayout.h"

#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int pixelsNotOf(const QImage &image, QColor background)
{
    int count = 0;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != background)
                ++count;
    return count;
}

bool hasPixelNear(const QImage &image, QColor wanted)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            if (qAbs(c.red() - wanted.red()) < 40 && qAbs(c.green() - wanted.green()) < 40
                && qAbs(c.blue() - wanted.blue()) < 40)
                return true;
        }
    return false;
}

QImage paintOf(FontSheetView &view)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    view.viewport()->render(&image);
    return image;
}

void addLines(FontSheetView &view, int count)
{
    for (int i = 0; i < count; ++i)
        view.addText(QStringLiteral("line %1\r\n").arg(i));
}

} // namespace

class TestFontSheetView : public QObject
{
    Q_OBJECT

private slots:
    void lineEndsCarryTheirRunsAttributes()
    {
        FontSheetView view;
        view.setFace(QStringLiteral("DejaVu Sans"));
        view.setSize(20);
        view.addText(QStringLiteral("ab"));
        view.setStyle({true, false});
        view.addText(QStringLiteral("cd\r\nef\r\n"));
        view.setStyle({false, true});
        view.addText(QStringLiteral("\r\n"));
        view.addText(QStringLiteral("a\nb"));

        QCOMPARE(view.lineCount(), 4);
        const SheetLine first = view.line(0);
        QCOMPARE(first.pieces.size(), 2);
        QCOMPARE(first.pieces.at(0).text, QStringLiteral("ab"));
        QVERIFY(!first.pieces.at(0).attributes.bold);
        QCOMPARE(first.pieces.at(1).text, QStringLiteral("cd"));
        QVERIFY(first.ended && first.ending.bold && !first.ending.italic);
        QVERIFY(view.line(1).ending.bold);
        // An empty line made by a line ending alone has that ending's attributes.
        QVERIFY(view.line(2).pieces.isEmpty());
        QVERIFY(view.line(2).ending.italic);
        // Only CR LF ends a line; a lone LF stays inside it.
        QVERIFY(!view.line(3).ended);
        QCOMPARE(view.plainText(), QStringLiteral("abcd\nef\n\na b"));
        QCOMPARE(view.runs().size(), 4);
        QCOMPARE(view.characterCount(), int(view.plainText().size()));

        // Text without attributes takes the view's own font, 13 pixels high.
        FontSheetView fresh;
        fresh.addText(QStringLiteral("x"));
        QCOMPARE(fresh.runs().at(0).attributes.face, QStringLiteral("MS Sans Serif"));
        QCOMPARE(fresh.runs().at(0).attributes.pixelSize, 13);
        QVERIFY(fresh.runs().at(0).attributes.color.automatic);

        // Clearing keeps the current attributes for the next text.
        view.clear();
        QCOMPARE(view.lineCount(), 1);
        QCOMPARE(view.plainText(), QString());
        QVERIFY(view.currentAttributes().italic);
    }

    // Repainting is suspended in counted pairs: the outermost resume repaints once.
    void suspensionIsCounted()
    {
        FontSheetView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        const int before = view.paintCount();

        view.suspendRepaint();
        view.suspendRepaint();
        view.addText(QStringLiteral("few\r\nlines\r\n"));
        view.resumeRepaint();
        QVERIFY(view.isRepaintSuspended());
        QCoreApplication::processEvents();   // an update asked for would be painted now
        QCOMPARE(view.paintCount(), before);

        view.resumeRepaint();
        QVERIFY(!view.isRepaintSuspended());
        QTRY_COMPARE(view.paintCount(), before + 1);
        view.resumeRepaint();   // unmatched: no effect
        QVERIFY(!view.isRepaintSuspended());
    }

    // A long suspended build shows its first screenful once, as soon as it is in, then waits
    // for the resume.
    void firstScreenShownOnceWhileSuspended()
    {
        FontSheetView view;
        view.setPrefetchLines(0);   // no idle-time measuring: only the build's paints count
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A previous sheet, scrolled down with a selection: clearing it moves view and caret.
        addLines(view, 100);
        view.verticalScrollBar()->setValue(300);
        view.select(10, 20);
        QTRY_VERIFY(view.paintCount() > 0);
        QCoreApplication::processEvents();   // what the scroll and selection asked for is painted
        const int before = view.paintCount();

        view.suspendRepaint();
        view.clear();
        view.caretToEnd();
        for (int i = 0; i < 500; ++i) {
            view.addText(QStringLiteral("line %1\r\n").arg(i));
            QCoreApplication::processEvents();
        }
        // The first screen is shown once: the paint may come a moment after the request.
        QTRY_COMPARE(view.paintCount(), before + 1);
        view.resumeRepaint();
        QTRY_COMPARE(view.paintCount(), before + 2);
    }

    void scrollBarsOnlyWhenNeeded()
    {
        FontSheetView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        addLines(view, 3);
        QCoreApplication::processEvents();
        QVERIFY(!view.verticalScrollBar()->isVisible());
        QVERIFY(!view.horizontalScrollBar()->isVisible());

        addLines(view, 100);
        view.addText(QString(400, QLatin1Char('w')));
        QCoreApplication::processEvents();
        QVERIFY(view.verticalScrollBar()->isVisible());
        QVERIFY(view.horizontalScrollBar()->isVisible());
        // Every line is reachable by scrolling.
        QCOMPARE(view.verticalScrollBar()->maximum() + view.viewport()->height(), int(view.contentHeight()));

        view.clear();
        QCoreApplication::processEvents();
        QVERIFY(!view.verticalScrollBar()->isVisible());
    }

    // Widths are estimated until a line is painted, then measured: the scroll bar follows.
    void widthMeasuredWhenPainted()
    {
        FontSheetView view;
        view.resize(200, 100);
        view.setPrefetchLines(0);
        view.setFace(QStringLiteral("DejaVu Sans"));
        view.setSize(12);
        const QString narrow(300, QLatin1Char('i'));
        view.addText(narrow);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(qRound(12 * view.logicalDpiY() / 72.0));
        const qreal measured = QFontMetricsF(font).horizontalAdvance(narrow);
        QTRY_VERIFY(qAbs(view.contentWidth() - measured) < 4);
        QTRY_COMPARE(view.horizontalScrollBar()->maximum(),
                     int(view.contentWidth()) - view.viewport()->width());
    }

    void keyboardSelectionAndCopy()
    {
        FontSheetView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.addText(QStringLiteral("-- Alpha --\r\n  sample  \r\n\r\n"));
        view.caretToStart();

        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(view.selectedText(), QStringLiteral("-- "));
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(view.selectedText(), QStringLiteral("-- Alpha --\n  s"));
        QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(view.selectedText(), QStringLiteral("-- Alpha --\n  sample  "));
        QTest::keyClick(&view, Qt::Key_Left);
        QVERIFY(!view.hasSelection());

        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.selectionStart(), 0);
        QCOMPARE(view.selectionEnd(), view.characterCount());
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-- Alpha --\n  sample  \n\n"));

        // Typing changes nothing: the sheet is read-only.
        QTest::keyClicks(&view, QStringLiteral("xyz"));
        QCOMPARE(view.plainText(), QStringLiteral("-- Alpha --\n  sample  \n\n"));
    }

    void mouseSelects()
    {
        FontSheetView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setSize(12);
        addLines(view, 5);
        const int y0 = view.lineTop(0) + view.lineHeight(0) / 2;
        const int y2 = view.lineTop(2) + view.lineHeight(2) / 2;
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(1, y0));
        QTest::mouseMove(view.viewport(), QPoint(250, y2));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(250, y2));
        QCOMPARE(view.selectedText(), QStringLiteral("line 0\nline 1\nline 2"));
    }

    void paintsRealAndMissingFaces_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("throughFontconfig");   // faces and metrics from the font source
        QTest::addColumn<bool>("inkInView");   // tiny text has next to none; huge text starts above its baseline
        QTest::newRow("DejaVu Sans") << "DejaVu Sans" << 24 << false << true;
        QTest::newRow("DejaVu Sans, font source") << "DejaVu Sans" << 24 << true << true;
        QTest::newRow("missing face") << "No Such Face Anywhere" << 24 << false << true;
        QTest::newRow("missing face, font source") << "No Such Face Anywhere" << 24 << true << true;
        QTest::newRow("size 0") << "DejaVu Sans" << 0 << true << false;
        QTest::newRow("negative size") << "DejaVu Sans" << -12 << true << false;
        QTest::newRow("huge size") << "DejaVu Sans" << 2000000000 << true << false;
    }

    void paintsRealAndMissingFaces()
    {
        QFETCH(QString, face);
        QFETCH(int, size);
        QFETCH(bool, throughFontconfig);
        QFETCH(bool, inkInView);
        FontconfigFontSource fontconfig;
        FontSheetView view;
        if (throughFontconfig)
            view.setFontSource(&fontconfig);
        view.resize(400, 300);
        view.setBackgroundColor(Qt::white);
        view.setFace(QStringLiteral("Arial"));
        view.setSize(size);
        view.setColor({false, qRgb(0, 0, 200)});
        view.addText(QStringLiteral("-- %1 --").arg(face));
        view.setFace(face);
        view.addText(QStringLiteral("\r\n"));
        view.addText(QStringLiteral("Hamburgefonstiv\r\n"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QImage image = paintOf(view);
        if (inkInView) {
            QVERIFY(pixelsNotOf(image, Qt::white) > 20);
            QVERIFY(hasPixelNear(image, QColor(0, 0, 200)));
        }
        // Out-of-range sizes are drawn between 1 and 1638 points.
        QVERIFY(view.lineHeight(1) >= 1);
        QVERIFY(view.contentHeight() < 3 * 1638 * 2);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        paintOf(view);
    }

    // Automatic colour follows the palette's window-text colour, also after the text was added.
    void automaticColourFollowsPalette()
    {
        FontSheetView view;
        view.resize(300, 100);
        view.setBackgroundColor(Qt::white);
        view.setFace(QStringLiteral("DejaVu Sans"));
        view.setSize(28);
        view.addText(QStringLiteral("HHHH"));
        QPalette palette = view.palette();
        palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
        view.setPalette(palette);
        QVERIFY(hasPixelNear(paintOf(view), QColor(200, 0, 0)));
    }

    // The selection shows only while the sheet has the focus.
    void selectionShownOnlyWithFocus()
    {
        QWidget window;
        auto *other = new QLineEdit(&window);
        auto *view = new FontSheetView(&window);
        view->setGeometry(0, 30, 300, 100);
        view->setBackgroundColor(Qt::white);
        view->setFace(QStringLiteral("DejaVu Sans"));
        view->setSize(20);
        view->addText(QStringLiteral("HHHH\r\n"));
        view->selectAll();
        QPalette palette = view->palette();
        palette.setColor(QPalette::Highlight, QColor(0, 160, 0));
        view->setPalette(palette);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);

        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(!hasPixelNear(paintOf(*view), QColor(0, 160, 0)));
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QVERIFY(hasPixelNear(paintOf(*view), QColor(0, 160, 0)));
    }

    // Samples are drawn from the face file; a file removed while the sheet shows it is drawn
    // with the substitute, before and after it was first drawn.
    void removedFaceFileDrawsSubstitute_data()
    {
        QTest::addColumn<bool>("drawnBefore");
        QTest::newRow("removed before the first paint") << false;
        QTest::newRow("removed after painting") << true;
    }

    void removedFaceFileDrawsSubstitute()
    {
        QFETCH(bool, drawnBefore);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("Copy.ttf"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), copy));
        FakeFontSource fonts;
        FaceInfo face;
        face.file = copy;
        face.qtFamily = QStringLiteral("No Such Family Here");
        fonts.faces.insert(QStringLiteral("Copied"), face);
        FontSheetView view;
        view.setFontSource(&fonts);
        view.resize(400, 200);
        view.setBackgroundColor(Qt::white);
        view.setFace(QStringLiteral("Copied"));
        view.setSize(24);
        view.setColor({false, qRgb(0, 0, 200)});
        view.addText(QStringLiteral("Hamburgefonstiv\r\n"));
        if (drawnBefore)
            QVERIFY(hasPixelNear(paintOf(view), QColor(0, 0, 200)));
        QVERIFY(QFile::remove(copy));
        view.setStyle({true, false});   // a variant not drawn before
        view.addText(QStringLiteral("Hamburgefonstiv\r\n"));
        const QImage image = paintOf(view);
        QVERIFY(pixelsNotOf(image, Qt::white) > 20);
        QVERIFY(hasPixelNear(image, QColor(0, 0, 200)));
    }

    // Lines are measured when they come into view, and a correction above the view does not
    // move what it shows: the scroll position moves with it.
    void measuredInViewWithoutMovingIt()
    {
        FontSheetView view;   // no font source: heights estimated from the em, then measured
        view.setPrefetchLines(0);
        view.resize(300, 200);
        view.setFace(QStringLiteral("DejaVu Sans"));
        view.setSize(12);
        addLines(view, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.layout().isMeasured(0));
        QVERIFY(!view.layout().isMeasured(300));
        view.verticalScrollBar()->setValue(view.lineTop(300));
        QTRY_VERIFY(view.layout().isMeasured(300));
        QCOMPARE(view.firstVisibleLine(), 300);
        const int top = view.verticalScrollBar()->value();
        QCOMPARE(top, view.lineTop(300));
        // Lines above are measured at idle time: they grow, and the view's top moves with them.
        view.setPrefetchLines(60);
        view.verticalScrollBar()->setValue(top + 1);
        view.verticalScrollBar()->setValue(top);
        QTRY_VERIFY(view.layout().isMeasured(250));
        QCOMPARE(view.firstVisibleLine(), 300);
        QCOMPARE(view.verticalScrollBar()->value(), view.lineTop(300));
        QVERIFY(view.lineTop(300) != top);
    }

    // Line heights come from the face metrics when a font source is given, not from Qt.
    void lineHeightsFromFaceMetrics()
    {
        FakeFontSource fonts;
        FaceInfo tall;
        tall.ascent = 1.5;
        tall.descent = 0.5;
        fonts.faces.insert(QStringLiteral("Tall"), tall);
        FontSheetView view;
        view.setFontSource(&fonts);
        view.setFace(QStringLiteral("Tall"));
        view.setSize(72);   // 96 px at 96 dpi
        view.addText(QStringLiteral("x\r\n"));
        const int px = qRound(72 * view.logicalDpiY() / 72.0);
        QCOMPARE(view.lineHeight(0), qCeil(1.5 * px) + qCeil(0.5 * px));
        view.setFace(QStringLiteral("Other"));
        view.setSize(10);
        view.addText(QStringLiteral("x\r\n"));
        QVERIFY(view.lineHeight(1) < view.lineHeight(0));
        QCOMPARE(view.lineTop(1), view.lineHeight(0));
    }
};

QTEST_MAIN(TestFontSheetView)
#include "tst_fontsheetview.moc"
