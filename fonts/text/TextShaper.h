#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QPainterPath>
#include <QString>

#include <array>
#include <memory>

struct hb_face_t;
struct hb_font_t;
struct FT_FaceRec_;
struct FT_LibraryRec_;
class FaceFileBuffers;

// One glyph of a shaped line. Lengths are in ems: multiply by the size (points or pixels).
struct ShapedGlyph
{
    quint32 glyph = 0;      // glyph id in the face
    double xAdvance = 0;    // pen movement after the glyph
    double xOffset = 0;     // the glyph drawn this far right of the pen
    double yOffset = 0;     // and this far up
    int cluster = 0;        // UTF-16 index of the first character this glyph came from
    bool rightToLeft = false;   // shaped in a right-to-left run
};

// A line of text as HarfBuzz shaped it: glyphs in visual order (left to right); a line holding
// both directions is shaped run by run and its runs placed by the bidirectional algorithm.
struct ShapedLine
{
    QList<ShapedGlyph> glyphs;
    double width = 0;       // sum of the advances, ems
    bool rightToLeft = false;       // the line's own direction (its first strong character's)
    bool mixedDirections = false;   // runs of both directions, each shaped in its own
};

// Where in the line's text the characters of one glyph are: text.mid(from, length).
struct GlyphText
{
    int from = 0;
    int length = 0;   // 0: the glyph stands for no characters of its own
};

// The characters each glyph of a shaped line stands for, from HarfBuzz's clusters: the glyphs
// of one cluster share its text, which goes to the first of them in logical order; the others
// stand for nothing. A ligature ("ffi") thus stands for its letters, a split vowel for itself
// once. Index i belongs to line.glyphs[i].
QList<GlyphText> glyphTexts(const QString &text, const ShapedLine &line);

// One face opened from its file (FreeType for the outlines and non-OpenType formats, HarfBuzz
// for shaping, subsetting and an OpenType face's metrics, names and flags). Use it from one
// thread at a time.
class FontFace
{
public:
    enum class Format { TrueType, Cff, Type1, Other };

    ~FontFace();
    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;

    const QString &file() const { return m_path; }
    int index() const { return m_index; }
    // The named instance of a variable font the face stands for (from the index's high bits,
    // counted from 0), or -1 for the font as it is stored (its default instance).
    int namedInstance() const { return (m_index >> 16) - 1; }
    Format format() const { return m_format; }
    int unitsPerEm() const { return m_unitsPerEm; }
    int glyphCount() const;
    QByteArray postScriptName() const;
    // Vertical extent and bounding box in ems (ascent up, descent down, both positive).
    double ascent() const;
    double descent() const;
    double capHeight() const;
    // The bounding box of all glyphs in font units: x min, y min, x max, y max.
    const std::array<int, 4> &boundingBox() const { return m_bbox; }
    double italicAngle() const { return m_italicAngle; }   // degrees, counter-clockwise
    bool isFixedPitch() const { return m_fixedPitch; }
    bool isSerif() const { return m_serif; }
    bool isItalic() const { return m_italic; }
    // A CFF face whose glyphs are chosen by CID (a CID-keyed font).
    bool isCidKeyed() const { return m_cidKeyed; }
    // A face with glyphs in colour (CBDT/CBLC or sbix bitmaps, COLR layers): every output draws
    // them as FreeType renders them in colour, never in the text's colour.
    bool hasColour() const { return m_colour; }

    // leftToRightLine: the text goes on a left-to-right line begun before it (a sample after its
    // label), and is laid out in that line's direction, not in its own first letter's.
    ShapedLine shape(const QString &text, bool leftToRightLine = false) const;
    // The same with layout features and variation coordinates, each a comma-separated list in
    // HarfBuzz's own spelling ("ss01,-kern", "wght=700"); coordinates not given are the face's
    // own (its named instance's, or the defaults).
    ShapedLine shape(const QString &text, bool leftToRightLine, const QByteArray &features,
                     const QByteArray &variations = {}) const;
    // The glyph's own advance, ems (what a PDF font's widths hold).
    double advance(quint32 glyph) const;
    // The glyph's outline in ems, y down (Qt's orientation), origin on the baseline.
    const QPainterPath &outline(quint32 glyph) const;
    // Whether the glyph has ink (HarfBuzz's extents of it are not empty).
    bool hasInk(quint32 glyph) const;
    // The PostScript glyph name (Type 1 faces), empty when the face has none.
    QByteArray glyphName(quint32 glyph) const;

