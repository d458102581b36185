// The fontconfig/FreeType font source. A little over 600 lines because the font index, the
// probe's table reads and the face choices for a name, a style and a PostScript name share one
// index and its caches, which splitting would have to pass around.
#include "FontconfigFontSource.h"
#include "FontconfigList.h"

#include "FontFacets.h"
#include "FontFilePath.h"
#include "FontconfigNames.h"
#include "PostScriptName.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <tuple>

namespace {

constexpr int kFaceNameLimit = 31;

QString fcString(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

// A face's file: its bytes kept whole, whatever their encoding.
QString fcFile(FcPattern *pattern)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &value) != FcResultMatch || !value)
        return {};
    return fontPathFromBytes(reinterpret_cast<const char *>(value));
}

int fcInt(FcPattern *pattern, const char *object, int fallback)
{
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

// The names a face is known by in Qt's font database. Qt registers a face under its first
// family name; a further name in the same language with a style of its own ("Noto Sans Mono
// Black", style "Regular", beside "Noto Sans Mono", style "Black") becomes a family of its own,
// any other further name only an alias. Asking Qt for an alias that its family list lacks is
// slow, so the views are handed the registered names.
bool registeredInQt(FcPattern *face, int k)
{
    if (k == 0)
        return true;
    const QString lang0 = fcString(face, FC_FAMILYLANG, 0);
    const QString style0 = fcString(face, FC_STYLE, 0);
    QString langK = fcString(face, FC_FAMILYLANG, k);
    if (langK.isNull())
        langK = lang0;
    QString styleK = fcString(face, FC_STYLE, k);
    if (styleK.isNull())
        styleK = style0;
    return langK == lang0 && styleK != style0;
}

// Windows code page bits of the OS/2 table, in the order the character set is taken from them.
struct CodePageCharSet { int bit; quint8 charSet; };
constexpr CodePageCharSet kCodePages[] = {
    {0, 0},     // 1252 Latin 1: ANSI
    {1, 238},   // 1250 Latin 2: East Europe
    {2, 204},   // 1251 Cyrillic: Russian
    {3, 161},   // 1253 Greek
    {4, 162},   // 1254 Turkish
    {5, 177},   // 1255 Hebrew
    {6, 178},   // 1256 Arabic
    {7, 186},   // 1257 Baltic
    {16, 222},  // 874 Thai
    {17, 128},  // 932 Shift-JIS
    {18, 134},  // 936 GB2312
    {19, 129},  // 949 Hangeul
    {20, 136},  // 950 Big5
    {21, 130},  // 1361 Johab
};

struct FileFacts
{
    quint8 charSet = 0;
    double ascent = 0.8;
    double descent = 0.2;
    double lineGap = 0.0;
};

quint8 charSetOf(FT_Face face)
{
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_Encoding encoding = face->charmaps[i]->encoding;
        if (encoding == FT_ENCODING_MS_SYMBOL || encoding == FT_ENCODING_ADOBE_CUSTOM)
            return 2;
    }
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0 tables have no code page range; FreeType marks a missing table 0xFFFF.
    if (!os2 || os2->version == 0xFFFF || os2->version < 1)
        return 0;
    const FT_ULong range = os2->ulCodePageRange1;
    if (range & (FT_ULong(1) << 31))
        return 2;
    for (const CodePageCharSet &page : kCodePages) {
        if (range & (FT_ULong(1) << page.bit))
            return page.charSet;
    }
    return 0;
}

// The vertical metrics as Qt's FreeType engine reports them, before rounding to pixels:
// FreeType's face values, replaced by the hhea values when those are set, and the ascent and
// descent then replaced by the OS/2 typographic values (with their line gap) when the font asks
// for those, else by the OS/2 Windows values.
void readMetrics(FT_Face face, FileFacts &facts)
{
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return;
    const double em = face->units_per_EM;
    double ascent = face->ascender;
    double descent = -face->descender;
    double gap = face->height - face->ascender + face->descender;
    const auto *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea && (hhea->Ascender != 0 || hhea->Descender != 0)) {
        ascent = hhea->Ascender;
        descent = -hhea->Descender;
        gap = hhea->Line_Gap;
    }
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        constexpr FT_UShort useTypoMetrics = 1 << 7;
        if (os2->fsSelection & useTypoMetrics) {
            if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) {
                ascent = os2->sTypoAscender;
                descent = -os2->sTypoDescender;
                gap = os2->sTypoLineGap;
            }
        } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
    }
    if (ascent + descent <= 0)
        return;   // nothing usable: keep the defaults
    facts.ascent = ascent / em;
    facts.descent = descent / em;
    facts.lineGap = std::max(0.0, gap / em);
}

