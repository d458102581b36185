#include "AboutFM.h"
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

    FontconfigFontSource fonts;
    CupsPrinterSource printers;
    TFontsPrinterForm window(fonts, printers);
    window.show();
    app.exec();
    return 0;
}
