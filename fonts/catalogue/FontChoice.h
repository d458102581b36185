#pragma once

#include "Failure.h"

#include <QList>
#include <QString>
#include <QStringList>

class FacetQuery;
class FacetTable;
class FontSource;
struct FamilyFace;
struct SampleSettings;

// The positions among positions of the names whose face (as fonts resolves each name) the
// query keeps, in their order. A name whose face the table lacks is kept only by an empty query.
QList<int> facetPositions(const QStringList &names, const QList<int> &positions, FontSource &fonts,
                          const FacetTable &table, const FacetQuery &query);

// The families view: the faces of a family that the find words (SampleSettings::filter, matched
// against "family style", so "bold" keeps the bold faces and the family's name every face) and
// the facets (SampleSettings::where, tested on table; every face without a table) keep, in the
// family's order.
QList<FamilyFace> chosenFamilyFaces(const QString &family, const SampleSettings &settings, FontSource &fonts,
                                    const FacetTable *table);
// The positions among positions of the families that keep a face by that rule.
QList<int> familyPositions(const QStringList &families, const QList<int> &positions,
                           const SampleSettings &settings, FontSource &fonts, const FacetTable *table);

// A list of names kept in a file: one name a line, in the command line's escaped form (a
// backslash as \\, tab \t, line feed \n, carriage return \r, other controls \xHH or \uHHHH), so
// any name is one line. UTF-8.
QString escapedName(const QString &name);
QString unescapedName(const QString &line);
// The names of the file, blank lines left out; fails (CannotRead) when the file cannot be read.
Result<QStringList> readNameFile(const QString &path);
// Writes the names, replacing the file whole or leaving it as it was; fails when it cannot.
Outcome writeNameFile(const QString &path, const QStringList &names);
// The positions among positions of names that the file's names hold, letter case ignored.
QList<int> namePositions(const QStringList &names, const QList<int> &positions, const QStringList &wanted);

// The report title's note of what the list shows: the families view, then what narrowed it (the
// facet query, a names file, the marks, the find words); empty for every name. "(filtered)" alone for find
// words, "(families; lang:pl)" for the families that cover Polish.
QString selectionNote(const QString &where, const QString &namesFrom, bool findActive, bool families = false,
                      bool marked = false);
