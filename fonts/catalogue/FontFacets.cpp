#include "FontFacets.h"
#include "FontconfigList.h"

#include "FontFilePath.h"
#include "WebFontFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

QString tagText(quint32 tag)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar(char16_t((tag >> shift) & 0xff)));
    return text;
}

quint32 tagFromText(const QString &text)
{
    if (text.isEmpty() || text.size() > 4)
        return 0;
    quint32 tag = 0;
    for (int i = 0; i < 4; ++i) {
        const char16_t c = i < text.size() ? text.at(i).unicode() : u' ';
        if (c < 0x20 || c > 0x7e)
            return 0;
        tag = (tag << 8) | quint32(c);
    }
    return tag;
}

namespace {

// One open font file, read in bounded pieces.
class FontFile
{
public:
    explicit FontFile(const QString &path)
    {
        // Without waiting, and only a regular file: a FIFO in a font's place must not hang.
        if (const Result<OpenedFontFile> opened = openFontFile(path)) {
            m_fd = opened->fd;
            m_size = quint64(opened->size);
        }
        // A web font file's tables are read from the sfnt it holds, decoded whole.
        char head[4] = {};
        if (m_fd >= 0 && m_size >= 4 && pread(m_fd, head, 4, 0) == 4
            && webFontFormat(QByteArrayView(head, 4)) != WebFontFormat::None) {
            QByteArray file(qsizetype(m_size), Qt::Uninitialized);
            const bool whole = readAt(0, file.data(), quint32(m_size));
            ::close(m_fd);
            m_fd = -1;
            m_size = 0;
            if (Result<QByteArray> sfnt = whole ? decodeWebFont(file) : Result<QByteArray>(Failure(QString())))
            {
                m_decoded = std::move(sfnt).value();
                m_size = quint64(m_decoded.size());
            }
        }
    }
    ~FontFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FontFile(const FontFile &) = delete;
    FontFile &operator=(const FontFile &) = delete;

