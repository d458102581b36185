#include "FontMarks.h"

bool FontMarks::setMarked(const QString &name, bool marked)
{
    const QString key = name.toCaseFolded();
    const auto found = m_index.constFind(key);
    if (marked == (found != m_index.constEnd()))
        return false;
    if (marked) {
        m_index.insert(key, m_names.size());
        m_names.append(name);
    } else {
        const qsizetype at = *found;
        m_names.removeAt(at);
        m_index.erase(found);
        // The names after it moved up by one.
        for (auto it = m_index.begin(); it != m_index.end(); ++it) {
            if (*it > at)
                --*it;
        }
    }
    ++m_generation;
    return true;
}

bool FontMarks::clear()
{
    if (m_names.isEmpty())
        return false;
    m_names.clear();
    m_index.clear();
    ++m_generation;
    return true;
}

bool FontMarks::setNames(const QStringList &names)
{
    QStringList kept;
    QHash<QString, qsizetype> index;
    for (const QString &name : names) {
        const QString key = name.toCaseFolded();
        if (index.contains(key))
            continue;
        index.insert(key, kept.size());
        kept.append(name);
    }
    if (kept == m_names)
        return false;
    m_names = kept;
    m_index = index;
    ++m_generation;
    return true;
}

QList<int> FontMarks::markedPositions(const QStringList &names, const QList<int> &positions) const
{
    QList<int> kept;
    if (m_names.isEmpty())
        return kept;
    kept.reserve(std::min(positions.size(), m_names.size()));
    for (const int i : positions) {
        if (m_index.contains(names.at(i).toCaseFolded()))
            kept.append(i);
    }
    return kept;
}
