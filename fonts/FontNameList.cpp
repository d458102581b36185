#include "FontNameList.h"
#include "Messages.h"

#include "Failure.h"
#include "FontFilter.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <numeric>
#include <vector>

FontNameList::FontNameList()
{
    // Default-constructed: follows LC_COLLATE, like the user's own sorting.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Qt compares by character code under the C locale; the root collation sorts "Émile"
    // beside "Emile" as every real locale does.
    if (m_collator.locale().language() == QLocale::C)
        openRootCollator();
}

FontNameList::~FontNameList()
{
    if (m_root)
        ucol_close(m_root);
}

// The ICU handle is owned by one list and closed in its destructor, so a copy opens its own
// instead of sharing the pointer. The folded names are not copied; the copy builds them when first
// asked.
FontNameList::FontNameList(const FontNameList &other) : m_collator(other.m_collator), m_names(other.m_names)
{
    if (other.m_root)
        openRootCollator();
}

FontNameList &FontNameList::operator=(const FontNameList &other)
{
    if (this != &other) {
        m_collator = other.m_collator;
        m_names = other.m_names;
        if (m_root) {
            ucol_close(m_root);
            m_root = nullptr;
        }
        if (other.m_root)
            openRootCollator();
    }
    return *this;
}

void FontNameList::openRootCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    m_root = ucol_open("", &status);   // "": the root locale
    // With no root collator, m_root stays null and compare() falls back to m_collator.
    if (U_FAILURE(status)) {
        m_root = nullptr;
        return;
    }
    // Secondary strength: accents count, letter case does not (as the locale collator here).
    ucol_setStrength(m_root, UCOL_SECONDARY);
}

void FontNameList::clear()
{
    m_names.clear();
    m_foldedValid = false;
}

// The reference is to the cache itself, which is refilled in place after a change.
const QStringList &FontNameList::foldedNames() const
{
    if (!m_foldedValid) {
        m_folded.clear();
        m_folded.reserve(m_names.size());
        for (const QString &name : m_names)
            m_folded.append(FontFilter::fold(name));
        m_foldedValid = true;
    }
    return m_folded;
}

int FontNameList::compare(const QString &a, const QString &b) const
{
    if (m_root) {
        return int(ucol_strcoll(m_root, reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size())));
    }
    return m_collator.compare(a, b);
}

bool FontNameList::add(const QString &name)
{
    // Finds the first item not less than the name, so an equal one can only be here: with "Arial"
    // present, "ARIAL" stops at it and is refused. Inserting at this place keeps the order the
    // next search relies on.
    const auto pos = std::lower_bound(m_names.begin(), m_names.end(), name,
        [this](const QString &item, const QString &value) { return compare(item, value) < 0; });
    if (pos != m_names.end() && compare(*pos, name) == 0)
        return false;
    m_names.insert(pos, name);
    m_foldedValid = false;
    return true;
}

namespace {

// Sorts items by their keys, stable, and keeps the first of each run of equal keys.
template <typename Key, typename Less>
QStringList sortedFirstOfEqual(const QStringList &items, const std::vector<Key> &keys, Less less, int &passed)
{
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return less(keys[size_t(a)], keys[size_t(b)]); });
    QStringList kept;
    kept.reserve(items.size());
    const Key *last = nullptr;
    for (const qsizetype i : order) {
        const Key &key = keys[size_t(i)];
        if (last && !less(*last, key)) {
            ++passed;
            continue;
        }
        kept.append(items.at(i));
        last = &key;
    }
    return kept;
}

} // namespace

int FontNameList::addAll(const QStringList &names)
{
    if (names.isEmpty())
        return 0;
    // The present names come first: they were added first, so their spellings stay.
    const QStringList items = m_names + names;
    int passed = 0;
    if (m_root) {
        std::vector<QByteArray> keys;
        keys.reserve(size_t(items.size()));
        QByteArray buffer(256, Qt::Uninitialized);
        for (const QString &item : items) {
            const auto *text = reinterpret_cast<const UChar *>(item.utf16());
            int32_t length = ucol_getSortKey(m_root, text, int32_t(item.size()),
                                             reinterpret_cast<uint8_t *>(buffer.data()), int32_t(buffer.size()));
            if (length > buffer.size()) {
                buffer.resize(length);
                length = ucol_getSortKey(m_root, text, int32_t(item.size()),
                                         reinterpret_cast<uint8_t *>(buffer.data()), int32_t(buffer.size()));
            }
            // The key ends in its zero byte, which is left out.
            keys.emplace_back(buffer.constData(), std::max(0, length - 1));
        }
        m_names = sortedFirstOfEqual(items, keys, [](const QByteArray &a, const QByteArray &b) { return a < b; },
                                     passed);
    } else {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(items.size()));
        for (const QString &item : items)
            keys.push_back(m_collator.sortKey(item));
        m_names = sortedFirstOfEqual(
            items, keys, [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b) < 0; },
            passed);
    }
    m_foldedValid = false;
    return passed;
}

QString FontNameList::at(int index) const
{
    if (index < 0 || index >= m_names.size())
        throw Failure(Messages::listIndexOutOfBounds(index));
    return m_names.at(index);
}