    // Exactly count bytes at offset, or an empty array when the file is shorter.
    QByteArray read(quint64 offset, quint32 count) const
    {
        if (offset > m_size || count > m_size - offset)
            return {};
        if (!m_decoded.isNull())
            return m_decoded.mid(qsizetype(offset), qsizetype(count));
        if (m_fd < 0)
            return {};
        QByteArray bytes(int(count), Qt::Uninitialized);
        if (!readAt(offset, bytes.data(), count))
            return {};
        return bytes;
    }

private:
    bool readAt(quint64 offset, char *to, quint32 count) const
    {
        quint32 done = 0;
        while (done < count) {
            const ssize_t n = pread(m_fd, to + done, count - done, off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += quint32(n);
        }
        return true;
    }

    int m_fd = -1;
    quint64 m_size = 0;
    QByteArray m_decoded;   // the sfnt of a web font file
};

quint16 u16(const QByteArray &b, int at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

quint32 u32(const QByteArray &b, int at)
{
    return (quint32(u16(b, at)) << 16) | u16(b, at + 2);
}

struct TableSpan
{
    quint32 offset = 0;
    quint32 length = 0;
};

// Feature tags of a GSUB or GPOS table.
void readFeatures(const FontFile &file, TableSpan table, QList<quint32> &features)
{
    if (table.length < 10)
        return;
    const QByteArray header = file.read(table.offset, 10);
    if (header.isEmpty())
        return;
    const quint32 listOffset = u16(header, 6);
    if (listOffset == 0 || listOffset + 2 > table.length)
        return;
    const QByteArray countBytes = file.read(quint64(table.offset) + listOffset, 2);
    if (countBytes.isEmpty())
        return;
    const quint32 count = u16(countBytes, 0);
    if (count == 0 || listOffset + 2 + count * 6 > table.length)
        return;
    const QByteArray records = file.read(quint64(table.offset) + listOffset + 2, count * 6);
    for (quint32 i = 0; i < count && !records.isEmpty(); ++i)
        features.append(u32(records, int(i * 6)));
}

} // namespace

FaceTables readFaceTables(const QString &path, int faceIndex)
{
    FaceTables tables;
    const FontFile file(path);
    QByteArray head = file.read(0, 12);
    if (head.isEmpty())
        return tables;
    quint64 start = 0;
    if (u32(head, 0) == otTag("ttcf")) {
        const quint32 count = u32(head, 8);
        const quint32 face = quint32(faceIndex) & 0xffff;
        if (face >= count)
            return tables;
        const QByteArray offset = file.read(12 + quint64(face) * 4, 4);
        if (offset.isEmpty())
            return tables;
        start = u32(offset, 0);
        head = file.read(start, 12);
        if (head.isEmpty())
            return tables;
    }
    const quint32 version = u32(head, 0);
    if (version != 0x00010000 && version != otTag("OTTO") && version != otTag("true"))
        return tables;
    const quint32 numTables = u16(head, 4);
    const QByteArray directory = file.read(start + 12, numTables * 16);
    if (directory.isEmpty())
        return tables;
    TableSpan os2, gsub, gpos, fvar;
    for (quint32 i = 0; i < numTables; ++i) {
        const int at = int(i * 16);
        const quint32 tag = u32(directory, at);
        const TableSpan span{u32(directory, at + 8), u32(directory, at + 12)};
        if (tag == otTag("OS/2"))
            os2 = span;
        else if (tag == otTag("GSUB"))
            gsub = span;
        else if (tag == otTag("GPOS"))
            gpos = span;
        else if (tag == otTag("fvar"))
            fvar = span;
    }
    tables.read = true;
    if (os2.length >= 42) {
        const QByteArray bytes = file.read(os2.offset, 42);
        if (!bytes.isEmpty()) {
            tables.familyClass = quint8(bytes[30]);
            tables.familySubclass = quint8(bytes[31]);
            for (int i = 0; i < 10; ++i)
                tables.panose[size_t(i)] = quint8(bytes[32 + i]);
        }
    }
    readFeatures(file, gsub, tables.features);
    readFeatures(file, gpos, tables.features);
    std::sort(tables.features.begin(), tables.features.end());
    tables.features.erase(std::unique(tables.features.begin(), tables.features.end()), tables.features.end());
    if (fvar.length >= 16) {
        const QByteArray header = file.read(fvar.offset, 16);
        if (!header.isEmpty()) {
            const quint32 axesOffset = u16(header, 4);
            const quint32 axisCount = u16(header, 8);
            const quint32 axisSize = u16(header, 10);
            tables.namedInstances = u16(header, 12);
            if (axisSize >= 20 && axesOffset + axisCount * axisSize <= fvar.length) {
                const QByteArray axes = file.read(quint64(fvar.offset) + axesOffset, axisCount * axisSize);
                for (quint32 i = 0; i < axisCount && !axes.isEmpty(); ++i)
                    tables.axes.append(u32(axes, int(i * axisSize)));
            }
        }
    }
    return tables;
}

quint16 kindsOf(quint8 familyClass, const std::array<quint8, 10> &panose, int spacing, bool coversNoLanguage)
{
    quint16 kinds = 0;
    if (spacing == FC_MONO || spacing == FC_CHARCELL)
        kinds |= FontKind::Monospaced;
    // IBM family classes: 1-5 and 7 serifs, 8 sans serif, 9 ornamentals, 10 scripts, 12 symbolic.
    switch (familyClass) {
    case 1: case 2: case 3: case 4: case 5: case 7: kinds |= FontKind::Serif; break;
    case 8: kinds |= FontKind::SansSerif; break;
    case 9: kinds |= FontKind::Display; break;
    case 10: kinds |= FontKind::Script; break;
    case 12: kinds |= FontKind::Symbol; break;
    default: break;
    }
    const quint8 family = panose[0];
    if (!(kinds & ~FontKind::Monospaced)) {
        // PANOSE, where the family class says nothing: family kind 2 text (serif style 2-10
        // cove to triangle serifs, 11-15 sans styles), 3 hand written, 4 decorative, 5 pictorial.
        if (family == 2) {
            const quint8 serifStyle = panose[1];
            if (serifStyle >= 2 && serifStyle <= 10)
                kinds |= FontKind::Serif;
            else if (serifStyle >= 11 && serifStyle <= 15)
                kinds |= FontKind::SansSerif;
        } else if (family == 3) {
            kinds |= FontKind::Script;
        } else if (family == 4) {
            kinds |= FontKind::Display;
        } else if (family == 5) {
            kinds |= FontKind::Symbol;
        }
    }
    // Text proportion 9 is PANOSE's monospaced.
    if (family == 2 && panose[3] == 9)
        kinds |= FontKind::Monospaced;
    // A face with characters for no language that says nothing else of its design is a symbol
    // or dingbat face (Type 1 symbol faces have no tables to say so).
    if (coversNoLanguage && !(kinds & ~FontKind::Monospaced))
        kinds |= FontKind::Symbol;
    return kinds;
}

const FaceFacets *FacetTable::find(const QString &file, int index) const
{
    const auto it = m_byFace.constFind(QString::number(index) + QLatin1Char(':') + file);
    return it == m_byFace.constEnd() ? nullptr : &faces.at(*it);
}

quint16 FacetTable::internLanguage(const QString &tag)
{
    const QString key = tag.toLower();
    auto it = m_languageIds.constFind(key);
    if (it != m_languageIds.constEnd())
        return quint16(*it);
    const int id = int(languageTags.size());
    languageTags.append(key);
    m_languageIds.insert(key, id);
    return quint16(id);
}

void FacetTable::addFace(FaceFacets face, const QStringList &languages)
{
    for (const QString &tag : languages)
        face.languages.append(internLanguage(tag));
    std::sort(face.languages.begin(), face.languages.end());
    face.languages.erase(std::unique(face.languages.begin(), face.languages.end()), face.languages.end());
    m_byFace.insert(QString::number(face.index) + QLatin1Char(':') + face.file, int(faces.size()));
    faces.append(std::move(face));
}

void FacetTable::finish()
{
    // The script a language is written in, from ICU's likely subtags ("sr" gives Cyrillic,
    // "yi" Hebrew); the combined scripts of Chinese, Japanese and Korean add the ones they hold.
    QList<QList<quint16>> scriptsOf(languageTags.size());
    for (qsizetype id = 0; id < languageTags.size(); ++id) {
        const QByteArray tag = languageTags.at(id).toLatin1().replace('-', '_');
        char likely[ULOC_FULLNAME_CAPACITY];
        char script[ULOC_SCRIPT_CAPACITY];
        UErrorCode status = U_ZERO_ERROR;
        uloc_addLikelySubtags(tag.constData(), likely, sizeof likely, &status);
        const int n = U_SUCCESS(status) ? uloc_getScript(likely, script, sizeof script, &status) : 0;
        if (U_FAILURE(status) || n <= 0)
            continue;
        const int code = u_getPropertyValueEnum(UCHAR_SCRIPT, script);
        QList<quint16> &scripts = scriptsOf[id];
        switch (code) {
        case USCRIPT_JAPANESE: scripts = {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA}; break;
        case USCRIPT_KOREAN: scripts = {USCRIPT_HAN, USCRIPT_HANGUL}; break;
        case USCRIPT_SIMPLIFIED_HAN:
        case USCRIPT_TRADITIONAL_HAN: scripts = {USCRIPT_HAN, quint16(code)}; break;
        default:
            if (code > USCRIPT_INHERITED)
                scripts = {quint16(code)};
        }
    }
    for (FaceFacets &face : faces) {
        face.scripts.clear();
        for (const quint16 id : std::as_const(face.languages))
            face.scripts += scriptsOf.value(id);
        std::sort(face.scripts.begin(), face.scripts.end());
        face.scripts.erase(std::unique(face.scripts.begin(), face.scripts.end()), face.scripts.end());
    }
}

namespace {

QString fcText(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

int fcNumber(FcPattern *pattern, const char *object, int fallback)
{
    int value = 0;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch)
        return value;
    double real = 0;
    // Variable faces list ranges; their default instance stands at the range's start here.
    FcRange *range = nullptr;
    if (FcPatternGetRange(pattern, object, 0, &range) == FcResultMatch && range) {
        double begin = 0, end = 0;
        FcRangeGetDouble(range, &begin, &end);
        return int(begin);
    }
    if (FcPatternGetDouble(pattern, object, 0, &real) == FcResultMatch)
        return int(real);
    return fallback;
}

bool fcBool(FcPattern *pattern, const char *object)
{
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch && value;
}

// The family name in English, or the first one.
QString englishFamily(FcPattern *pattern)
{
    QString family;
    for (int k = 0; !(family = fcText(pattern, FC_FAMILY, k)).isNull(); ++k) {
        if (fcText(pattern, FC_FAMILYLANG, k) == QLatin1String("en"))
            return family;
    }
    return fcText(pattern, FC_FAMILY, 0);
}

QString englishStyle(FcPattern *pattern)
{
    QString style;
    for (int k = 0; !(style = fcText(pattern, FC_STYLE, k)).isNull(); ++k) {
        if (fcText(pattern, FC_STYLELANG, k) == QLatin1String("en"))
            return style;
    }
    return fcText(pattern, FC_STYLE, 0);
}

quint16 formatsOf(FcPattern *pattern)
{
    const QString format = fcText(pattern, FC_FONTFORMAT);
    quint16 formats = 0;
    if (format == QLatin1String("TrueType"))
        formats |= FontFormat::TrueType;
    else if (format == QLatin1String("CFF"))
        formats |= FontFormat::OpenTypeCff;
    else if (format == QLatin1String("Type 1"))
        formats |= FontFormat::Type1;
    FcBool outline = FcTrue;
    if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
        formats |= FontFormat::Bitmap;
    if (format == QLatin1String("PCF") || format == QLatin1String("BDF"))
        formats |= FontFormat::Bitmap;
    if (fcBool(pattern, FC_VARIABLE))
        formats |= FontFormat::Variable;
    if (fcBool(pattern, FC_COLOR))
        formats |= FontFormat::Colour;
    return formats;
}

} // namespace

void readPatternFacets(FcPattern *pattern, FaceFacets &face)
{
    face.weight = fcNumber(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    face.width = fcNumber(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    face.slant = fcNumber(pattern, FC_SLANT, FC_SLANT_ROMAN);
    face.spacing = fcNumber(pattern, FC_SPACING, FC_PROPORTIONAL);
    face.formats = formatsOf(pattern);
}

namespace {

// The cache: per face, the file's size and time and what its tables said.
struct CachedTables
{
    qint64 size = 0;
    qint64 mtime = 0;
    FaceTables tables;
};

constexpr quint32 kCacheMagic = 0x54534643;   // "TSFC"
constexpr quint32 kCacheVersion = 1;

QDataStream &operator<<(QDataStream &out, const CachedTables &c)
{
    out << c.size << c.mtime << c.tables.read << c.tables.familyClass << c.tables.familySubclass;
    for (const quint8 b : c.tables.panose)
        out << b;
    out << c.tables.features << c.tables.axes << c.tables.namedInstances;
    return out;
}

QDataStream &operator>>(QDataStream &in, CachedTables &c)
{
    in >> c.size >> c.mtime >> c.tables.read >> c.tables.familyClass >> c.tables.familySubclass;
    for (quint8 &b : c.tables.panose)
        in >> b;
    in >> c.tables.features >> c.tables.axes >> c.tables.namedInstances;
    return in;
}

QHash<QString, CachedTables> readCache(const QString &path)
{
    QHash<QString, CachedTables> cache;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return cache;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != kCacheMagic || version != kCacheVersion)
        return cache;
    in >> cache;
    if (in.status() != QDataStream::Ok)
        cache.clear();   // a damaged cache is read anew
    return cache;
}

void writeCache(const QString &path, const QHash<QString, CachedTables> &cache)
{
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << kCacheMagic << kCacheVersion << cache;
    file.commit();   // a cache that cannot be written is made again next time
}

} // namespace

struct FacetTableBuilder
{
    static quint16 intern(FacetTable &table, const QString &tag) { return table.internLanguage(tag); }
    // A variable font is listed whole and as its default instance under one file and index; the
    // instance, with its own weight, width and slant, stands for the face, whatever order
    // fontconfig lists them in.
    static void place(FacetTable &table, FaceFacets face, bool wholeVariableFont)
    {
        const QString key = QString::number(face.index) + QLatin1Char(':') + face.file;
        if (!wholeVariableFont || !table.m_byFace.contains(key))
            table.m_byFace.insert(key, int(table.faces.size()));
        table.faces.append(std::move(face));
    }
};

std::shared_ptr<FacetTable> buildFacetTable(const QString &cacheFile, FcConfig *config)
{
    auto table = std::make_shared<FacetTable>();
    QHash<QString, CachedTables> cache = readCache(cacheFile);
    bool cacheChanged = false;
    QHash<QString, CachedTables> used;

    const FontSetPtr set = listFonts(config, {FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FILE, FC_INDEX,
        FC_FONTFORMAT, FC_FOUNDRY, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, FC_LANG, FC_OUTLINE, FC_VARIABLE, FC_COLOR});
    QHash<const FcLangSet *, QList<quint16>> langIds;   // not shared between patterns, but cheap to key
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        FaceFacets face;
        FcChar8 *path = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path)
            face.file = fontPathFromBytes(reinterpret_cast<const char *>(path));
        if (face.file.isEmpty())
            continue;
        face.index = fcNumber(font, FC_INDEX, 0);
        face.family = englishFamily(font);
        face.style = englishStyle(font);
        face.foundry = fcText(font, FC_FOUNDRY);
        // fontconfig's words for "none given".
        if (face.foundry == QLatin1String("unknown") || face.foundry.count(QLatin1Char('?')) == face.foundry.size())
            face.foundry.clear();
        readPatternFacets(font, face);

        FcLangSet *langs = nullptr;
        if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs) {
            FcStrSet *tags = FcLangSetGetLangs(langs);
            FcStrList *list = FcStrListCreate(tags);
            while (FcChar8 *tag = FcStrListNext(list))
                face.languages.append(FacetTableBuilder::intern(*table, QString::fromUtf8(reinterpret_cast<char *>(tag))));
            FcStrListDone(list);
            FcStrSetDestroy(tags);
            std::sort(face.languages.begin(), face.languages.end());
        }

