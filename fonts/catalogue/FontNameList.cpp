#include "FontNameList.h"
#include "Messages.h"

#include "Failure.h"
#include "FontFilter.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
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
    // Equal keys keep the items' order (the index decides), so the first of them stays.
    std::vector<std::pair<const Key *, qsizetype>> order;
    order.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order.emplace_back(&keys[i], qsizetype(i));
    std::sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
        if (less(*a.first, *b.first))
            return true;
        if (less(*b.first, *a.first))
            return false;
        return a.second < b.second;
    });
    QStringList kept;
    kept.reserve(items.size());
    const Key *last = nullptr;
    for (const auto &[key, i] : order) {
        if (last && !less(*last, *key)) {
            ++passed;
            continue;
        }
        kept.append(items.at(i));
        last = key;
    }
    return kept;
}

// The collation keys of names, in one buffer: thousands of small allocations and copies would
// cost as much as making the keys.
struct KeyBuffer
{
    std::string bytes;
    std::vector<std::pair<size_t, size_t>> spans;   // offset and length in bytes

    void make(const UCollator *collator, const QStringList &items)
    {
        bytes.reserve(size_t(items.size()) * 24);
        spans.reserve(size_t(items.size()));
        for (const QString &item : items) {
            const auto *text = reinterpret_cast<const UChar *>(item.utf16());
            const size_t offset = bytes.size();
            size_t room = std::max<size_t>(64, size_t(item.size()) * 4);
            int32_t length = 0;
            for (;;) {
                bytes.resize(offset + room);
                length = ucol_getSortKey(collator, text, int32_t(item.size()),
                                         reinterpret_cast<uint8_t *>(bytes.data() + offset), int32_t(room));
                if (size_t(length) <= room)
                    break;
                room = size_t(length);
            }
            // The key ends in its zero byte, which is left out.
            const size_t kept = length > 0 ? size_t(length) - 1 : 0;
            bytes.resize(offset + kept);
            spans.emplace_back(offset, kept);
        }
    }

    void appendTo(std::vector<std::string_view> &keys) const
    {
        for (const auto &[offset, length] : spans)
            keys.emplace_back(bytes.data() + offset, length);
    }
};

} // namespace

int FontNameList::addAll(const QStringList &names)
{
    if (names.isEmpty())
        return 0;
    // The present names come first: they were added first, so their spellings stay.
    const QStringList items = m_names + names;
    int passed = 0;
    if (m_root) {
        KeyBuffer buffer;
        buffer.make(m_root, items);
        std::vector<std::string_view> keys;
        keys.reserve(size_t(items.size()));
        buffer.appendTo(keys);
        // Keys compare as unsigned bytes, as string_view's comparison does.
        m_names = sortedFirstOfEqual(items, keys, std::less<std::string_view>(), passed);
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
    // A position outside the list is a fault of the caller's, not something a user is told.
    Q_ASSERT_X(index >= 0 && index < m_names.size(), "FontNameList::at", "position outside the list");
    return m_names.at(index);
}