// One face of a family, for choosing its style faces.
struct StyleEntry
{
    QString file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
};

// FreeType reads what it needs of a font file through this stream, with pread: mapping and
// unmapping each of thousands of files for a few tables cost more than reading the tables.
unsigned long preadStream(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    if (count == 0)
        return offset > stream->size ? 1 : 0;   // a seek: 0 when it lands inside the file
    const int fd = int(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, buffer + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

struct IndexEntry
{
    QString file;
    int index = 0;
    QString qtFamily;
    QString foundry;
    bool trueType = false;
    int distance = 0;
    bool fallback = false;
    QString style;
};

// Generic names end the list of families that stand for a requested one: what fontconfig
// finds past them is the system's fallback, not the font asked for.
bool isGenericFamily(const QString &family)
{
    static const QStringList generics{"sans-serif", "serif", "monospace", "sans", "mono", "cursive",
                                      "fantasy", "system-ui", "emoji", "math", "fangsong"};
    return generics.contains(family.toLower());
}

struct BoundFamily
{
    QString name;
    FcValueBinding binding = FcValueBindingWeak;
};

// A substituted pattern's families in order, each with its binding.
QList<BoundFamily> substitutedFamilies(FcPattern *pattern)
{
    QList<BoundFamily> families;
    FcPatternIter iter;
    if (!FcPatternFindIter(pattern, &iter, FC_FAMILY))
        return families;
    const int count = FcPatternIterValueCount(pattern, &iter);
    for (int k = 0; k < count; ++k) {
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        if (FcPatternIterGetValue(pattern, &iter, k, &value, &binding) != FcResultMatch
            || value.type != FcTypeString)
            continue;
        families.append({QString::fromUtf8(reinterpret_cast<const char *>(value.u.s)), binding});
    }
    return families;
}

// FreeType's faces may be opened on several threads at once only from libraries of their own:
// one per thread, for as long as the thread lives.
FT_Library threadLibrary()
{
    struct Library
    {
        FT_Library library = nullptr;
        Library()
        {
            if (FT_Init_FreeType(&library) != 0)
                library = nullptr;
        }
        ~Library()
        {
            if (library)
                FT_Done_FreeType(library);
        }
    };
    thread_local Library own;
    return own.library;
}

// Releases a locked mutex for its lifetime (a font file read without holding the caches).
class Unlocked
{
public:
    explicit Unlocked(std::mutex &mutex) : m_mutex(mutex) { m_mutex.unlock(); }
    ~Unlocked() { m_mutex.lock(); }
    Unlocked(const Unlocked &) = delete;
    Unlocked &operator=(const Unlocked &) = delete;

private:
    std::mutex &m_mutex;
};

} // namespace

struct FontconfigFontSource::Private
{
    FcConfig *config = nullptr;
    // Guards everything below; every public call holds it, except while a file is read.
    std::mutex mutex;
    bool indexBuilt = false;
    QHash<QString, IndexEntry> index;          // case-folded family name -> face
    QHash<QString, FaceInfo> byName;           // case-folded (cut) name -> result
    QHash<QString, FileFacts> byFile;          // "index:file" -> what was read from it
    QHash<QString, QList<StyleEntry>> families; // case-folded family name -> all its faces
    QHash<QString, QString> firstFamily;       // "index:file" -> its first family, case-folded
    QHash<QString, StyledFace> styled;         // style + case-folded name -> result
    QHash<QString, FcPattern *> systemFaces;   // "index:file" -> the configuration's own pattern
    QHash<QString, FaceCoverage> coverageByFace;   // "index:file" -> its coverage
    // Qt lists a family offered by several foundries once per foundry, as "Family [foundry]".
    // A list, not a set: most families have one foundry, and an empty set's table alone takes a
    // kilobyte, ten megabytes over 10,000 families.
    QHash<QString, QStringList> foundries;   // family as Qt registers it -> foundries, once each
    // The families view: typographic family names as first met, and each one's faces.
    bool familiesBuilt = false;
    QStringList typographicNames;
    QHash<QString, QList<FamilyFace>> typographicFaces;   // case-folded family -> faces, in order

    QString qtName(const QString &family, const QString &foundry) const
    {
        if (!foundry.isEmpty() && foundries.value(family).size() > 1)
            return QStringLiteral("%1 [%2]").arg(family, foundry);
        return family;
    }

    void buildIndex();
    void buildFamilies();
    // The face fontconfig matches for a family (and a weight, slant and width when given,
    // else -1); similar tells whether it is the family itself or one of its aliases.
    IndexEntry match(const QString &family, int weight = -1, int slant = -1, int width = -1,
                     bool *similar = nullptr);
    // The families the configuration adds to a name it knows nothing of, in order (after the
    // name itself): the generic fallbacks.
    const QStringList &fallbackFamilies();
    bool fallbacksRead = false;
    QStringList fallbacks;
    IndexEntry postScriptFace(const QString &name);
    FileFacts readFile(const QString &file, int faceIndex);
    FaceInfo resolve(const QString &name);
    StyledFace chooseStyled(const QString &key, const FaceInfo &base, StyleSet style) const;
};

namespace {

QString fileKey(const QString &file, int faceIndex)
{
    return QString::number(faceIndex) + QLatin1Char(':') + file;
}

} // namespace

void FontconfigFontSource::Private::buildIndex()
{
    indexBuilt = true;
    struct Contest
    {
        QString family;             // as the faces spell it
        QList<IndexEntry> rivals;   // the faces as regular as each other that give it
    };
    QHash<QString, Contest> contested;
    const FontSetPtr set = listFonts(config, {FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FILE, FC_INDEX,
        FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FOUNDRY});
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *face = set->fonts[i];
        IndexEntry entry;
        entry.file = fcFile(face);
        if (entry.file.isEmpty())
            continue;
        entry.index = fcInt(face, FC_INDEX, 0);
        entry.trueType = fcString(face, FC_FONTFORMAT) == QLatin1String("TrueType");
        entry.distance = regularDistance(face);
        entry.foundry = fcString(face, FC_FOUNDRY);
        const QString first = fcString(face, FC_FAMILY, 0);
        const StyleEntry styleEntry{entry.file, entry.index, fcInt(face, FC_WEIGHT, FC_WEIGHT_REGULAR),
                                    fcInt(face, FC_SLANT, FC_SLANT_ROMAN), fcInt(face, FC_WIDTH, FC_WIDTH_NORMAL)};
        firstFamily.insert(fileKey(entry.file, entry.index), first.toCaseFolded());
        QString family;
        for (int k = 0; !(family = fcString(face, FC_FAMILY, k)).isNull(); ++k) {
            const bool registered = registeredInQt(face, k);
            if (registered) {
                QStringList &known = foundries[family];
                if (!known.contains(entry.foundry))
                    known.append(entry.foundry);
            }
            const QString key = family.toCaseFolded();
            families[key].append(styleEntry);
            IndexEntry named = entry;
            named.qtFamily = registered ? family : first;
            const auto it = index.constFind(key);
            if (it != index.constEnd() && it->distance == entry.distance
                && std::pair(it->file, it->index) != std::pair(entry.file, entry.index)) {
                // Two faces as regular as each other give the name: fontconfig decides below.
                Contest &contest = contested[key];
                if (contest.rivals.isEmpty())
                    contest = {family, {*it}};
                contest.rivals.append(named);
            }
            // Equal distances: the smaller path (then face index) wins, so the choice does not
            // follow the order fontconfig lists faces in.
            if (it != index.constEnd()
                && (it->distance < entry.distance
                    || (it->distance == entry.distance
                        && std::pair(it->file, it->index) <= std::pair(entry.file, entry.index))))
                continue;
            if (it != index.constEnd() && it->distance > entry.distance)
                contested.remove(key);
            index.insert(key, named);
        }
    }
    // A name two faces give (one family in two files or versions, another design that claims
    // the family's name too) is the face fontconfig matches for it, as every other program draws
    // it; only when fontconfig gives none of them does the rule above stand.
    for (auto it = contested.cbegin(); it != contested.cend(); ++it) {
        const IndexEntry matched = match(it->family);
        for (const IndexEntry &rival : it->rivals) {
            if (rival.file == matched.file && rival.index == matched.index) {
                index.insert(it.key(), rival);
                break;
            }
        }
    }
    for (IndexEntry &entry : index)
        entry.qtFamily = qtName(entry.qtFamily, entry.foundry);
}