        // Named instances share their file's tables: one entry per file and face.
        const QString key = QString::number(face.index & 0xffff) + QLatin1Char(':') + face.file;
        auto cached = used.constFind(key);
        if (cached == used.constEnd()) {
            struct stat st{};
            const bool statted = ::stat(fontPathBytes(face.file).constData(), &st) == 0;
            CachedTables entry;
            entry.size = statted ? qint64(st.st_size) : -1;
            entry.mtime = statted ? qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : -1;
            const auto old = cache.constFind(key);
            if (old != cache.constEnd() && old->size == entry.size && old->mtime == entry.mtime) {
                entry = *old;
            } else {
                entry.tables = readFaceTables(face.file, face.index);
                cacheChanged = true;
            }
            cached = used.insert(key, entry);
        }
        face.tables = cached->tables;
        if (!face.tables.axes.isEmpty())
            face.formats |= FontFormat::Variable;
        face.kinds = kindsOf(face.tables.familyClass, face.tables.panose, face.spacing, face.languages.isEmpty());
        FacetTableBuilder::place(*table, std::move(face), fcBool(font, FC_VARIABLE));
    }
    table->finish();
    // Files gone since the last run leave the cache with them.
    if (cacheChanged || used.size() != cache.size())
        writeCache(cacheFile, used);
    return table;
}

