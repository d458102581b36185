#pragma once

#include "FacetQuery.h"

#include <QHash>
#include <QList>
#include <QString>

class FontSource;

// Facet values as people read them, in the user's language where ICU knows it.

// A script's name from ICU's locale data ("Simplified Han", "Cyrillic"); its code where ICU
// has no name.
QString scriptDisplayName(quint16 script);
// A registered OpenType layout feature's name ("Small Capitals" for smcp, "Stylistic Set 3"
// for ss03); the tag itself for a feature not registered.
QString featureName(const QString &tag);
// A variation axis's name ("Weight" for wght); the tag for another.
QString axisName(const QString &tag);
// The readable name of one value of a key, as the query writes the value.
QString facetValueName(FacetQuery::Key key, const QString &value);

// The choice a query makes, in words: each word's values by their names, joined by ", ", the
// words by "; ", a negated word after "not " ("Polish, Czech; serif"). Empty for no query.
QString facetQueryInWords(const QString &queryText);

// How many of the named fonts' faces (each name's face as fonts resolves it) have each value
// of key, counted by the value as the query writes it ("pl", "Grek", "smcp").
QHash<QString, int> facetValueCounts(const QStringList &names, FontSource &fonts, const FacetTable &table,
                                     FacetQuery::Key key);
