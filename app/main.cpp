#include "AboutFM.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "CupsPrinterSource.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "TypeshelfApplication.h"

int main(int argc, char *argv[])
{
    TypeshelfApplication app(argc, argv);
    QApplication::setWindowIcon(productIcon());
    // Lets the desktop match the window to typeshelf.desktop (its icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("typeshelf"));

    // One fontconfig source lists, probes and resolves faces; one print client serves the
    // printer selector and the report.
    FontconfigFontSource fonts;
    resolveApplicationFont(fonts);
    CupsClient cups;
    CupsPrinterSource printers(cups);
    CupsPrintServer printServer(cups);
    TFontsPrinterForm window(fonts, printers, printServer);
    window.show();
    app.exec();
    return 0;
}
