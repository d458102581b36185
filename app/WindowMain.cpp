#include "WindowMain.h"

#include "AboutFM.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "CupsPrinterSource.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "QtFontStart.h"
#include "Translations.h"
#include "TypeshelfApplication.h"

int runWindowProgram(int argc, char *argv[], const std::function<void(TFontsPrinterForm &)> &shown)
{
    TypeshelfApplication app(argc, argv);
    installTranslations(app);
    QApplication::setWindowIcon(productIcon());
    // Lets the desktop match the window to typeshelf.desktop (its icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("typeshelf"));

    // One fontconfig source lists, probes and resolves faces; one print client serves the
    // printer selector and the report.
    FontconfigFontSource fonts;
    resolveApplicationFont(fonts);
    // Qt's database holds the controls' own families until the window is drawn (QtFontStart.h).
    narrowQtFontDatabase({QApplication::font().family(), formFamily(fonts)});
    CupsClient cups;
    CupsPrinterSource printers(cups);
    CupsPrintServer printServer(cups);
    TFontsPrinterForm window(fonts, printers, printServer);
    window.show();
    if (shown)
        shown(window);
    app.exec();
    return 0;
}
