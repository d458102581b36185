#include "Catalogue.h"

#include "FontSource.h"
#include "PrinterSource.h"

#include <algorithm>

void fillScreenFontList(FontNameList &list, FontSource &fonts)
{
    QStringList display{QStringLiteral("Default")};
    const QStringList families = fonts.displayFamilies();
    display.reserve(families.size() + 1);
    for (const QString &name : families) {
        // Only a run of the same name collapses; a name met again later is kept here
        // and left to the list's own rule.
        if (list.compare(display.constLast(), name) != 0)
            display.append(name);
    }
    std::stable_sort(display.begin(), display.end(),
        [&list](const QString &a, const QString &b) { return list.compare(a, b) < 0; });
    for (const QString &name : std::as_const(display))
        list.add(name);
}

void fillFamilyList(FontNameList &list, FontSource &fonts)
{
    QStringList families = fonts.typographicFamilies();
    std::stable_sort(families.begin(), families.end(),
        [&list](const QString &a, const QString &b) { return list.compare(a, b) < 0; });
    for (const QString &name : std::as_const(families))
        list.add(name);
}

void reloadPrinterFonts(FontNameList &list, PrinterSource &printers, FontSource &fonts, int index)
{
    printers.selectPrinter(index);
    list.clear();
    const QStringList offered = printers.printerFonts() + fonts.scalableFamilies();
    const int count = int(offered.size());   // taken once, before the first is added
    for (int i = 0; i < count; ++i)
        list.add(offered.at(i));
}