QString defaultFacetCacheFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/typeshelf/facets.cache");
}

QString kindName(quint16 kind)
{
    switch (kind) {
    case FontKind::Serif: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Serif"));
    case FontKind::SansSerif: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Sans serif"));
    case FontKind::Monospaced: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Monospaced"));
    case FontKind::Script: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Script / handwriting"));
    case FontKind::Display: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Display / decorative"));
    case FontKind::Symbol: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Symbol"));
    default: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Unclassified"));
    }
}

QString facetLabel(const QString &kindOrFormatName)
{
    return QCoreApplication::translate("FontFacets", kindOrFormatName.toUtf8().constData());
}

QString formatName(quint16 format)
{
    switch (format) {
    case FontFormat::TrueType: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "TrueType"));
    case FontFormat::OpenTypeCff: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "OpenType (CFF)"));
    case FontFormat::Type1: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Type 1"));
    case FontFormat::Bitmap: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Bitmap"));
    case FontFormat::Variable: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Variable"));
    case FontFormat::Colour: return QStringLiteral(QT_TRANSLATE_NOOP("FontFacets", "Colour"));
    default: return {};
    }
}

QString scriptCode(quint16 script)
{
    const char *code = uscript_getShortName(UScriptCode(script));
    return code ? QString::fromLatin1(code) : QString();
}

QString scriptName(quint16 script)
{
    const char *name = uscript_getName(UScriptCode(script));
    return name ? QString::fromLatin1(name).replace(QLatin1Char('_'), QLatin1Char(' ')) : QString();
}

int scriptFromCode(const QString &code)
{
    const int script = u_getPropertyValueEnum(UCHAR_SCRIPT, code.toLatin1().constData());
    return script == UCHAR_INVALID_CODE ? -1 : script;
}

QString languageName(const QString &tag)
{
    const QByteArray locale = tag.toLatin1().replace('-', '_');
    const QByteArray display = QLocale().name().toLatin1();
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int n = uloc_getDisplayName(locale.constData(), display.constData(), buffer, 128, &status);
    if (U_FAILURE(status) || n <= 0)
        return tag;
    return QString(reinterpret_cast<const QChar *>(buffer), std::min(n, 128));
}
