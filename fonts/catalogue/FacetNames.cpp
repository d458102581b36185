#include "FacetNames.h"

#include "FontSource.h"

#include <QLocale>

#include <unicode/uloc.h>
#include <unicode/uscript.h>

namespace {

// The registered OpenType layout features (the OpenType feature tag registry's names).
const QHash<QString, QString> &featureNames()
{
    static const QHash<QString, QString> names{
        {"aalt", "Access All Alternates"}, {"abvf", "Above-base Forms"}, {"abvm", "Above-base Mark Positioning"},
        {"abvs", "Above-base Substitutions"}, {"afrc", "Alternative Fractions"}, {"akhn", "Akhand"},
        {"blwf", "Below-base Forms"}, {"blwm", "Below-base Mark Positioning"}, {"blws", "Below-base Substitutions"},
        {"calt", "Contextual Alternates"}, {"case", "Case-Sensitive Forms"}, {"ccmp", "Glyph Composition / Decomposition"},
        {"cfar", "Conjunct Form After Ro"}, {"chws", "Contextual Half-width Spacing"}, {"cjct", "Conjunct Forms"},
        {"clig", "Contextual Ligatures"}, {"cpct", "Centered CJK Punctuation"}, {"cpsp", "Capital Spacing"},
        {"cswh", "Contextual Swash"}, {"curs", "Cursive Positioning"}, {"c2pc", "Petite Capitals From Capitals"},
        {"c2sc", "Small Capitals From Capitals"}, {"dist", "Distances"}, {"dlig", "Discretionary Ligatures"},
        {"dnom", "Denominators"}, {"dtls", "Dotless Forms"}, {"expt", "Expert Forms"},
        {"falt", "Final Glyph on Line Alternates"}, {"fin2", "Terminal Forms #2"}, {"fin3", "Terminal Forms #3"},
        {"fina", "Terminal Forms"}, {"flac", "Flattened Accent Forms"}, {"frac", "Fractions"},
        {"fwid", "Full Widths"}, {"half", "Half Forms"}, {"haln", "Halant Forms"}, {"halt", "Alternate Half Widths"},
        {"hist", "Historical Forms"}, {"hkna", "Horizontal Kana Alternates"}, {"hlig", "Historical Ligatures"},
        {"hngl", "Hangul"}, {"hojo", "Hojo Kanji Forms"}, {"hwid", "Half Widths"}, {"init", "Initial Forms"},
        {"isol", "Isolated Forms"}, {"ital", "Italics"}, {"jalt", "Justification Alternates"},
        {"jp78", "JIS78 Forms"}, {"jp83", "JIS83 Forms"}, {"jp90", "JIS90 Forms"}, {"jp04", "JIS2004 Forms"},
        {"kern", "Kerning"}, {"lfbd", "Left Bounds"}, {"liga", "Standard Ligatures"}, {"ljmo", "Leading Jamo Forms"},
        {"lnum", "Lining Figures"}, {"locl", "Localized Forms"}, {"ltra", "Left-to-right Alternates"},
        {"ltrm", "Left-to-right Mirrored Forms"}, {"mark", "Mark Positioning"}, {"med2", "Medial Forms #2"},
        {"medi", "Medial Forms"}, {"mgrk", "Mathematical Greek"}, {"mkmk", "Mark to Mark Positioning"},
        {"mset", "Mark Positioning via Substitution"}, {"nalt", "Alternate Annotation Forms"},
        {"nlck", "NLC Kanji Forms"}, {"nukt", "Nukta Forms"}, {"numr", "Numerators"},
        {"onum", "Oldstyle Figures"}, {"opbd", "Optical Bounds"}, {"ordn", "Ordinals"}, {"ornm", "Ornaments"},
        {"palt", "Proportional Alternate Widths"}, {"pcap", "Petite Capitals"}, {"pkna", "Proportional Kana"},
        {"pnum", "Proportional Figures"}, {"pref", "Pre-base Forms"}, {"pres", "Pre-base Substitutions"},
        {"pstf", "Post-base Forms"}, {"psts", "Post-base Substitutions"}, {"pwid", "Proportional Widths"},
        {"qwid", "Quarter Widths"}, {"rand", "Randomize"}, {"rclt", "Required Contextual Alternates"},
        {"rkrf", "Rakar Forms"}, {"rlig", "Required Ligatures"}, {"rphf", "Reph Form"}, {"rtbd", "Right Bounds"},
        {"rtla", "Right-to-left Alternates"}, {"rtlm", "Right-to-left Mirrored Forms"}, {"ruby", "Ruby Notation Forms"},
        {"rvrn", "Required Variation Alternates"}, {"salt", "Stylistic Alternates"}, {"sinf", "Scientific Inferiors"},
        {"size", "Optical Size"}, {"smcp", "Small Capitals"}, {"smpl", "Simplified Forms"}, {"ssty", "Math Script-style Alternates"},
        {"stch", "Stretching Glyph Decomposition"}, {"subs", "Subscript"}, {"sups", "Superscript"},
        {"swsh", "Swash"}, {"titl", "Titling"}, {"tjmo", "Trailing Jamo Forms"}, {"tnam", "Traditional Name Forms"},
        {"tnum", "Tabular Figures"}, {"trad", "Traditional Forms"}, {"twid", "Third Widths"}, {"unic", "Unicase"},
        {"valt", "Alternate Vertical Metrics"}, {"vatu", "Vattu Variants"}, {"vchw", "Vertical Contextual Half-width Spacing"},
        {"vert", "Vertical Alternates"}, {"vhal", "Alternate Vertical Half Metrics"}, {"vjmo", "Vowel Jamo Forms"},
        {"vkna", "Vertical Kana Alternates"}, {"vkrn", "Vertical Kerning"}, {"vpal", "Proportional Alternate Vertical Metrics"},
        {"vrt2", "Vertical Alternates and Rotation"}, {"vrtr", "Vertical Alternates for Rotation"}, {"zero", "Slashed Zero"}};
    return names;
}

QString uText(const UChar *buffer, int length)
{
    return QString(reinterpret_cast<const QChar *>(buffer), std::min(length, 128));
}

// The words a query writes for kinds, in words people say.
QString kindWordName(const QString &word)
{
    static const QHash<QString, QString> names{{"serif", "serif"}, {"sans", "sans serif"}, {"mono", "monospaced"},
                                               {"script", "script"}, {"display", "display"}, {"symbol", "symbol"},
                                               {"unclassified", "unclassified"}};
    return names.value(word, word);
}

QString formatWordName(const QString &word)
{
    static const QHash<QString, QString> names{{"truetype", "TrueType"}, {"cff", "OpenType (CFF)"}, {"type1", "Type 1"},
                                               {"bitmap", "bitmap"}, {"variable", "variable"}, {"colour", "colour"}};
    return names.value(word, word);
}

} // namespace

