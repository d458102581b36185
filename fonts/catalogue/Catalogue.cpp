#include "Catalogue.h"

#include "FontSource.h"
#include "PrinterSource.h"

int fillScreenFontList(FontNameList &list, FontSource &fonts)
{
    return list.addAll(QStringList{QStringLiteral("Default")} + fonts.displayFamilies());
}

void fillFamilyList(FontNameList &list, FontSource &fonts)
{
    list.addAll(fonts.typographicFamilies());
}

void reloadPrinterFonts(FontNameList &list, PrinterSource &printers, FontSource &fonts, int index)
{
    printers.selectPrinter(index);
    list.clear();
    list.addAll(printers.printerFonts() + fonts.scalableFamilies());
}
