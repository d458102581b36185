#include "FontconfigListingSource.h"

#include "FontFilePath.h"
#include "FontconfigFontSource.h"
#include "FontconfigList.h"

#include <QHash>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char *patternString(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch)
        return nullptr;
    return reinterpret_cast<const char *>(value);
}

int patternInt(FcPattern *pattern, const char *object, int fallback)
{
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A family name as the full source keys it (QString::toCaseFolded), in UTF-8, for a name that
// is not ASCII. ASCII names are keys as they stand, compared and hashed with their capitals
// read as small letters: that is their case folding, and it spares them a copy.
std::string foldedName(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toUtf8().toStdString();
}

char asciiSmall(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

struct FoldedHash
{
    size_t operator()(std::string_view key) const
    {
        size_t hash = 14695981039346656037ull;   // FNV-1a
        for (const char c : key)
            hash = (hash ^ static_cast<unsigned char>(asciiSmall(c))) * 1099511628211ull;
        return hash;
    }
};

struct FoldedEqual
{
    bool operator()(std::string_view a, std::string_view b) const
    {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiSmall(x) == asciiSmall(y); });
    }
};

// A face: its file's bytes (fontconfig's own, which live as long as the configuration) and index.
struct FaceKey
{
    std::string_view file;
    int index = 0;
    bool operator==(const FaceKey &other) const { return index == other.index && file == other.file; }
};

struct FaceKeyHash
{
    size_t operator()(const FaceKey &key) const
    {
        return std::hash<std::string_view>()(key.file) ^ (size_t(key.index) * 0x9E3779B97F4A7C15ull);
    }
};

} // namespace

struct FontconfigListingSource::Private
{
    // A face file and index, and the pattern that stands for it: a variable font's default
    // instance rather than the whole font, as in the full source's coverage.
    struct Face
    {
        FcPattern *pattern = nullptr;
        const char *file = nullptr;
        int index = 0;
    };
    struct Standing
    {
        int face = 0;
        FcPattern *pattern = nullptr;   // the pattern the face was met in
        int distance = -1;              // from the regular face; read when a rival comes
        const char *listed = nullptr;   // the first spelling of the name listed, if any
    };

    FcConfig *config = nullptr;
    bool built = false;
    std::vector<Face> faces;
    std::unordered_map<FaceKey, int, FaceKeyHash> faceSlots;   // file and index -> faces
    // Case-folded family -> its face; the keys view fontconfig's strings or, for names that
    // are not ASCII, their folded copies in folds.
    std::unordered_map<std::string_view, Standing, FoldedHash, FoldedEqual> byKey;
    std::deque<std::string> folds;
    QStringList names;
    std::vector<int> nameSlots;                         // per name: its face
    QHash<QString, int> nameFaces;                      // listed name -> faces, made when first asked
    bool defaultRead = false;
    FaceLocation defaultLocation;
    int defaultFace = -1;
    std::unique_ptr<FontconfigFontSource> full;

    void build();
    void readDefault();
    std::string_view keyOf(std::string_view family)
    {
        if (isAscii(family))
            return family;
        folds.push_back(foldedName(family));
        return folds.back();
    }
    // The face for a name: true with the slot (-1 for none) when this source knows the name.
    bool find(const QString &name, int &slot, FaceLocation *location);
    // Whether the present face of a name keeps it against a candidate at the same distance.
    bool keeps(const Face &present, const Face &candidate) const
    {
        if (std::strcmp(present.file, candidate.file) == 0)
            return present.index <= candidate.index;
        return fontPathFromBytes(present.file) <= fontPathFromBytes(candidate.file);
    }
};

