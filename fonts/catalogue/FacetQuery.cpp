#include "FacetQuery.h"

#include "FontSource.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

struct Named
{
    const char *name;
    quint32 value;
};

constexpr Named kKinds[] = {
    {"serif", FontKind::Serif}, {"sans", FontKind::SansSerif}, {"mono", FontKind::Monospaced},
    {"script", FontKind::Script}, {"display", FontKind::Display}, {"symbol", FontKind::Symbol},
    {"unclassified", 0},
};
constexpr Named kFormats[] = {
    {"truetype", FontFormat::TrueType}, {"cff", FontFormat::OpenTypeCff}, {"type1", FontFormat::Type1},
    {"bitmap", FontFormat::Bitmap}, {"variable", FontFormat::Variable}, {"colour", FontFormat::Colour},
};
// fontconfig's named weights, in the order weightNames() gives them.
constexpr Named kWeights[] = {
    {"thin", FC_WEIGHT_THIN}, {"extralight", FC_WEIGHT_EXTRALIGHT}, {"light", FC_WEIGHT_LIGHT},
    {"regular", FC_WEIGHT_REGULAR}, {"medium", FC_WEIGHT_MEDIUM}, {"semibold", FC_WEIGHT_SEMIBOLD},
    {"bold", FC_WEIGHT_BOLD}, {"extrabold", FC_WEIGHT_EXTRABOLD}, {"black", FC_WEIGHT_BLACK},
};
enum WidthClass : quint32 { Condensed, Normal, Expanded };
constexpr Named kWidths[] = {{"condensed", Condensed}, {"normal", Normal}, {"expanded", Expanded}};
constexpr Named kSlants[] = {{"roman", FC_SLANT_ROMAN}, {"italic", FC_SLANT_ITALIC}, {"oblique", FC_SLANT_OBLIQUE}};

struct KeyName
{
    const char *name;
    FacetQuery::Key key;
};
constexpr KeyName kKeys[] = {
    {"lang", FacetQuery::Key::Lang}, {"script", FacetQuery::Key::Script}, {"kind", FacetQuery::Key::Kind},
    {"format", FacetQuery::Key::Format}, {"weight", FacetQuery::Key::Weight}, {"width", FacetQuery::Key::Width},
    {"slant", FacetQuery::Key::Slant}, {"feature", FacetQuery::Key::Feature}, {"axis", FacetQuery::Key::Axis},
};

template <size_t N>
std::optional<quint32> lookUp(const Named (&table)[N], const QString &word)
{
    for (const Named &named : table) {
        if (word == QLatin1String(named.name))
            return named.value;
    }
    // Common other spellings.
    if (word == QLatin1String("color"))
        return lookUp(table, QStringLiteral("colour"));
    if (word == QLatin1String("monospaced") || word == QLatin1String("monospace"))
        return lookUp(table, QStringLiteral("mono"));
    if (word == QLatin1String("sans-serif"))
        return lookUp(table, QStringLiteral("sans"));
    if (word == QLatin1String("upright"))
        return lookUp(table, QCoreApplication::translate("FacetQuery", "roman"));
    if (word == QLatin1String("normal") || word == QLatin1String("book"))
        return lookUp(table, QStringLiteral("regular"));
    return std::nullopt;
}

template <size_t N>
QString nameOf(const Named (&table)[N], quint32 value)
{
    for (const Named &named : table) {
        if (named.value == value)
            return QLatin1String(named.name);
    }
    return {};
}

template <size_t N>
QString choices(const Named (&table)[N])
{
    QStringList names;
    for (const Named &named : table)
        names.append(QLatin1String(named.name));
    return names.join(QStringLiteral(", "));
}

QString keyName(FacetQuery::Key key)
{
    for (const KeyName &k : kKeys) {
        if (k.key == key)
            return QLatin1String(k.name);
    }
    return {};
}

quint32 widthClass(int fcWidth)
{
    return fcWidth < FC_WIDTH_NORMAL ? Condensed : fcWidth > FC_WIDTH_NORMAL ? Expanded : Normal;
}

} // namespace

QStringList weightNames()
{
    QStringList names;
    for (const Named &named : kWeights)
        names.append(QLatin1String(named.name));
    return names;
}

int weightClass(int fcWeight)
{
    int best = 0;
    for (int i = 1; i < int(std::size(kWeights)); ++i) {
        if (std::abs(int(kWeights[i].value) - fcWeight) < std::abs(int(kWeights[best].value) - fcWeight))
            best = i;
    }
    return best;
}

