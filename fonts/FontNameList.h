#pragma once

#include <QCollator>
#include <QStringList>

// Font names in ascending order of the user's locale collation, letter case ignored.
// A name that compares equal to one already present is not added: the first spelling stays.
class FontNameList
{
public:
    FontNameList();

    void clear();
    // Returns true when the name was inserted, false when an equal name was there already.
    bool add(const QString &name);
    int count() const { return int(m_names.size()); }
    // Throws Failure for a position outside 0 .. count()-1.
    QString at(int index) const;
    const QStringList &names() const { return m_names; }

    // The comparison the list is kept in (negative, 0, positive).
    int compare(const QString &a, const QString &b) const;

private:
    QCollator m_collator;
    QStringList m_names;
};
