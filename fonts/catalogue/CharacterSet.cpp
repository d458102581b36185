#include "CharacterSet.h"

#include <unicode/uchar.h>

#include <QChar>

#include <fontconfig/fontconfig.h>

namespace {

std::shared_ptr<FcCharSet> own(FcCharSet *set)
{
    return std::shared_ptr<FcCharSet>(set, [](FcCharSet *s) { if (s) FcCharSetDestroy(s); });
}

bool standsAlone(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
        return false;
    default:
        return !needsNoGlyph(code);
    }
}

} // namespace

QList<char32_t> codePoints(const QString &text)
{
    QList<char32_t> codes;
    codes.reserve(text.size());
    for (uint code : text.toUcs4())
        codes.append(char32_t(code));
    return codes;
}

bool needsNoGlyph(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

CharacterSet CharacterSet::fromCodes(const QList<char32_t> &codes)
{
    CharacterSet result;
    FcCharSet *set = FcCharSetCreate();
    if (!set)
        return result;
    for (char32_t code : codes)
        FcCharSetAddChar(set, code);
    result.m_set = own(set);
    return result;
}

CharacterSet CharacterSet::shared(_FcCharSet *set)
{
    CharacterSet result;
    if (set)
        result.m_set = own(FcCharSetCopy(set));
    return result;
}

bool CharacterSet::contains(char32_t code) const
{
    return m_set && FcCharSetHasChar(m_set.get(), code);
}

bool CharacterSet::containsAll(const QString &text) const
{
    for (char32_t code : codePoints(text)) {
        if (!needsNoGlyph(code) && !contains(code))
            return false;
    }
    return true;
}

bool drawsWholeText(const FaceCoverage &coverage, const QString &text)
{
    return !coverage.known || coverage.characters.containsAll(text);
}

int CharacterSet::count() const
{
    return m_set ? int(FcCharSetCount(m_set.get())) : 0;
}

// The set's characters in code order that the test keeps, at most limit of them.
static QList<char32_t> codesWhere(FcCharSet *set, int limit, bool (*keep)(char32_t))
{
    QList<char32_t> codes;
    if (!set || limit <= 0)
        return codes;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(set, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(set, map, &next)) {
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
            for (int bit = 0; bit < 32 && map[word]; ++bit) {
                if (!(map[word] & (FcChar32(1) << bit)))
                    continue;
                const char32_t code = base + FcChar32(word) * 32 + FcChar32(bit);
                if (!keep(code))
                    continue;
                codes.append(code);
                if (codes.size() >= limit)
                    return codes;
            }
        }
    }
    return codes;
}

QList<char32_t> CharacterSet::printable(int limit) const
{
    return codesWhere(m_set.get(), limit, [](char32_t code) { return standsAlone(code); });
}

QList<char32_t> CharacterSet::pictographs(int limit) const
{
    return codesWhere(m_set.get(), limit, [](char32_t code) {
        return bool(u_hasBinaryProperty(UChar32(code), UCHAR_EMOJI_PRESENTATION));
    });
}

QStringList FaceCoverage::languageTags() const
{
    if (!languageSet)
        return languages;
    QStringList tags;
    if (FcStrSet *set = FcLangSetGetLangs(languageSet)) {
        if (FcStrList *list = FcStrListCreate(set)) {
            while (FcChar8 *tag = FcStrListNext(list))
                tags.append(QString::fromUtf8(reinterpret_cast<const char *>(tag)));
            FcStrListDone(list);
        }
        FcStrSetDestroy(set);
    }
    return tags;
}
