#include "AboutFM.h"
#include "CupsPrinterSource.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "ReportFailures.h"
#include "TypeshelfApplication.h"

int main(int argc, char *argv[])
{
    TypeshelfApplication app(argc, argv);
    QApplication::setWindowIcon(productIcon());
    // Lets the desktop match the window to typeshelf.desktop (its icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("typeshelf"));
    // The report's own windows show their failures in the program's one error box.
    setFailureReporter(&TypeshelfApplication::showFailure);

    FontconfigFontSource fonts;
    CupsPrinterSource printers;
    TFontsPrinterForm window(fonts, printers);
    window.show();
    app.exec();
    return 0;
}
