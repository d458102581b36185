// The window's start with Qt's font database narrowed to the controls' own families: the
// window looks the same as with the whole database, and the whole one is Qt's again before
// anything else is drawn. Qt's database is one per process, so the cases share one start.
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontNameList.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "QtFontStart.h"
#include "TypeshelfApplication.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>

class WindowStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void narrowDatabaseDrawsTheSameWindow();

private:
    std::unique_ptr<FontconfigFontSource> fonts;
    FakePrinterSource printers;
    FakePrintServer printServer;
    QStringList controlFamilies;
};

void WindowStartTest::initTestCase()
{
    // As the program starts, before any font is used.
    fonts = std::make_unique<FontconfigFontSource>();
    resolveApplicationFont(*fonts);
    controlFamilies = {QApplication::font().family(), formFamily(*fonts)};
    QVERIFY(narrowQtFontDatabase(controlFamilies));
    printers.names = {QStringLiteral("Office")};
    printServer.names = printers.names;
}

void WindowStartTest::narrowDatabaseDrawsTheSameWindow()
{
    // Qt knows the controls' families and none of the others the configuration installs.
    QVERIFY(qtFontDatabaseNarrowed());
    const QStringList narrow = QFontDatabase::families();
    for (const QString &family : std::as_const(controlFamilies))
        QVERIFY2(narrow.contains(family), qPrintable(family));
    QVERIFY2(!narrow.contains(QStringLiteral("Liberation Serif")), qPrintable(narrow.join(", ")));

    TFontsPrinterForm window(*fonts, printers, printServer);
    const QImage first = window.grab().toImage();
    QVERIFY(qtFontDatabaseNarrowed());   // drawing alone does not widen it

    window.afterFirstPaint();
    QVERIFY(!qtFontDatabaseNarrowed());
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Serif")));
    const QImage whole = window.grab().toImage();
    QCOMPARE(first.size(), whole.size());
    if (first != whole) {
        first.save(QStringLiteral("window-narrow.png"));
        whole.save(QStringLiteral("window-whole.png"));
        QFAIL("the window drawn from the narrow database differs (window-narrow.png, window-whole.png)");
    }

    // Shown, the window widens Qt's database before its first sheet and builds from every font.
    window.show();
    QTRY_VERIFY(window.FontsShown);
    QCOMPARE(window.PanelFontCount->text(), QStringLiteral("%1 Fonts").arg(window.ScreenFontList->count()));
    QVERIFY(window.ScreenFontList->count() > 3);
}

QTEST_MAIN(WindowStartTest)
#include "tst_window_start.moc"
