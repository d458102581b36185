#pragma once

#include "StyleChoice.h"
#include "CharacterSet.h"

#include <QString>
#include <QStringList>

#include <memory>

class FacetTable;

// What the font probe reports for a name.
struct ProbeResult
{
    bool trueType = false;
    quint8 charSet = 0;   // 0 ANSI, 2 SYMBOL, 128 SHIFTJIS, ... (Windows numbering)
    // The family drawn instead when nothing installed stands for the name (not even an
    // alias of it): the header says so. Empty otherwise.
    QString fallback;
};

// The face that stands for a font name on this system, and what the views need of it
// without loading it into Qt.
struct FaceInfo
{
    QString file;          // font file; empty when nothing could be resolved
    int index = 0;         // face index inside the file
    QString qtFamily;      // a family name Qt's font database knows, to draw with
    bool trueType = false;
    quint8 charSet = 0;
    // Vertical metrics as fractions of the em (multiply by the pixel or point size).
    double ascent = 0.8;
    double descent = 0.2;  // positive, below the baseline
    double lineGap = 0.0;
    // Set when nothing installed stands for the name and the system's fallback face is used.
    bool fallback = false;
    // The face's style within qtFamily when the name stands for one style of it (a printer's
    // "Times-Bold" is Nimbus Roman, style "Bold"); empty for the family's regular face.
    QString qtStyle;
};

// The face that draws one style variant of a font name, the same on every output (sheet,
// preview, printer, PDF): the family's own bold / italic / bold-italic face where the system has
// one, else the name's regular face made bold or slanted by the drawing code (see
// SyntheticStyle.h for how much).
struct StyledFace
{
    QString file;                 // font file; empty when nothing could be resolved
    int index = 0;                // face index inside the file
    bool syntheticBold = false;   // embolden the outlines
    bool syntheticItalic = false; // slant the outlines
    bool operator==(const StyledFace &) const = default;
};

// Where the face that stands for a name is stored.
struct FaceLocation
{
    QString file;   // empty when nothing could be resolved
    int index = 0;
};

// One face of a typographic family, for the families view: its style name and where it is
// stored, with fontconfig's weight, width and slant to order and choose faces by.
struct FamilyFace
{
    QString style;        // as the face names it in English: "Regular", "Bold Italic", "Condensed Light"
    FaceLocation location;
    int weight = 80;      // fontconfig's scales: 80 regular, 200 bold
    int width = 100;
    int slant = 0;        // 0 upright
};

// The display's fonts. Production: fontconfig + FreeType; tests: fakes.
class FontSource
{
public:
    virtual ~FontSource() = default;

    // The display's family names as enumerated, unsorted, without "Default".
    virtual QStringList displayFamilies() = 0;
    // The families of outline fonts, those a print path can embed: every printer offers them
    // beside its resident fonts. Unsorted; none unless a source knows them.
    virtual QStringList scalableFamilies() { return {}; }
    // The realised face for a name: at most its first 31 characters count; "Default" (any case)
    // is the system's default UI font; an unknown name gives the system's substitute.
    // Never throws for a missing or corrupt font file.
    virtual FaceInfo faceInfo(const QString &name) = 0;
    // Only the family Qt's database knows for a name (faceInfo(name).qtFamily), for the
    // window's own controls: a source may find it without reading any face or listing every
    // font, so that asking costs nothing before the window is shown.
    virtual QString qtFamilyFor(const QString &name) { return faceInfo(name).qtFamily; }

    // The face for one style variant of a name (see StyledFace). A name that carries its style
    // ("DejaVu Sans Light") stands for that face, as faceInfo() resolves it; bold and italic are
    // looked for among the faces of that same name. This default has no style faces: the
    // resolved face with synthetic bold and slant as asked.
    virtual StyledFace styledFace(const QString &name, StyleSet style)
    {
        const FaceInfo face = faceInfo(name);
        return {face.file, face.index, style.bold, style.italic};
    }

    // The face drawn in place of one that cannot be drawn at all (its file unreadable or of
    // bitmaps a writer cannot embed), in a style: the system's generic sans-serif face. A source
    // that cannot tell gives the name "sans-serif"'s face as styledFace() resolves it.
    virtual StyledFace substituteFace(StyleSet style) { return styledFace(QStringLiteral("sans-serif"), style); }

    // The characters and languages of the face that stands for a name. A source without
    // character sets cannot tell (the default); the text is then shown as typed.
    virtual FaceCoverage coverage(const QString &name)
    {
        Q_UNUSED(name);
        return {};
    }

    // The face's file and index alone, without reading the face (faceInfo() may).
    virtual FaceLocation faceLocation(const QString &name)
    {
        const FaceInfo face = faceInfo(name);
        return {face.file, face.index};
    }

    // The typographic families: each face's first English family name, each once, unsorted.
    // A source that knows no families gives its display families, each one face.
    virtual QStringList typographicFamilies() { return displayFamilies(); }
    // The faces whose typographic family is the name (letter case ignored), in the order a
    // family is read: normal width first, then by width, weight, slant and style. This default
    // has one face: the one that stands for the name, as "Regular".
    virtual QList<FamilyFace> familyFaces(const QString &family)
    {
        FamilyFace face;
        face.style = QStringLiteral("Regular");
        face.location = faceLocation(family);
        return {face};
    }

    // The facets of every face of the source (FontFacets.h), keyed by file and index. May take
    // a while and is safe to call on another thread: it shares nothing with the source's other
    // calls. A source that knows no facets gives none.
    virtual std::shared_ptr<FacetTable> buildFacets() { return {}; }

    ProbeResult probe(const QString &name)
    {
        const FaceInfo face = faceInfo(name);
        return {face.trueType, face.charSet, face.fallback ? face.qtFamily : QString()};
    }
};