std::optional<FacetQuery> FacetQuery::parse(const QString &text, QString *error)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    FacetQuery query;
    const auto fail = [&](const QString &message) -> std::optional<FacetQuery> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    for (QString word : text.split(blanks, Qt::SkipEmptyParts)) {
        Term term;
        if (word.startsWith(QLatin1Char('-'))) {
            term.negated = true;
            word.remove(0, 1);
        }
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return fail(QCoreApplication::translate("FacetQuery", "'%1' is not key:value (keys: lang, script, kind, format, weight, width, "
                                       "slant, feature, axis)").arg(word));
        const QString key = word.left(colon).toLower();
        const auto known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                        [&](const KeyName &k) { return key == QLatin1String(k.name); });
        if (known == std::end(kKeys))
            return fail(QCoreApplication::translate("FacetQuery", "unknown key '%1' (keys: lang, script, kind, format, weight, width, slant, "
                                       "feature, axis)").arg(word.left(colon)));
        term.key = known->key;
        const QStringList values = word.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (values.isEmpty())
            return fail(QCoreApplication::translate("FacetQuery", "'%1' names no value").arg(word));
        for (const QString &raw : values) {
            // Feature and axis tags keep their case: "SHRP" and "shrp" are different tags.
            const QString value = (term.key == Key::Feature || term.key == Key::Axis) ? raw : raw.toLower();
            std::optional<quint32> number;
            QString choicesText;
            switch (term.key) {
            case Key::Lang:
                number = 0;
                break;
            case Key::Script: {
                const int script = scriptFromCode(value);
                if (script >= 0)
                    number = quint32(script);
                choicesText = QCoreApplication::translate("FacetQuery", "an ISO 15924 code or name such as Latn, Grek, Cyrillic");
                break;
            }
            case Key::Kind: number = lookUp(kKinds, value); choicesText = choices(kKinds); break;
            case Key::Format: number = lookUp(kFormats, value); choicesText = choices(kFormats); break;
            case Key::Weight: number = lookUp(kWeights, value); choicesText = choices(kWeights); break;
            case Key::Width: number = lookUp(kWidths, value); choicesText = choices(kWidths); break;
            case Key::Slant: number = lookUp(kSlants, value); choicesText = choices(kSlants); break;
            case Key::Feature:
            case Key::Axis:
                if (const quint32 tag = tagFromText(value))
                    number = tag;
                choicesText = QCoreApplication::translate("FacetQuery", "an OpenType tag of 1 to 4 letters");
                break;
            }
            if (!number)
                return fail(QCoreApplication::translate("FacetQuery", "unknown %1 '%2' (%3)").arg(keyName(term.key), raw, choicesText));
            term.words.append(value);
            term.values.append(*number);
        }
        query.m_terms.append(std::move(term));
    }
    return query;
}

QString FacetQuery::text() const
{
    QStringList words;
    for (const Term &term : m_terms) {
        QStringList values;
        for (qsizetype i = 0; i < term.values.size(); ++i) {
            const quint32 v = term.values.at(i);
            switch (term.key) {
            case Key::Lang: values.append(term.words.at(i)); break;
            case Key::Script: values.append(scriptCode(quint16(v))); break;
            case Key::Kind: values.append(nameOf(kKinds, v)); break;
            case Key::Format: values.append(nameOf(kFormats, v)); break;
            case Key::Weight: values.append(nameOf(kWeights, v)); break;
            case Key::Width: values.append(nameOf(kWidths, v)); break;
            case Key::Slant: values.append(nameOf(kSlants, v)); break;
            case Key::Feature:
            case Key::Axis: values.append(tagText(v).trimmed()); break;
            }
        }
        words.append((term.negated ? QStringLiteral("-") : QString()) + keyName(term.key) + QLatin1Char(':')
                     + values.join(QLatin1Char(',')));
    }
    return words.join(QLatin1Char(' '));
}

bool FacetQuery::answeredByFontconfig() const
{
    return std::all_of(m_terms.begin(), m_terms.end(), [](const Term &term) {
        switch (term.key) {
        case Key::Lang:
        case Key::Weight:
        case Key::Width:
        case Key::Slant:
            return true;
        case Key::Format:
            return !term.values.contains(quint32(FontFormat::Variable));
        case Key::Script:
        case Key::Kind:
        case Key::Feature:
        case Key::Axis:
            return false;
        }
        return false;
    });
}

