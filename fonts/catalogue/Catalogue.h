#pragma once

#include "Failure.h"
#include "FontNameList.h"

class FontSource;
class PrinterSource;

// Fills the screen list: "Default", then the display's families in the order the source gives
// them, each added (FontNameList::addAll): of names that compare equal, the first stays.
// Returns how many names were passed over for an equal one.
int fillScreenFontList(FontNameList &list, FontSource &fonts);

// Fills the families list: the display's typographic families (FontSource::typographicFamilies),
// sorted by the list comparison, each once; no "Default", which is no family of its own.
void fillFamilyList(FontNameList &list, FontSource &fonts);

// Selects the printer at index, empties the list and adds the printer's fonts in the order
// read: its resident fonts, then the system's scalable families, which the print path embeds.
// A failure while selecting leaves the list as it was; while reading, leaves it empty.
Outcome reloadPrinterFonts(FontNameList &list, PrinterSource &printers, FontSource &fonts, int index);
