#include "FontNameList.h"

#include "Failure.h"

#include <algorithm>

FontNameList::FontNameList()
{
    // Default-constructed: follows LC_COLLATE, like the user's own sorting.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void FontNameList::clear()
{
    m_names.clear();
}

int FontNameList::compare(const QString &a, const QString &b) const
{
    return m_collator.compare(a, b);
}

bool FontNameList::add(const QString &name)
{
    const auto pos = std::lower_bound(m_names.begin(), m_names.end(), name,
        [this](const QString &item, const QString &value) { return compare(item, value) < 0; });
    if (pos != m_names.end() && compare(*pos, name) == 0)
        return false;
    m_names.insert(pos, name);
    return true;
}

QString FontNameList::at(int index) const
{
    if (index < 0 || index >= m_names.size())
        throw Failure(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_names.at(index);
}
