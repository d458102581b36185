#include "FontChoice.h"

#include "FacetNames.h"
#include "Messages.h"

#include "FacetQuery.h"
#include "FontFacets.h"
#include "FontFilter.h"
#include "FontSource.h"
#include "SampleSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <optional>

QList<int> facetPositions(const QStringList &names, const QList<int> &positions, FontSource &fonts,
                          const FacetTable &table, const FacetQuery &query)
{
    if (!query.isActive())
        return positions;
    const FacetMatcher matcher(query, table);
    QList<int> kept;
    for (const int i : positions) {
        const FaceLocation face = fonts.faceLocation(names.at(i));
        if (matcher.matches(table.find(face.file, face.index)))
            kept.append(i);
    }
    return kept;
}

namespace {

// The families view's rule for one face, with the query read and bound once.
class FaceChooser
{
public:
    FaceChooser(const SampleSettings &settings, const FacetTable *table)
        : m_filter(settings.filter), m_table(table)
    {
        const FacetQuery query = FacetQuery::parse(settings.where).value_or(FacetQuery());
        if (table && query.isActive())
            m_matcher.emplace(query, *table);
    }

    QList<FamilyFace> faces(const QString &family, FontSource &fonts) const
    {
        QList<FamilyFace> kept = fonts.familyFaces(family);
        kept.removeIf([&](const FamilyFace &face) {
            if (m_filter.isActive() && !m_filter.matches(family + QLatin1Char(' ') + face.style))
                return true;
            return m_matcher && !m_matcher->matches(m_table->find(face.location.file, face.location.index));
        });
        return kept;
    }

private:
    FontFilter m_filter;
    const FacetTable *m_table;
    std::optional<FacetMatcher> m_matcher;
};

} // namespace

QList<FamilyFace> chosenFamilyFaces(const QString &family, const SampleSettings &settings, FontSource &fonts,
                                    const FacetTable *table)
{
    return FaceChooser(settings, table).faces(family, fonts);
}

QList<int> familyPositions(const QStringList &families, const QList<int> &positions,
                           const SampleSettings &settings, FontSource &fonts, const FacetTable *table)
{
    const FaceChooser chooser(settings, table);
    QList<int> kept;
    for (const int i : positions) {
        if (!chooser.faces(families.at(i), fonts).isEmpty())
            kept.append(i);
    }
    return kept;
}

QString escapedName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (code == u'\\')
            out += QLatin1String("\\\\");
        else if (code == u'\t')
            out += QLatin1String("\\t");
        else if (code == u'\n')
            out += QLatin1String("\\n");
        else if (code == u'\r')
            out += QLatin1String("\\r");
        else if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            out += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (code == 0x2028 || code == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString unescapedName(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        const QChar next = line.at(i + 1);
        const int digits = next == QLatin1Char('x') ? 2 : next == QLatin1Char('u') ? 4 : 0;
        if (digits > 0) {
            bool ok = false;
            const uint code = line.mid(i + 2, digits).toUInt(&ok, 16);
            if (ok && line.mid(i + 2, digits).size() == digits) {
                out += QChar(char16_t(code));
                i += 1 + digits;
                continue;
            }
            out += c;   // not an escape: kept as written
            continue;
        }
        switch (next.unicode()) {
        case u'\\': out += QLatin1Char('\\'); break;
        case u't': out += QLatin1Char('\t'); break;
        case u'n': out += QLatin1Char('\n'); break;
        case u'r': out += QLatin1Char('\r'); break;
        default: out += c; continue;
        }
        ++i;
    }
    return out;
}

Result<QStringList> readNameFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(Messages::cannotReadNamesFile(path), FailureKind::CannotRead);
    QStringList names;
    // A file written elsewhere may end its lines in CR LF.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            names.append(unescapedName(QString::fromUtf8(line)));
    }
    return names;
}

Outcome writeNameFile(const QString &path, const QStringList &names)
{
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &name : names)
        bytes += escapedName(name).toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Failure(Messages::listNotWritten(path), FailureKind::CannotWrite);
    return {};
}

QList<int> namePositions(const QStringList &names, const QList<int> &positions, const QStringList &wanted)
{
    QSet<QString> folded;
    for (const QString &name : wanted)
        folded.insert(name.toCaseFolded());
    QList<int> kept;
    for (const int i : positions) {
        if (folded.contains(names.at(i).toCaseFolded()))
            kept.append(i);
    }
    return kept;
}

QString selectionNote(const QString &where, const QString &namesFrom, bool findActive, bool families, bool marked)
{
    QStringList parts;
    if (families)
        parts.append(QStringLiteral("families"));
    if (!where.isEmpty()) {
        // The choice in words ("Polish, Czech; serif"), as the window's chooser names it.
        const QString words = facetQueryInWords(where);
        parts.append(words.isEmpty() ? where : words);
    }
    if (!namesFrom.isEmpty())
        parts.append(QStringLiteral("names from ") + QFileInfo(namesFrom).fileName());
    if (marked)
        parts.append(QStringLiteral("marked"));
    if (findActive)
        parts.append(QStringLiteral("filtered"));
    return parts.isEmpty() ? QString() : QStringLiteral("(") + parts.join(QStringLiteral("; ")) + QLatin1Char(')');
}