FacetMatcher::FacetMatcher(const FacetQuery &query)
{
    for (const FacetQuery::Term &term : query.terms()) {
        Bound bound{term, {}, {}};
        if (term.key == FacetQuery::Key::Lang) {
            for (const QString &tag : term.words)
                bound.tags.append(tag.toUtf8());
        } else {
            m_readsFacets = true;
        }
        m_terms.append(std::move(bound));
    }
}

FacetMatcher::FacetMatcher(const FacetQuery &query, const FacetTable &table)
{
    for (const FacetQuery::Term &term : query.terms()) {
        Bound bound{term, {}, {}};
        if (term.key == FacetQuery::Key::Lang) {
            for (const QString &tag : term.words)
                bound.languages.append(table.languageId(tag));
        }
        m_terms.append(std::move(bound));
    }
}

namespace {

template <typename T>
bool hasAll(const QList<T> &sorted, const QList<quint32> &wanted)
{
    return std::all_of(wanted.begin(), wanted.end(),
                       [&](quint32 v) { return std::binary_search(sorted.begin(), sorted.end(), T(v)); });
}

bool termHolds(const FacetQuery::Term &term, const QList<int> &languages, const FaceFacets &face)
{
    const auto any = [&](auto test) { return std::any_of(term.values.begin(), term.values.end(), test); };
    switch (term.key) {
    case FacetQuery::Key::Lang:
        return std::all_of(languages.begin(), languages.end(), [&](int id) {
            return id >= 0 && std::binary_search(face.languages.begin(), face.languages.end(), quint16(id));
        });
    case FacetQuery::Key::Script:
        return hasAll(face.scripts, term.values);
    case FacetQuery::Key::Kind:
        return any([&](quint32 kind) { return kind == 0 ? face.kinds == 0 : (face.kinds & kind) != 0; });
    case FacetQuery::Key::Format:
        return any([&](quint32 format) { return (face.formats & format) != 0; });
    case FacetQuery::Key::Weight:
        return any([&](quint32 weight) { return weightClass(face.weight) == weightClass(int(weight)); });
    case FacetQuery::Key::Width:
        return any([&](quint32 width) { return widthClass(face.width) == width; });
    case FacetQuery::Key::Slant:
        return any([&](quint32 slant) { return quint32(face.slant) == slant; });
    case FacetQuery::Key::Feature: {
        return std::all_of(term.values.begin(), term.values.end(), [&](quint32 tag) {
            return std::binary_search(face.tables.features.begin(), face.tables.features.end(), tag);
        });
    }
    case FacetQuery::Key::Axis:
        return std::all_of(term.values.begin(), term.values.end(),
                           [&](quint32 tag) { return face.tables.axes.contains(tag); });
    }
    return false;
}

} // namespace

bool FacetMatcher::matchesPattern(const _FcPattern *constPattern) const
{
    if (m_terms.isEmpty())
        return true;
    if (!constPattern)
        return false;
    // fontconfig's getters take the pattern as changeable; they only read it.
    FcPattern *pattern = const_cast<FcPattern *>(constPattern);
    FaceFacets face;
    if (m_readsFacets)
        readPatternFacets(pattern, face);
    FcLangSet *langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch)
        langs = nullptr;
    for (const Bound &bound : m_terms) {
        bool holds = false;
        if (bound.term.key == FacetQuery::Key::Lang) {
            // The tag itself, as the table's language ids are: "zh" is not "zh-cn".
            holds = langs && std::all_of(bound.tags.begin(), bound.tags.end(), [&](const QByteArray &tag) {
                return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8 *>(tag.constData())) == FcLangEqual;
            });
        } else {
            holds = termHolds(bound.term, {}, face);
        }
        if (holds == bound.term.negated)
            return false;
    }
    return true;
}

QList<int> fontconfigFacetPositions(const QStringList &names, const QList<int> &positions, FontSource &fonts,
                                    const FacetQuery &query)
{
    if (!query.isActive())
        return positions;
    const FacetMatcher matcher(query);
    QList<int> kept;
    for (const int i : positions) {
        if (matcher.matchesPattern(fonts.coverage(names.at(i)).pattern))
            kept.append(i);
    }
    return kept;
}

bool FacetMatcher::matches(const FaceFacets *face) const
{
    if (m_terms.isEmpty())
        return true;
    if (!face)
        return false;
    for (const Bound &bound : m_terms) {
        if (termHolds(bound.term, bound.languages, *face) == bound.term.negated)
            return false;
    }
    return true;
}
