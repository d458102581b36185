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

Outcome reloadPrinterFonts(FontNameList &list, PrinterSource &printers, FontSource &fonts, int index)
{
    if (Outcome selected = printers.selectPrinter(index); !selected)
        return selected;
    list.clear();
    const Result<QStringList> resident = printers.printerFonts();
    if (!resident)
        return resident.failure();
    list.addAll(*resident + fonts.scalableFamilies());
    return {};
}
