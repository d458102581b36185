#pragma once

#include <QCollator>
#include <QStringList>

// Font names in ascending order of the user's locale collation, letter case ignored. Under the
// C/POSIX locale (C.UTF-8 included), which has no collation of its own, the language-neutral
// root collation of ICU stands in: never the order of character codes.
// A name that compares equal to one already present is not added: the first spelling stays.
class FontNameList
{
public:
    FontNameList();
    ~FontNameList();
    FontNameList(const FontNameList &other);
    FontNameList &operator=(const FontNameList &other);

    void clear();
    // Returns true when the name was inserted, false when an equal name was there already.
    bool add(const QString &name);
    // The same as add() for each name in turn, but each name's collation key is made once and
    // the names are sorted by their keys: thousands of names cost a few milliseconds instead of
    // a comparison per pair. Returns how many names were passed over (an equal one was there).
    int addAll(const QStringList &names);
    int count() const { return int(m_names.size()); }
    // index must lie in 0 .. count()-1 (asserted).
    QString at(int index) const;
    const QStringList &names() const { return m_names; }
    // The names as the find field compares them (FontFilter::fold), made once per content.
    const QStringList &foldedNames() const;

    // The comparison the list is kept in (negative, 0, positive).
    int compare(const QString &a, const QString &b) const;

private:
    void openRootCollator();

    QCollator m_collator;
    struct UCollator *m_root = nullptr;   // set under the C/POSIX locale
    QStringList m_names;
    mutable QStringList m_folded;
    mutable bool m_foldedValid = false;
};