void FontconfigListingSource::Private::build()
{
    built = true;
    // Taken here, not on construction: a command that hands its work on reads no configuration.
    config = FcConfigReference(nullptr);
    FcFontSet *set = config ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    if (!set)
        return;
    faces.reserve(size_t(set->nfont));
    faceSlots.reserve(size_t(set->nfont));
    byKey.reserve(size_t(set->nfont) * 2);
    // Each spelling is listed once. Most names have one spelling: the first is kept on the
    // name's entry, and only names met in further spellings are looked up here.
    std::unordered_set<std::string_view> spellings;
    std::vector<std::pair<const char *, std::string_view>> shown;   // name, its key
    shown.reserve(size_t(set->nfont));
    const auto list = [&](const char *family, std::string_view key, Standing &entry) {
        if (!entry.listed) {
            entry.listed = family;
        } else if (std::strcmp(entry.listed, family) == 0) {
            return;
        } else {
            spellings.insert(entry.listed);
            if (!spellings.insert(family).second)
                return;
        }
        shown.emplace_back(family, key);
    };
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern *pattern = set->fonts[i];
        const char *file = patternString(pattern, FC_FILE);
        if (!file || !*file)
            continue;
        const int index = patternInt(pattern, FC_INDEX, 0);
        const auto [slot, added] = faceSlots.try_emplace(FaceKey{file, index}, int(faces.size()));
        if (added) {
            faces.push_back({pattern, file, index});
        } else {
            // A later pattern of the same face stands for it unless it is the whole variable font.
            FcBool variable = FcFalse;
            if (FcPatternGetBool(pattern, FC_VARIABLE, 0, &variable) != FcResultMatch || !variable)
                faces[size_t(slot->second)].pattern = pattern;
        }
        const int face = slot->second;
        int distance = -1;   // read once a name of this face has a rival
        const Face candidate{pattern, file, index};
        bool english = false;
        const char *family = nullptr;
        for (int k = 0; (family = patternString(pattern, FC_FAMILY, k)); ++k) {
            const std::string_view key = keyOf(family);
            const auto [it, fresh] = byKey.try_emplace(key, Standing{face, pattern});
            if (!fresh) {
                Standing &present = it->second;
                if (present.distance < 0)
                    present.distance = regularDistance(present.pattern);
                if (distance < 0)
                    distance = regularDistance(pattern);
                const bool kept = present.distance < distance
                    || (present.distance == distance && keeps(faces[size_t(present.face)], candidate));
                if (!kept)
                    present = Standing{face, pattern, distance, present.listed};
            }
            const char *lang = patternString(pattern, FC_FAMILYLANG, k);
            if (!lang || std::strcmp(lang, "en") != 0)
                continue;
            english = true;
            list(family, key, it->second);
        }
        if (!english && (family = patternString(pattern, FC_FAMILY, 0))) {
            const std::string_view key = keyOf(family);
            list(family, key, byKey.at(key));
        }
    }
    names.reserve(qsizetype(shown.size()));
    nameSlots.reserve(shown.size());
    for (const auto &[family, key] : shown) {
        names.append(QString::fromUtf8(family));
        nameSlots.push_back(byKey.at(key).face);
    }
}

void FontconfigListingSource::Private::readDefault()
{
    defaultRead = true;
    // As the full source resolves "Default": what fontconfig matches for "sans-serif".
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("sans-serif"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *font = FcFontMatch(config, pattern, &result)) {
        const char *file = patternString(font, FC_FILE);
        if (file && *file) {
            const int index = patternInt(font, FC_INDEX, 0);
            defaultLocation = {fontPathFromBytes(file), index};
            const auto it = faceSlots.find(FaceKey{file, index});
            defaultFace = it == faceSlots.end() ? -1 : it->second;
        }
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
}

bool FontconfigListingSource::Private::find(const QString &name, int &slot, FaceLocation *location)
{
    if (!built)
        build();
    if (name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
        if (!defaultRead)
            readDefault();
        slot = defaultFace;
        if (location)
            *location = defaultLocation;
        return true;
    }
    if (nameFaces.isEmpty() && !names.isEmpty()) {
        nameFaces.reserve(names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            nameFaces.insert(names.at(i), nameSlots[size_t(i)]);
    }
    const auto listed = nameFaces.constFind(name);
    if (listed != nameFaces.constEnd()) {
        slot = *listed;
    } else {
        const std::string key = name.toCaseFolded().toUtf8().toStdString();
        const auto it = byKey.find(key);
        if (it == byKey.end())
            return false;   // the full source resolves it (cut to the face-name limit, matched)
        slot = it->second.face;
    }
    if (location) {
        const Face &face = faces[size_t(slot)];
        *location = {fontPathFromBytes(face.file), face.index};
    }
    return true;
}

FontconfigListingSource::FontconfigListingSource()
    : d(std::make_unique<Private>())
{
}

FontconfigListingSource::~FontconfigListingSource()
{
    d->full.reset();
    if (d->config)
        FcConfigDestroy(d->config);
}

FontconfigFontSource &FontconfigListingSource::full()
{
    if (!d->full)
        d->full = std::make_unique<FontconfigFontSource>();
    return *d->full;
}

QStringList FontconfigListingSource::displayFamilies()
{
    if (!d->built)
        d->build();
    return d->names;
}

FaceCoverage FontconfigListingSource::coverage(const QString &name)
{
    int slot = -1;
    if (!d->find(name, slot, nullptr))
        return full().coverage(name);
    return patternCoverage(slot < 0 ? nullptr : d->faces[size_t(slot)].pattern);
}

FaceLocation FontconfigListingSource::faceLocation(const QString &name)
{
    int slot = -1;
    FaceLocation location;
    if (!d->find(name, slot, &location))
        return full().faceLocation(name);
    return location;
}

QStringList FontconfigListingSource::scalableFamilies()
{
    return full().scalableFamilies();
}

FaceInfo FontconfigListingSource::faceInfo(const QString &name)
{
    return full().faceInfo(name);
}

QString FontconfigListingSource::qtFamilyFor(const QString &name)
{
    return full().qtFamilyFor(name);
}

StyledFace FontconfigListingSource::styledFace(const QString &name, StyleSet style)
{
    return full().styledFace(name, style);
}

QStringList FontconfigListingSource::typographicFamilies()
{
    return full().typographicFamilies();
}

QList<FamilyFace> FontconfigListingSource::familyFaces(const QString &family)
{
    return full().familyFaces(family);
}

std::shared_ptr<FacetTable> FontconfigListingSource::buildFacets()
{
    return full().buildFacets();
}
