#pragma once

#include "FontFacets.h"

#include <QString>
#include <QStringList>

#include <optional>

// A choice of fonts by their facets, written as words "key:value,value" separated by blanks
// ("lang:pl,el kind:mono feature:smcp"). Every word must hold; a word starting with "-" must
// not. Within a word:
//   lang, script, feature, axis   the face has every value listed
//   kind, format, weight, width, slant   the face is any one of the values listed
// Keys and values ignore letter case. Values:
//   lang     fontconfig's language tags (pl, el, zh-cn, sr-latn...)
//   script   ISO 15924 codes or English names (Grek, Cyrl, Arabic...)
//   kind     serif, sans, mono, script, display, symbol, unclassified
//   format   truetype, cff, type1, bitmap, variable, colour
//   weight   thin, extralight, light, regular, medium, semibold, bold, extrabold, black
//   width    condensed, normal, expanded
//   slant    roman, italic, oblique
//   feature  OpenType layout feature tags (smcp, onum, liga...)
//   axis     variation axis tags (wght, wdth, opsz...)
class FacetQuery
{
public:
    enum class Key { Lang, Script, Kind, Format, Weight, Width, Slant, Feature, Axis };

    struct Term
    {
        Key key = Key::Lang;
        bool negated = false;
        QStringList words;     // as written, lower case (lang tags, for the table's ids)
        QList<quint32> values; // kinds, formats, weights..., scripts, tags
    };

    FacetQuery() = default;
    // The query for text, or nullopt with error set to one sentence naming what is wrong.
    static std::optional<FacetQuery> parse(const QString &text, QString *error = nullptr);

    bool isActive() const { return !m_terms.isEmpty(); }
    // True when fontconfig's own values of a face answer every word: lang, weight, width, slant
    // and format other than variable. The rest (kind, script, feature, axis, variable) need what
    // the faces' tables say.
    bool answeredByFontconfig() const;
    const QList<Term> &terms() const { return m_terms; }
    // The query written in the form parse reads, keys in the order given.
    QString text() const;

    void addTerm(Term term) { m_terms.append(std::move(term)); }

private:
    QList<Term> m_terms;
};

// A query bound to one table (its language ids looked up once), for testing many faces.
class FacetMatcher
{
public:
    FacetMatcher(const FacetQuery &query, const FacetTable &table);
    // Bound to no table, for matchesPattern().
    explicit FacetMatcher(const FacetQuery &query);
    // A face the table does not know matches no active query.
    bool matches(const FaceFacets *face) const;
    // The same answer from a face's fontconfig pattern alone, for a query answeredByFontconfig();
    // no pattern matches no active query.
    bool matchesPattern(const _FcPattern *pattern) const;

private:
    struct Bound
    {
        FacetQuery::Term term;
        QList<int> languages;  // -1: a language no face covers
        QList<QByteArray> tags;   // the language tags as fontconfig takes them, for patterns
    };
    QList<Bound> m_terms;
    bool m_readsFacets = false;   // a word other than lang: the pattern's facets are read
};

class FontSource;

// The positions among positions of the names whose face (as fonts resolves each name) the query
// keeps, in their order, answered from each face's fontconfig pattern (FaceCoverage::pattern)
// without a facet table or any font file read: for a query answeredByFontconfig(). Gives what
// facetPositions() gives for such a query.
QList<int> fontconfigFacetPositions(const QStringList &names, const QList<int> &positions, FontSource &fonts,
                                    const FacetQuery &query);

// fontconfig's weight scale read as the named weights the query speaks of, nearest first.
int weightClass(int fcWeight);   // index into weightNames()
QStringList weightNames();