QString scriptDisplayName(quint16 script)
{
    const QString code = scriptCode(script);
    if (code.isEmpty())
        return QString::number(script);
    const QByteArray locale = "und_" + code.toLatin1();
    const QByteArray display = QLocale().name().toLatin1();
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int n = uloc_getDisplayScript(locale.constData(), display.constData(), buffer, 128, &status);
    // ICU gives the code back where its data has no name.
    if (U_FAILURE(status) || n <= 0 || uText(buffer, n) == code) {
        const QString english = scriptName(script);
        return english.isEmpty() ? code : english;
    }
    return uText(buffer, n);
}

QString featureName(const QString &tag)
{
    const QString t = tag.trimmed();
    const QString known = featureNames().value(t);
    if (!known.isEmpty())
        return known;
    bool ok = false;
    const int number = t.mid(2).toInt(&ok);
    if (ok && t.size() == 4 && t.startsWith(QLatin1String("ss")) && number >= 1 && number <= 20)
        return QStringLiteral("Stylistic Set %1").arg(number);
    if (ok && t.size() == 4 && t.startsWith(QLatin1String("cv")) && number >= 1 && number <= 99)
        return QStringLiteral("Character Variant %1").arg(number);
    return t;
}

QString axisName(const QString &tag)
{
    static const QHash<QString, QString> names{{"wght", "Weight"}, {"wdth", "Width"}, {"slnt", "Slant"},
                                               {"ital", "Italic"}, {"opsz", "Optical Size"}};
    return names.value(tag.trimmed(), tag.trimmed());
}

QString facetValueName(FacetQuery::Key key, const QString &value)
{
    switch (key) {
    case FacetQuery::Key::Lang: return languageName(value);
    case FacetQuery::Key::Script: {
        const int script = scriptFromCode(value);
        return script < 0 ? value : scriptDisplayName(quint16(script));
    }
    case FacetQuery::Key::Kind: return kindWordName(value);
    case FacetQuery::Key::Format: return formatWordName(value);
    case FacetQuery::Key::Feature: return featureName(value);
    case FacetQuery::Key::Axis: return axisName(value) + QStringLiteral(" axis");
    case FacetQuery::Key::Weight:
    case FacetQuery::Key::Width:
    case FacetQuery::Key::Slant: return value;
    }
    return value;
}

QString facetQueryInWords(const QString &queryText)
{
    const std::optional<FacetQuery> query = FacetQuery::parse(queryText);
    if (!query || !query->isActive())
        return {};
    QStringList terms;
    // The query's own text gives each value in its written form (script codes, tags).
    for (const QString &word : query->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool negated = word.startsWith(QLatin1Char('-'));
        const QString body = negated ? word.mid(1) : word;
        const qsizetype colon = body.indexOf(QLatin1Char(':'));
        const std::optional<FacetQuery> one = FacetQuery::parse(body);
        if (colon < 0 || !one || one->terms().isEmpty())
            continue;
        const FacetQuery::Key key = one->terms().first().key;
        QStringList names;
        for (const QString &value : body.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            names.append(facetValueName(key, value));
        terms.append((negated ? QStringLiteral("not ") : QString()) + names.join(QStringLiteral(", ")));
    }
    return terms.join(QStringLiteral("; "));
}

QHash<QString, int> facetValueCounts(const QStringList &names, FontSource &fonts, const FacetTable &table,
                                     FacetQuery::Key key)
{
    QHash<QString, int> counts;
    QHash<quint32, int> byNumber;   // counted by id first, named once at the end
    for (const QString &name : names) {
        const FaceLocation location = fonts.faceLocation(name);
        const FaceFacets *face = table.find(location.file, location.index);
        if (!face)
            continue;
        switch (key) {
        case FacetQuery::Key::Lang:
            for (const quint16 id : face->languages)
                ++byNumber[id];
            break;
        case FacetQuery::Key::Script:
            for (const quint16 script : face->scripts)
                ++byNumber[script];
            break;
        case FacetQuery::Key::Feature:
            for (const quint32 tag : face->tables.features)
                ++byNumber[tag];
            break;
        case FacetQuery::Key::Axis:
            for (const quint32 tag : face->tables.axes)
                ++byNumber[tag];
            break;
        default:
            break;
        }
    }
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        QString value;
        switch (key) {
        case FacetQuery::Key::Lang: value = table.languageTags.value(int(it.key())); break;
        case FacetQuery::Key::Script: value = scriptCode(quint16(it.key())); break;
        default: value = tagText(it.key()).trimmed(); break;
        }
        counts.insert(value, it.value());
    }
    return counts;
}
