// A font's proof opened from the sheet (Enter on its block, a double click): one window per
// font, whose waterfall follows the feature boxes and the axis sliders as the shaper does.
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "ProofWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <hb.h>

#include <memory>

namespace {

const QString kFace = QStringLiteral("Typeshelf Proof");

// The glyph ids HarfBuzz gives the test face's glyph names: the test's own reading of the file.
quint32 glyphNamed(const char *name)
{
    hb_blob_t *blob = hb_blob_create_from_file(TYPESHELF_TEST_DATA "/TypeshelfProof-VF.ttf");
    hb_face_t *face = hb_face_create(blob, 0);
    hb_font_t *font = hb_font_create(face);
    hb_codepoint_t glyph = 0;
    hb_font_get_glyph_from_name(font, name, -1, &glyph);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return glyph;
}

QList<quint32> glyphIds(const ShapedLine &line)
{
    QList<quint32> ids;
    for (const ShapedGlyph &glyph : line.glyphs)
        ids << glyph.glyph;
    return ids;
}

int blockOf(const FontSheetView *sheet, const QString &name)
{
    for (int i = 0; i < sheet->fontBlockCount(); ++i) {
        if (sheet->fontBlockName(i) == name)
            return i;
    }
    return -1;
}

int proofWindowCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<ProofWindow *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

} // namespace

class WindowProofTest : public QObject
{
    Q_OBJECT

private slots:
    void proofFollowsFeaturesAndAxes();
};

void WindowProofTest::proofFollowsFeaturesAndAxes()
{
    FontconfigFontSource fonts;
    FakePrinterSource printers;
    printers.names = {QStringLiteral("Office")};
    FakePrintServer printServer;
    TFontsPrinterForm w(fonts, printers, printServer);
    w.EditText->setText(QStringLiteral("HOT TOO"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(QTest::qWaitFor([&] { return w.FontsShown && blockOf(w.FontsRichEdit, kFace) >= 0; }, 20000));

    // Enter on the font's block opens its proof.
    w.FontsRichEdit->setFocus();
    w.FontsRichEdit->moveToFontBlock(blockOf(w.FontsRichEdit, kFace));
    QTest::keyClick(w.FontsRichEdit, Qt::Key_Return);
    ProofWindow *proof = ProofWindow::find(kFace);
    QVERIFY(proof);
    QVERIFY(proof->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return proof->detailsReady(); }, 20000));

    const quint32 H = glyphNamed("H"), O = glyphNamed("O"), T = glyphNamed("T"), space = glyphNamed("space");
    const quint32 barred = glyphNamed("O.barred"), heavy = glyphNamed("O.heavy");
    QVERIFY(barred != 0 && heavy != 0 && O != 0);
    const auto expected = [&](quint32 o) { return QList<quint32>{H, o, T, space, T, o, o}; };
    ProofWaterfall *waterfall = proof->waterfall();
    const ShapedLine regular = waterfall->shapedLine();
    QCOMPARE(glyphIds(regular), expected(O));

    // ss01 ("Barred O") checked: every O becomes the barred one.
    auto *ss01 = proof->findChild<QCheckBox *>(QStringLiteral("feature:ss01"));
    QVERIFY(ss01);
    QVERIFY(ss01->text().contains(QStringLiteral("Barred O")));
    QVERIFY(!ss01->isChecked());
    ss01->click();
    QCOMPARE(glyphIds(waterfall->shapedLine()), expected(barred));

    // The weight axis moved to 700: from 600 up the face draws its heavy O (rvrn), the barred set
    // no longer applies, and the letters grow wider.
    auto *weight = proof->findChild<QSlider *>(QStringLiteral("axis:wght"));
    QVERIFY(weight);
    QCOMPARE(weight->value(), 375);   // the default, 400, of 100 to 900
    weight->setValue(750);
    QVERIFY(waterfall->variations().contains("wght=700"));
    const ShapedLine bold = waterfall->shapedLine();
    QCOMPARE(glyphIds(bold), expected(heavy));
    QVERIFY(bold.glyphs.first().xAdvance > regular.glyphs.first().xAdvance);

    // Back to 300 with the box unchecked: the plain O again, narrower than at the default.
    weight->setValue(250);
    ss01->click();
    const ShapedLine light = waterfall->shapedLine();
    QCOMPARE(glyphIds(light), expected(O));
    QVERIFY(light.glyphs.first().xAdvance < regular.glyphs.first().xAdvance);

    // A double click on the block raises the same window: one proof per font.
    const int block = blockOf(w.FontsRichEdit, kFace);
    QTest::mouseDClick(w.FontsRichEdit->viewport(), Qt::LeftButton, {},
                       w.FontsRichEdit->fontBlockRect(block).topLeft() + QPoint(40, 5));
    QCOMPARE(ProofWindow::find(kFace), proof);
    QCOMPARE(proofWindowCount(), 1);

    // The characters: each cell's code point and name, the focused one's under the grid; then
    // the glyphs only features reach.
    QVERIFY(QTest::qWaitFor([&] { return proof->charactersReady(); }, 20000));
    ProofCharacterGrid *grid = proof->characterGrid();
    QCOMPARE(grid->cellText(0), QStringLiteral("U+0020 SPACE"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(proof->findChild<QLabel *>(QStringLiteral("ProofCharacterName"))->text(),
             QStringLiteral("U+0048 LATIN CAPITAL LETTER H"));
    QStringList reached;
    for (int cell = 0; cell < grid->cellCount(); ++cell)
        reached << grid->cellText(cell);
    QVERIFY2(reached.contains(QStringLiteral("Glyph %1 (O.barred), reached through ss01 from U+004F").arg(barred)),
             qPrintable(reached.join(QLatin1Char('\n'))));
    proof->close();
    QVERIFY(QTest::qWaitFor([&] { return !ProofWindow::find(kFace); }));
}

QTEST_MAIN(WindowProofTest)
#include "tst_window_proof.moc"
