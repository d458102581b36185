#include "PostScriptName.h"

#include <QHash>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace {

// Words of a name part: "BoldOblique" -> Bold, Oblique; "NewCenturySchlbk" -> New, Century, Schlbk.
QStringList camelWords(const QString &part)
{
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part.at(i);
        if (!word.isEmpty() && c.isUpper() && part.at(i - 1).isLower()) {
            words.append(word);
            word.clear();
        }
        word += c;
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The abbreviations the standard printer font names use for family words.
QString familyWord(const QString &word)
{
    if (word == QLatin1String("Schlbk"))
        return QStringLiteral("Schoolbook");
    return word;
}

int widthOf(const QString &word)
{
    static const QHash<QString, int> widths{
        {QStringLiteral("Narrow"), FC_WIDTH_CONDENSED},
        {QStringLiteral("Condensed"), FC_WIDTH_CONDENSED},
        {QStringLiteral("Cond"), FC_WIDTH_CONDENSED},
        {QStringLiteral("Cn"), FC_WIDTH_CONDENSED},
        {QStringLiteral("Compressed"), FC_WIDTH_EXTRACONDENSED},
        {QStringLiteral("Extended"), FC_WIDTH_EXPANDED},
        {QStringLiteral("Expanded"), FC_WIDTH_EXPANDED},
    };
    return widths.value(word, -1);
}

} // namespace

std::optional<PostScriptName> parsePostScriptName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char(' ')))
        return std::nullopt;
    const QStringList parts = name.split(QLatin1Char('-'));
    for (const QString &part : parts) {
        if (part.isEmpty())
            return std::nullopt;
    }
    static const QHash<QString, int> weights{
        {QStringLiteral("Thin"), FC_WEIGHT_THIN},
        {QStringLiteral("ExtraLight"), FC_WEIGHT_EXTRALIGHT},
        {QStringLiteral("Light"), FC_WEIGHT_LIGHT},
        {QStringLiteral("Book"), FC_WEIGHT_BOOK},
        {QStringLiteral("Roman"), FC_WEIGHT_REGULAR},
        {QStringLiteral("Regular"), FC_WEIGHT_REGULAR},
        {QStringLiteral("Normal"), FC_WEIGHT_REGULAR},
        {QStringLiteral("Medium"), FC_WEIGHT_MEDIUM},
        {QStringLiteral("Demi"), FC_WEIGHT_DEMIBOLD},
        {QStringLiteral("SemiBold"), FC_WEIGHT_DEMIBOLD},
        {QStringLiteral("Semibold"), FC_WEIGHT_DEMIBOLD},
        {QStringLiteral("Bold"), FC_WEIGHT_BOLD},
        {QStringLiteral("ExtraBold"), FC_WEIGHT_EXTRABOLD},
        {QStringLiteral("Heavy"), FC_WEIGHT_HEAVY},
        {QStringLiteral("Black"), FC_WEIGHT_BLACK},
    };
    static const QHash<QString, int> slants{
        {QStringLiteral("Italic"), FC_SLANT_ITALIC},
        {QStringLiteral("Oblique"), FC_SLANT_OBLIQUE},
        {QStringLiteral("Slanted"), FC_SLANT_OBLIQUE},
    };

    PostScriptName result;
    result.compactFamily = parts.first();
    QStringList family;
    for (const QString &word : camelWords(parts.first()))
        family.append(familyWord(word));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringList words = camelWords(parts.at(i));
        // Extra Light, Semi Bold and the like come as two words.
        for (qsizetype k = 0; k < words.size(); ++k) {
            QString word = words.at(k);
            if (k + 1 < words.size() && weights.contains(word + words.at(k + 1)))
                word += words.at(++k);
            if (weights.contains(word)) {
                result.weight = weights.value(word);
            } else if (slants.contains(word)) {
                result.slant = slants.value(word);
            } else if (widthOf(word) >= 0) {
                result.width = widthOf(word);
                // Helvetica-Narrow is a family of its own for the aliases that stand for it.
                if (i == 1 && k == 0)
                    family.append(word);
            } else if (i == 1 && k == 0 && parts.size() > 2) {
                family.append(word);   // a further family word before the style part
            }
        }
    }
    if (result.weight >= 0 && result.slant < 0)
        result.slant = FC_SLANT_ROMAN;
    if (result.slant >= 0 && result.weight < 0)
        result.weight = FC_WEIGHT_REGULAR;
    result.family = family.join(QLatin1Char(' '));
    return result;
}
