// The window's own way into its surfaces for scripts/wayland-check.sh: each name opens what it
// says, announced once it is on the screen.
#include "CheckOpen.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontSheetView.h"
#include "MainFM.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

class CheckOpenTest : public QObject
{
    Q_OBJECT

private slots:
    void opensAndAnnounces_data();
    void opensAndAnnounces();
};

void CheckOpenTest::opensAndAnnounces_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("announced");
    const QString menu = QStringLiteral("window menu (&Restore | Mi&nimize | Ma&ximize | &Close | - | &About...)");
    QTest::newRow("window") << "window" << QStringList{"window"};
    QTest::newRow("setup") << "setup" << QStringList{"report set-up"};
    QTest::newRow("preview") << "preview" << QStringList{"report set-up", "preview"};
    QTest::newRow("about") << "about" << QStringList{"About window"};
    QTest::newRow("menu") << "menu" << QStringList{menu};
    QTest::newRow("menu-key") << "menu-key" << QStringList{menu};
}

void CheckOpenTest::opensAndAnnounces()
{
    QFETCH(QString, what);
    QFETCH(QStringList, announced);
    FakeFontSource fonts;
    fonts.families = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    FakePrinterSource printers;
    printers.names = {QStringLiteral("Office")};
    FakePrintServer printServer;
    printServer.names = printers.names;
    TFontsPrinterForm window(fonts, printers, printServer);
    window.FontsRichEdit->setFontSource(nullptr);

    QStringList seen;
    openForCheck(window, what, [&](const QString &name) {
        seen << name;
        if (seen.size() < announced.size())
            return;
        // Closed as the user would, so the surface's own event loop ends.
        QTimer::singleShot(0, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
    });
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), announced.size(), 10000);
    QCOMPARE(seen, announced);
    QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
}

QTEST_MAIN(CheckOpenTest)
#include "tst_check_open.moc"
