#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The fonts the user has marked on the sheet: a handful picked to be shown, compared, printed
// or kept in a list file together. A mark is a block's name (a font's name, or a family's in the
// families view), letter case ignored as the name lists ignore it; the first spelling stays.
// The names keep the order they were marked in, so a list read into the marks keeps its order.
class FontMarks
{
public:
    bool isMarked(const QString &name) const { return m_index.contains(name.toCaseFolded()); }
    int count() const { return int(m_names.size()); }
    bool isEmpty() const { return m_names.isEmpty(); }
    QStringList names() const { return m_names; }

    // Each gives whether the marks changed.
    bool setMarked(const QString &name, bool marked);
    bool toggle(const QString &name) { return setMarked(name, !isMarked(name)); }
    bool clear();
    // The marks become names (a list read from a file), duplicates left out.
    bool setNames(const QStringList &names);

    // The positions among positions of names that are marked, in their order.
    QList<int> markedPositions(const QStringList &names, const QList<int> &positions) const;

    // Changes with every change of the marks, so a view can tell its picture is stale.
    quint64 generation() const { return m_generation; }

private:
    QStringList m_names;
    QHash<QString, qsizetype> m_index;   // folded name -> position in m_names
    quint64 m_generation = 0;
};