    // A glyph as FreeType draws it in colour (FT_LOAD_COLOR): the picture (premultiplied ARGB)
    // and where it stands, in ems from the pen on the baseline (y down). A bitmap face gives its
    // strike nearest above `pixels` (0: its largest), a face of colour layers its picture at
    // `pixels` to the em (0: a size fit for print). A null image: the glyph has no colour
    // picture (a space, a glyph of plain outline) and is drawn from its outline.
    struct ColourGlyph
    {
        QImage image;
        QRectF box;
        // A monochrome or grey bitmap (a face of bitmaps only): black, its alpha the glyph, to
        // be drawn in the text's colour (tinted()).
        bool mask = false;
        QImage tinted(const QColor &colour) const;
    };
    ColourGlyph colourGlyph(quint32 glyph, int pixels = 0) const;

    // A face of bitmap strikes only (an OpenType bitmap, PCF or BDF face): hasColour() is true
    // for it too, so that every output draws its glyphs as pictures; strikes() are their pixels
    // to the em, smallest first.
    bool isBitmapOnly() const { return m_bitmapOnly; }
    const QList<int> &strikes() const { return m_strikes; }

    hb_face_t *hbFace() const { return m_hbFace; }
    // FreeType's face, opened at first use for an OpenType face; nullptr when it cannot be.
    FT_FaceRec_ *ftFace() const;

private:
    friend class FaceLibrary;
    FontFace() = default;
    bool readSfntFacts();
    void readFreeTypeFacts();

    QString m_path;
    int m_index = 0;
    Format m_format = Format::Other;
    int m_unitsPerEm = 1000;
    const uchar *m_bytes = nullptr;         // the file, read once, read by FreeType and HarfBuzz alike
    qint64 m_size = 0;
    // Where m_bytes came from: a buffer of this many bytes given back to m_buffers, or (0) a
    // mapping of the file.
    size_t m_capacity = 0;
    std::shared_ptr<FaceFileBuffers> m_buffers;
    QByteArray m_decoded;   // the sfnt a web font file holds, which m_bytes then points into
    double m_positionScale = 1.0 / 1000;   // HarfBuzz position units -> ems
    mutable FT_LibraryRec_ *m_library = nullptr;   // set until FreeType's face is opened
    mutable FT_FaceRec_ *m_ftFace = nullptr;
    hb_face_t *m_hbFace = nullptr;
    hb_font_t *m_hbFont = nullptr;
    mutable QHash<quint32, QPainterPath> m_outlines;
    // What the PDF's font descriptor says of the face, in font units where not told.
    int m_ascender = 0, m_descender = 0, m_capHeightUnits = 0, m_glyphCount = 0;
    std::array<int, 4> m_bbox = {0, 0, 0, 0};
    double m_italicAngle = 0;
    bool m_fixedPitch = false, m_serif = false, m_italic = false, m_cidKeyed = false, m_colour = false;
    bool m_bitmapOnly = false;
    QList<int> m_strikes;
    mutable QHash<quint64, ColourGlyph> m_colourGlyphs;   // glyph and pixels -> picture, bounded
    QByteArray m_postScriptName;   // null: FreeType's
};

// The strike of a bitmap face that a sample of this many points is drawn from, on every output:
// the one nearest to the size in a screen's pixels (96 to the inch), the larger of two as near;
// 0 when there are none.
int nearestStrike(const QList<int> &strikes, double points);

// Opens faces by file and index with one FreeType library of its own. Not shared between
// threads: each user (a painter, a PDF writer, a worker thread) has its own.
class FaceLibrary
{
public:
    // How a face's file reaches memory. Read: copied into a buffer that later faces use again,
    // so that thousands of faces in a row cost no mapping and unmapping each (every unmapping
    // interrupts the other cores); files over a few megabytes are mapped all the same. Mapped:
    // only the pages read come in, for a user that keeps many faces open.
    enum class Files { Read, Mapped };
    // keep: how many recently used faces stay open (each one holds its file).
    explicit FaceLibrary(int keep = 8, Files files = Files::Read);
    ~FaceLibrary();
    FaceLibrary(const FaceLibrary &) = delete;
    FaceLibrary &operator=(const FaceLibrary &) = delete;

    // The face, opened or kept from before; nullptr when the file cannot be read as a font.
    // Valid until the next call that opens another face beyond `keep`, or close().
    std::shared_ptr<FontFace> face(const QString &file, int index);
    // Opens a face that the caller owns alone (not kept here).
    std::unique_ptr<FontFace> open(const QString &file, int index);
    void close(const QString &file, int index);

private:
    FT_LibraryRec_ *m_library = nullptr;
    int m_keep;
    std::shared_ptr<FaceFileBuffers> m_buffers;   // null: every file mapped
    QList<std::shared_ptr<FontFace>> m_recent;   // most recent first
};
