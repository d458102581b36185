#pragma once

#include <QString>
#include <QStringList>

// The find field's rule: a font is shown when its name contains every word of the find text,
// each anywhere in the name and in any order, with letter case and accents ignored ("noto
// mono" finds "Noto Sans Mono", "cafe" finds "Café Script"). Words are separated by white
// space, and hyphens, other dashes and underscores count as spaces in the text and in names
// ("dejavu-sans" finds "DejaVu Sans", "noto sans" finds "Noto_Sans-Mono"); the text is plain text whatever it holds (markup, quotes, right-to-left letters). An
// empty or blank find text shows every font.
class FontFilter
{
public:
    FontFilter() = default;
    explicit FontFilter(const QString &findText);

    bool isActive() const { return !m_words.isEmpty(); }
    bool matches(const QString &name) const { return matchesFolded(fold(name)); }
    // For a name already folded (callers that test many names keep them folded).
    bool matchesFolded(const QString &foldedName) const;

    // The form names and words are compared in: decomposed, marks dropped, dashes and
    // underscores made spaces, case folded.
    static QString fold(const QString &text);

private:
    QStringList m_words;
};

// The positions of the names that the filter shows, in their order.
QList<int> matchingPositions(const QStringList &foldedNames, const FontFilter &filter);
