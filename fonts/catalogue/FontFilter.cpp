#include "FontFilter.h"

#include <QRegularExpression>

FontFilter::FontFilter(const QString &findText)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = fold(findText).split(blanks, Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (!m_words.contains(word))
            m_words.append(word);
    }
}

QString FontFilter::fold(const QString &text)
{
    // Canonical decomposition keeps letters apart from their accents; compatibility forms
    // (ligatures, full-width letters) are kept as written.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
            continue;
        // Names are written "DejaVu Sans", "DejaVu-Sans" or "dejavu_sans": dashes and
        // connectors part words as a space does.
        if (category == QChar::Punctuation_Dash || category == QChar::Punctuation_Connector) {
            out.append(QLatin1Char(' '));
            continue;
        }
        out.append(c);
    }
    return out.toCaseFolded();
}

bool FontFilter::matchesFolded(const QString &foldedName) const
{
    for (const QString &word : m_words) {
        if (!foldedName.contains(word))
            return false;
    }
    return true;
}

QList<int> matchingPositions(const QStringList &foldedNames, const FontFilter &filter)
{
    QList<int> positions;
    for (int i = 0; i < foldedNames.size(); ++i) {
        if (filter.matchesFolded(foldedNames.at(i)))
            positions.append(i);
    }
    return positions;
}