namespace {

// The value of a name object (family, style) whose language (familylang, stylelang) is English,
// else the first; null when it has none.
QString englishName(FcPattern *face, const char *object, const char *langObject)
{
    QString value;
    for (int k = 0; !(value = fcString(face, object, k)).isNull(); ++k) {
        if (fcString(face, langObject, k) == QLatin1String("en"))
            return value;
    }
    return fcString(face, object, 0);
}

} // namespace

void FontconfigFontSource::Private::buildFamilies()
{
    familiesBuilt = true;
    const FontSetPtr set = listFonts(config, {FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FILE, FC_INDEX,
                                              FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_VARIABLE});
    QSet<QString> namedFiles;           // files with a face of a style name (a named instance)
    QList<std::pair<QString, FamilyFace>> wholeVariable;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *listed = set->fonts[i];
        FamilyFace face;
        face.location = {fcFile(listed), fcInt(listed, FC_INDEX, 0)};
        const QString family = englishName(listed, FC_FAMILY, FC_FAMILYLANG);
        if (face.location.file.isEmpty() || family.isEmpty())
            continue;
        face.style = englishName(listed, FC_STYLE, FC_STYLELANG);
        face.weight = fcInt(listed, FC_WEIGHT, FC_WEIGHT_REGULAR);
        face.width = fcInt(listed, FC_WIDTH, FC_WIDTH_NORMAL);
        face.slant = fcInt(listed, FC_SLANT, FC_SLANT_ROMAN);
        FcBool variable = FcFalse;
        // A variable font is listed once whole (no style) and once per named instance: the
        // instances are its faces, the whole font only when it names none.
        if (FcPatternGetBool(listed, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) {
            wholeVariable.append({family, face});
            continue;
        }
        namedFiles.insert(face.location.file);
        const QString key = family.toCaseFolded();
        if (!typographicFaces.contains(key))
            typographicNames.append(family);
        typographicFaces[key].append(face);
    }
    for (auto &[family, face] : wholeVariable) {
        if (namedFiles.contains(face.location.file))
            continue;
        if (face.style.isEmpty())
            face.style = QStringLiteral("Variable");
        const QString key = family.toCaseFolded();
        if (!typographicFaces.contains(key))
            typographicNames.append(family);
        typographicFaces[key].append(face);
    }
    for (QList<FamilyFace> &faces : typographicFaces) {
        for (FamilyFace &face : faces) {
            if (face.style.isEmpty())
                face.style = QStringLiteral("Regular");
        }
        std::sort(faces.begin(), faces.end(), [](const FamilyFace &a, const FamilyFace &b) {
            const auto key = [](const FamilyFace &f) {
                return std::tuple(f.width != FC_WIDTH_NORMAL, f.width, f.weight, f.slant);
            };
            if (key(a) != key(b))
                return key(a) < key(b);
            if (a.style != b.style)
                return a.style < b.style;
            return std::pair(a.location.file, a.location.index) < std::pair(b.location.file, b.location.index);
        });
    }
}

