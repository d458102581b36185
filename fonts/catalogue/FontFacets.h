#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

typedef struct _FcConfig FcConfig;
#include <memory>

struct _FcPattern;

// What kind of design a face is, as far as the face says: its OS/2 family class first, then
// its PANOSE classification, and fontconfig's spacing for monospaced. Several can hold (a
// monospaced sans serif); a face that says nothing of its design has none ("unclassified").
namespace FontKind {
enum : quint16 {
    Serif = 1 << 0,
    SansSerif = 1 << 1,
    Monospaced = 1 << 2,
    Script = 1 << 3,      // script and handwriting
    Display = 1 << 4,     // display and decorative
    Symbol = 1 << 5,
};
}

// How a face is stored and drawn; a variable TrueType face is TrueType and variable.
namespace FontFormat {
enum : quint16 {
    TrueType = 1 << 0,
    OpenTypeCff = 1 << 1,
    Type1 = 1 << 2,
    Bitmap = 1 << 3,
    Variable = 1 << 4,
    Colour = 1 << 5,
};
}

// An OpenType tag ("smcp", "wght") as a number, as the tables store it.
constexpr quint32 otTag(const char (&t)[5])
{
    return (quint32(quint8(t[0])) << 24) | (quint32(quint8(t[1])) << 16) | (quint32(quint8(t[2])) << 8)
        | quint32(quint8(t[3]));
}
QString tagText(quint32 tag);
// A tag of one to four printable ASCII characters, padded with spaces; 0 for anything else.
quint32 tagFromText(const QString &text);

// What the small read of a face's own tables finds: the part of a face's facets that
// fontconfig does not keep. Cached per file between runs.
struct FaceTables
{
    bool read = false;               // an OpenType/TrueType face whose table directory was read
    quint8 familyClass = 0;          // OS/2 sFamilyClass, high byte
    quint8 familySubclass = 0;
    std::array<quint8, 10> panose{}; // all 0 without an OS/2 table
    QList<quint32> features;         // GSUB and GPOS feature tags, sorted, each once
    QList<quint32> axes;             // fvar axis tags, in the table's order
    quint16 namedInstances = 0;
};

// Reads the OS/2 classification, the layout feature tags and the variation axes of face
// faceIndex (its low 16 bits: the face in a collection) of an OpenType or TrueType file, with a
// few bounded reads of the file and no font library. A file that is not one, or is damaged,
// gives read == false and nothing else.
FaceTables readFaceTables(const QString &file, int faceIndex);

// Everything the facets ask about one face.
struct FaceFacets
{
    QString file;
    int index = 0;                   // as fontconfig gives it: a named instance in the high bits
    QString family;                  // the face's first (typographic) family name
    QString style;                   // its style name
    QString foundry;                 // fontconfig's foundry (the OS/2 vendor, or the file's)
    QList<quint16> languages;        // sorted ids into FacetTable::languageTags
    QList<quint16> scripts;          // sorted ISO 15924 script codes (ICU's UScriptCode)
    quint16 kinds = 0;               // FontKind bits
    quint16 formats = 0;             // FontFormat bits
    int weight = 80;                 // fontconfig's scales
    int width = 100;
    int slant = 0;
    int spacing = 0;
    FaceTables tables;
};

// The facets of every face fontconfig lists, keyed by file and face index.
class FacetTable
{
public:
    QStringList languageTags;        // language id -> fontconfig's tag
    QList<FaceFacets> faces;

    const FaceFacets *find(const QString &file, int index) const;
    int languageId(const QString &tag) const { return m_languageIds.value(tag.toLower(), -1); }
    int faceCount() const { return int(faces.size()); }

    // Adds a face (sources of fixed faces, tests): its languages given as tags.
    void addFace(FaceFacets face, const QStringList &languages = {});
    // Takes the languages' scripts from ICU once per language.
    void finish();

private:
    friend struct FacetTableBuilder;
    quint16 internLanguage(const QString &tag);
    QHash<QString, int> m_languageIds;
    QHash<QString, int> m_byFace;    // "index:file" -> position in faces
};

// The facets a face's fontconfig pattern tells alone: weight, width, slant, spacing and the
// formats (variable as far as fontconfig says; the face's fvar table may add it).
void readPatternFacets(_FcPattern *pattern, FaceFacets &face);

// The kinds a face's OS/2 family class, PANOSE and spacing say it is (FontKind bits).
quint16 kindsOf(quint8 familyClass, const std::array<quint8, 10> &panose, int spacing, bool coversNoLanguage);

// Builds the facets of every face a fontconfig configuration lists (config, or the current one
// when null; a font source passes its own): what fontconfig
// caches (languages, spacing, weight, width, slant, format, variable, colour) and, per face,
// the tables readFaceTables reads, taken from cacheFile where the file's path, size and time
// are unchanged there, and written back to it when anything was read (an empty cacheFile keeps
// nothing). Thread-safe: it shares nothing with any font source.
std::shared_ptr<FacetTable> buildFacetTable(const QString &cacheFile, FcConfig *config = nullptr);

// The cache file in the user's cache folder (XDG_CACHE_HOME).
QString defaultFacetCacheFile();

// Names for the window and the details: "Serif", "TrueType", a script's code ("Grek") as its
// English name ("Greek"), a language tag as its name in the user's language.
// In English, as the command line's details and JSON give them; facetLabel() is the same name in the
// user's language, for the window.
QString kindName(quint16 kind);
QString formatName(quint16 format);
QString facetLabel(const QString &kindOrFormatName);
QString scriptCode(quint16 script);
QString scriptName(quint16 script);
int scriptFromCode(const QString &code);   // -1 when ICU does not know it
QString languageName(const QString &tag);
