// The window's facet choices over the tests' facet configuration: the sheet, the count and the
// report they narrow, the menu that sets them, and the list saved from the window.
#include "BaseReport.h"
#include "FacetCases.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "ReportDocument.h"
#include "ReportSystem.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The names whose headers the sheet shows, in order.
QStringList sheetNames(const FontSheetView *sheet)
{
    QStringList out;
    for (const SheetRun &run : sheet->runs()) {
        if (run.text.startsWith(QLatin1String("-- ")))
            out << run.text.mid(3, run.text.indexOf(QLatin1String(" --"), 3) - 3);
    }
    return out;
}

} // namespace

class WindowFacetsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FontconfigFontSource> fonts;
    std::unique_ptr<FakePrinterSource> printers;
    FakePrintServer printServer;

    std::unique_ptr<TFontsPrinterForm> shownWindow()
    {
        auto w = std::make_unique<TFontsPrinterForm>(*fonts, *printers, printServer);
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not activated");
        if (!QTest::qWaitFor([&] { return w->FontsShown && w->facetsReady(); }))
            qWarning("the facets were not read");
        return w;
    }

private slots:
    void init()
    {
        fonts = std::make_unique<FontconfigFontSource>();
        printers = std::make_unique<FakePrinterSource>();
        printers->names = {QStringLiteral("Office")};   // none would stop the window at its message box
    }

    void facetsNarrowSheetCountAndReport_data() { addFacetQueryRows(); }
    void facetsNarrowSheetCountAndReport()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        auto w = shownWindow();
        QVERIFY(w->FacetButton->isEnabled());
        w->setFacetQuery(query);
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetNames(w->FontsRichEdit), names);
        QCOMPARE(w->fontNames(), names);
        const int all = int(allFacetFonts().size());
        QCOMPARE(w->PanelFontCount->text(), query.isEmpty() ? QStringLiteral("%1 Fonts").arg(all)
                                                           : QStringLiteral("%1 of %2 Fonts").arg(names.size()).arg(all));
        if (names.isEmpty())
            return;
        GenerationMonitor monitor;
        const std::optional<ReportDocument> document =
            generateReport(*w->RptSys, reportPaper(*w->RptSys, std::nullopt), monitor);
        QVERIFY(document);
        QStringList headers;
        QString title;
        for (const ReportPage &page : document->pages) {
            for (const DrawnText &drawn : page.texts) {
                if (drawn.text.startsWith(QLatin1String("-- ")))
                    headers << drawn.text.mid(3, drawn.text.indexOf(QLatin1String(" --"), 3) - 3);
                else if (drawn.text.startsWith(QLatin1String("Supported")) && title.isEmpty())
                    title = drawn.text;
            }
        }
        QCOMPARE(headers, names);
        QCOMPARE(title, query.isEmpty() ? QStringLiteral("Supported Screen Fonts")
                                        : QStringLiteral("Supported Screen Fonts (%1)")
                                              .arg(FacetQuery::parse(query)->text()));
    }

    // Facets and the find text narrow together.
    void facetsWithTheFindText()
    {
        auto w = shownWindow();
        w->setFacetQuery(QStringLiteral("lang:pl"));
        w->FindEdit->setText(QStringLiteral("dejavu"));
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetNames(w->FontsRichEdit), (QStringList{"DejaVu Sans", "DejaVu Sans Mono"}));
        QCOMPARE(w->PanelFontCount->text(), QStringLiteral("2 of 8 Fonts"));
        QCOMPARE(w->sampleSettings().where, QStringLiteral("lang:pl"));
    }

    // The menu offers what the faces have, and a choice in it narrows the sheet.
    void menuChoosesAFacet()
    {
        auto w = shownWindow();
        QTest::mouseClick(w->FacetButton, Qt::LeftButton);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *smallCaps = nullptr;
        QStringList sections;
        for (QAction *section : menu->actions()) {
            sections << section->text();
            if (!section->menu())
                continue;
            for (QAction *choice : section->menu()->actions()) {
                if (choice->text() == QStringLiteral("Small capitals (smcp)"))
                    smallCaps = choice;
            }
        }
        QVERIFY2(sections.contains(QStringLiteral("&Features (every one)")), qPrintable(sections.join('|')));
        QVERIFY(smallCaps);
        smallCaps->setChecked(true);
        menu->close();
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(w->facetQueryText(), QStringLiteral("feature:smcp"));
        QCOMPARE(sheetNames(w->FontsRichEdit), QStringList{"Typeshelf Small Caps"});
        QVERIFY(w->FacetButton->text().contains(QStringLiteral("feature:smcp")));
        // In the find field's row above the sheet, left of the field, over none of the sheet.
        const QRect button = w->FacetButton->geometry();
        QCOMPARE(button.top(), w->FindEdit->geometry().top());
        QVERIFY(button.right() < w->FindEdit->geometry().left());
        QVERIFY(button.left() >= w->FontsRichEdit->geometry().left());
        QVERIFY(button.bottom() < w->FontsRichEdit->geometry().top());
    }
};

QTEST_MAIN(WindowFacetsTest)
#include "tst_window_facets.moc"