const QStringList &FontconfigFontSource::Private::fallbackFamilies()
{
    if (fallbacksRead)
        return fallbacks;
    fallbacksRead = true;
    if (FcPattern *pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("Typeshelf No Such Family"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        const QList<BoundFamily> families = substitutedFamilies(pattern);
        for (qsizetype k = 1; k < families.size(); ++k)
            fallbacks.append(families.at(k).name);
        FcPatternDestroy(pattern);
    }
    return fallbacks;
}

IndexEntry FontconfigFontSource::Private::match(const QString &family, int weight, int slant, int width,
                                                bool *similar)
{
    IndexEntry entry;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return entry;
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    if (weight >= 0)
        FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    if (slant >= 0)
        FcPatternAddInteger(pattern, FC_SLANT, slant);
    if (width >= 0)
        FcPatternAddInteger(pattern, FC_WIDTH, width);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // The family and the aliases the configuration offers for it: those bound as equals
    // (strong or "same" bindings: metric-compatible stand-ins), and the weakly bound ones that
    // come before the fallbacks every name gets (the aliases of the name's own family, as the
    // URW clones bind "Avant Garde" or "Zapf Chancery"); the fallbacks, the faces preferred for
    // a generic family, are mere preferences.
    QSet<QString> standIns;
    const QList<BoundFamily> families = substitutedFamilies(pattern);
    const QStringList &fallbacks = fallbackFamilies();
    const qsizetype run = std::min<qsizetype>(3, fallbacks.size());
    bool ownAliases = true;
    for (qsizetype k = 0; k < families.size(); ++k) {
        if (ownAliases && k > 0 && run > 0 && k + run <= families.size()) {
            bool fallbacksStart = true;
            for (qsizetype i = 0; i < run && fallbacksStart; ++i)
                fallbacksStart = families.at(k + i).name.compare(fallbacks.at(i), Qt::CaseInsensitive) == 0;
            ownAliases = !fallbacksStart;
        }
        const BoundFamily &family = families.at(k);
        if ((ownAliases || family.binding != FcValueBindingWeak) && !isGenericFamily(family.name))
            standIns.insert(family.name.toCaseFolded());
    }
    QString name;
    FcResult result = FcResultNoMatch;
    FcPattern *font = FcFontMatch(config, pattern, &result);
    bool isSimilar = false;
    if (font) {
        entry.file = fcFile(font);
        entry.index = fcInt(font, FC_INDEX, 0);
        entry.trueType = fcString(font, FC_FONTFORMAT) == QLatin1String("TrueType");
        entry.qtFamily = qtName(fcString(font, FC_FAMILY, 0), fcString(font, FC_FOUNDRY));
        for (int k = 0; !(name = fcString(font, FC_FAMILY, k)).isNull(); ++k)
            isSimilar = isSimilar || standIns.contains(name.toCaseFolded());
        if (weight >= 0 && (fcInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR) != FC_WEIGHT_REGULAR
                            || fcInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN))
            entry.style = fcString(font, FC_STYLE, 0);
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    if (similar)
        *similar = isSimilar;
    return entry;
}

// A printer's resident font by its PostScript name: an installed face of that very name
// first, then the family and style the name spells, through the configuration's aliases (the
// metric-compatible stand-ins: Times -> Nimbus Roman, Helvetica -> Nimbus Sans, ...).
IndexEntry FontconfigFontSource::Private::postScriptFace(const QString &name)
{
    IndexEntry entry;
    if (FcPattern *pattern = FcPatternCreate()) {
        const QByteArray utf8 = name.toUtf8();
        FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(utf8.constData()));
        const FontSetPtr set = listFonts(config, {FC_FAMILY, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_FOUNDRY,
                                                  FC_STYLE, FC_WEIGHT, FC_SLANT}, pattern);
        if (set && set->nfont > 0) {
            FcPattern *face = set->fonts[0];
            entry.file = fcFile(face);
            entry.index = fcInt(face, FC_INDEX, 0);
            entry.trueType = fcString(face, FC_FONTFORMAT) == QLatin1String("TrueType");
            entry.qtFamily = qtName(fcString(face, FC_FAMILY, 0), fcString(face, FC_FOUNDRY));
            if (fcInt(face, FC_WEIGHT, FC_WEIGHT_REGULAR) != FC_WEIGHT_REGULAR
                || fcInt(face, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN)
                entry.style = fcString(face, FC_STYLE, 0);
        }
        FcPatternDestroy(pattern);
        if (!entry.file.isEmpty())
            return entry;
    }
    const std::optional<PostScriptName> parsed = parsePostScriptName(name);
    if (!parsed)
        return {};
    for (const QString &family : {parsed->family, parsed->compactFamily}) {
        bool similar = false;
        entry = match(family, parsed->weight, parsed->slant, parsed->width, &similar);
        if (similar && !entry.file.isEmpty())
            return entry;
    }
    return {};
}

FileFacts FontconfigFontSource::Private::readFile(const QString &file, int faceIndex)
{
    const QString key = QString::number(faceIndex) + QLatin1Char(':') + file;
    const auto it = byFile.constFind(key);
    if (it != byFile.constEnd())
        return *it;

    // Read without the lock, so that the workers making font blocks read files side by side
    // (two may read the same file once each: the facts are the same).
    FileFacts facts;
    {
        const Unlocked unlocked(mutex);
        FT_Library library = threadLibrary();
        const Result<OpenedFontFile> opened = library ? openFontFile(file) : Result<OpenedFontFile>(OpenedFontFile{});
        const int fd = opened ? opened->fd : -1;
        const qint64 size = opened ? opened->size : 0;
        if (fd >= 0) {
            FT_StreamRec stream{};
            stream.size = static_cast<unsigned long>(size);
            stream.descriptor.value = fd;
            stream.read = preadStream;
            FT_Open_Args args{};
            args.flags = FT_OPEN_STREAM;
            args.stream = &stream;
            FT_Face face = nullptr;
            if (FT_Open_Face(library, &args, faceIndex, &face) == 0) {
                facts.charSet = charSetOf(face);
                readMetrics(face, facts);
                FT_Done_Face(face);
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    byFile.insert(key, facts);
    return facts;
}

FaceInfo FontconfigFontSource::Private::resolve(const QString &name)
{
    if (!indexBuilt)
        buildIndex();
    IndexEntry entry;
    if (name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
        entry = match(QStringLiteral("sans-serif"));
    } else {
        const auto it = index.constFind(name.toCaseFolded());
        if (it != index.constEnd()) {
            entry = *it;
        } else {
            entry = postScriptFace(name);
            if (entry.file.isEmpty()) {
                bool similar = false;
                entry = match(name, -1, -1, -1, &similar);
                entry.fallback = !similar;
            }
        }
    }

    FaceInfo info;
    if (entry.file.isEmpty())
        return info;
    info.file = entry.file;
    info.index = entry.index;
    info.qtFamily = entry.qtFamily;
    info.trueType = entry.trueType;
    info.fallback = entry.fallback;
    info.qtStyle = entry.style;
    const FileFacts facts = readFile(entry.file, entry.index);
    info.charSet = facts.charSet;
    info.ascent = facts.ascent;
    info.descent = facts.descent;
    info.lineGap = facts.lineGap;
    return info;
}

FaceLocation FontconfigFontSource::faceLocation(const QString &name)
{
    const std::lock_guard lock(d->mutex);
    return faceLocationLocked(name);
}

FaceLocation FontconfigFontSource::faceLocationLocked(const QString &name)
{
    if (!d->indexBuilt)
        d->buildIndex();
    const QString key = effectiveName(name).toCaseFolded();
    const auto known = d->byName.constFind(key);
    if (known != d->byName.constEnd())
        return {known->file, known->index};
    if (name.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0) {
        const auto it = d->index.constFind(key);
        if (it != d->index.constEnd())
            return {it->file, it->index};
    }
    const FaceInfo face = faceInfoLocked(name);
    return {face.file, face.index};
}

QStringList FontconfigFontSource::typographicFamilies()
{
    const std::lock_guard lock(d->mutex);
    if (!d->familiesBuilt)
        d->buildFamilies();
    return d->typographicNames;
}

QList<FamilyFace> FontconfigFontSource::familyFaces(const QString &family)
{
    const std::lock_guard lock(d->mutex);
    if (!d->familiesBuilt)
        d->buildFamilies();
    return d->typographicFaces.value(family.toCaseFolded());
}

std::shared_ptr<FacetTable> FontconfigFontSource::buildFacets()
{
    // The faces of this source's own configuration, not of whichever is current now.
    return buildFacetTable(defaultFacetCacheFile(), d->config);
}

FaceCoverage FontconfigFontSource::coverage(const QString &name)
{
    // The index tells the face; its metrics are not needed here, so no font file is read.
    const std::lock_guard lock(d->mutex);
    const FaceLocation face = faceLocationLocked(name);
    const QString key = QString::number(face.index) + QLatin1Char(':') + face.file;
    const auto cached = d->coverageByFace.constFind(key);
    if (cached != d->coverageByFace.constEnd())
        return *cached;
    if (d->systemFaces.isEmpty() && d->config) {
        // The configuration's patterns live as long as the configuration, which this source
        // holds a reference to; their character sets are shared from fontconfig's cache.
        if (FcFontSet *set = FcConfigGetFonts(d->config, FcSetSystem)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcPattern *pattern = set->fonts[i];
                const QString face = QString::number(fcInt(pattern, FC_INDEX, 0)) + QLatin1Char(':') + fcFile(pattern);
                // As in the facet table: a variable font's default instance, not the whole font,
                // stands for its file and index.
                FcBool whole = FcFalse;
                if (FcPatternGetBool(pattern, FC_VARIABLE, 0, &whole) == FcResultMatch && whole
                    && d->systemFaces.contains(face))
                    continue;
                d->systemFaces.insert(face, pattern);
            }
        }
    }
    const FaceCoverage result = patternCoverage(d->systemFaces.value(key));
    d->coverageByFace.insert(key, result);
    return result;
}

FontconfigFontSource::FontconfigFontSource()
    : d(std::make_unique<Private>())
{
    d->config = FcConfigReference(nullptr);
}

FontconfigFontSource::~FontconfigFontSource()
{
    if (d->config)
        FcConfigDestroy(d->config);
}

QStringList FontconfigFontSource::displayFamilies()
{
    return fontconfigFamilyNames(false);
}

// The style faces of a name are looked for among the faces listed under that same name, of the
// resolved face's width: the family's real bold has weight demibold or more (and more than the
// resolved face's), a real italic any slant. What the family lacks is made synthetically from
// the nearest real face, so "Bold Italic" of a family with a bold face and no italic is its
// bold face slanted.
StyledFace FontconfigFontSource::Private::chooseStyled(const QString &key, const FaceInfo &base,
                                                       StyleSet style) const
{
    StyledFace result{base.file, base.index, style.bold, style.italic};
    if (base.file.isEmpty() || (!style.bold && !style.italic))
        return result;
    auto faces = families.constFind(key);
    if (faces == families.constEnd())   // a substitute or "Default": the family of the face itself
        faces = families.constFind(firstFamily.value(fileKey(base.file, base.index)));
    if (faces == families.constEnd())
        return result;
    StyleEntry self{base.file, base.index};
    for (const StyleEntry &face : *faces) {
        if (face.file == base.file && face.index == base.index)
            self = face;
    }
    // A face that is bold or italic already ("Times-Bold", "LiberationSans-Italic") is that
    // style itself: only the style it lacks is looked for, or made.
    const bool selfItalic = self.slant != FC_SLANT_ROMAN;
    if (self.weight >= FC_WEIGHT_DEMIBOLD)
        style.bold = false;
    if (selfItalic)
        style.italic = false;
    result = {base.file, base.index, style.bold, style.italic};
    if (!style.bold && !style.italic)
        return result;
    const auto isBold = [&](const StyleEntry &face) {
        return face.weight >= FC_WEIGHT_DEMIBOLD && face.weight > self.weight;
    };
    // Real bold and italic first, then either one, else the resolved face alone.
    const StyleSet tries[] = {{style.bold, style.italic}, {style.bold, false}, {false, style.italic}};
    for (const StyleSet real : tries) {
        if (!real.bold && !real.italic)
            continue;
        const StyleEntry *best = nullptr;
        int bestScore = 0;
        for (const StyleEntry &face : *faces) {
            if (face.width != self.width || isBold(face) != real.bold
                || (face.slant != FC_SLANT_ROMAN) != (real.italic || selfItalic))
                continue;
            // Bold: nearest to bold; else nearest to the resolved face's weight. Italic over oblique.
            const int score = std::abs(face.weight - (real.bold ? FC_WEIGHT_BOLD : self.weight)) * 4
                + (real.italic && face.slant != FC_SLANT_ITALIC ? 1 : 0);
            if (!best || score < bestScore
                || (score == bestScore && std::pair(face.file, face.index) < std::pair(best->file, best->index))) {
                best = &face;
                bestScore = score;
            }
        }
        if (best)
            return {best->file, best->index, style.bold && !real.bold, style.italic && !real.italic};
    }
    return result;
}

StyledFace FontconfigFontSource::styledFace(const QString &name, StyleSet style)
{
    const QString cacheKey = QString(QChar(style.bold ? u'b' : u'-')) + QChar(style.italic ? u'i' : u'-')
        + name.toCaseFolded();
    const std::lock_guard lock(d->mutex);
    const auto it = d->styled.constFind(cacheKey);
    if (it != d->styled.constEnd())
        return *it;
    const FaceInfo base = faceInfoLocked(name);
    const StyledFace result = d->chooseStyled(effectiveName(name).toCaseFolded(), base, style);
    d->styled.insert(cacheKey, result);
    return result;
}

QStringList FontconfigFontSource::scalableFamilies()
{
    return fontconfigFamilyNames(true);
}

QString FontconfigFontSource::effectiveName(const QString &name)
{
    QString cut = name;
    // Families listed here often have longer names ("Noto Sans Armenian Condensed ExtraLight");
    // such a name is that family. Only names the font list lacks are cut to the face-name limit,
    // else they would all fall through to a substitute.
    if (cut.size() > kFaceNameLimit && !d->index.contains(name.toCaseFolded())) {
        // The limit counts characters, so a character outside the BMP is not split.
        const QList<uint> chars = name.toUcs4();
        if (chars.size() > kFaceNameLimit)
            cut = QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), kFaceNameLimit);
    }
    return cut;
}

FaceInfo FontconfigFontSource::faceInfo(const QString &name)
{
    const std::lock_guard lock(d->mutex);
    return faceInfoLocked(name);
}

FaceInfo FontconfigFontSource::faceInfoLocked(const QString &name)
{
    if (!d->indexBuilt)
        d->buildIndex();
    const QString cut = effectiveName(name);
    const QString key = cut.toCaseFolded();
    const auto it = d->byName.constFind(key);
    if (it != d->byName.constEnd())
        return *it;
    const FaceInfo info = d->resolve(cut);
    d->byName.insert(key, info);
    return info;
}

// One match, as resolve() makes for a name the font list lacks ("MS Sans Serif", the alias
// "Sans Serif"), without building the index or reading the face. Names the list has are
// their own families.
QString FontconfigFontSource::qtFamilyFor(const QString &name)
{
    const std::lock_guard lock(d->mutex);
    const QString key = effectiveName(name).toCaseFolded();
    if (const auto it = d->byName.constFind(key); it != d->byName.constEnd())
        return it->qtFamily;
    if (name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        return d->match(QStringLiteral("sans-serif")).qtFamily;
    return d->match(effectiveName(name)).qtFamily;
}

StyledFace matchStyledFace(const QString &name, StyleSet style)
{
    StyledFace face{{}, 0, style.bold, style.italic};
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return face;
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *font = FcFontMatch(nullptr, pattern, &result)) {
        face.file = fcFile(font);
        face.index = fcInt(font, FC_INDEX, 0);
        face.syntheticBold = style.bold && fcInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD;
        face.syntheticItalic = style.italic && fcInt(font, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return face;
}
