#pragma once

#include <QStringList>

// Qt fills its font database from every installed face the first time any font is looked up
// (the window's first label), and reads the faces' languages as it goes: with 10,000 fonts that
// was most of the time before the window could show. narrowQtFontDatabase() fills it from the
// faces of the given families alone (the families the window's controls resolve to), so the
// window is drawn first; widenQtFontDatabase(), called once the window is drawn and before
// anything else asks Qt for a font, makes Qt read every face again at its next lookup. The
// program's own font lists, probes and faces never go through Qt's database and are not
// touched: fontconfig's configuration is the installed one again as soon as Qt has read its
// narrow list.
//
// Call narrowQtFontDatabase() after the application is made and before any font is used.
// Returns whether Qt's database was narrowed (false: a family had no face, nothing changed).
bool narrowQtFontDatabase(const QStringList &families);

// Whether Qt's database still holds only the narrow list.
bool qtFontDatabaseNarrowed();

// Qt's database becomes the whole one again (read at Qt's next font lookup); the fonts Qt made
// from the narrow list are dropped. Nothing happens when it was never narrowed.
void widenQtFontDatabase();
