// The report's PDF writer. Longer than most files here (about 900 lines) because the PDF objects
// it writes (pages, fonts of three kinds, ToUnicode maps, outline, cross-reference table) belong
// together: no library offers writing page content and font dictionaries from shaped glyphs, so
// this file holds only that; HarfBuzz shapes, subsets and reads the faces' facts (FaceLibrary),
// libdeflate compresses, FontPrograms.h prepares the font files, and PdfWriterLinePlan.h plans
// which glyph of a line stands for which characters before this file writes its operators.
#include "PdfWriter.h"

#include "PdfWriterLinePlan.h"
#include "FontFilePath.h"
#include "FontPrograms.h"
#include "FontconfigFontSource.h"
#include "ReportDocument.h"
#include "SyntheticStyle.h"
#include "TextShaper.h"
#include "WriterWorkers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QMap>
#include <QRegularExpression>
#include <QSet>


#include <ft2build.h>
#include FT_FREETYPE_H

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

#include <charconv>
#include <deque>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// Numbers and hex digits are appended in place: a report writes millions of them, and
// temporary byte arrays for each one cost more than the rest of the writing.
void appendNum(QByteArray &out, double value)
{
    if (std::abs(value) < 5e-4) {
        out += '0';
        return;
    }
    char buffer[48];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    const char *last = end;
    while (last[-1] == '0')
        --last;
    if (last[-1] == '.')
        --last;
    out.append(buffer, last - buffer);
}

QByteArray num(double value)
{
    QByteArray text;
    appendNum(text, value);
    return text;
}

// The low `digits` hex digits of code, in capitals.
void appendHex(QByteArray &out, quint32 code, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i, code >>= 4)
        buffer[i] = hex[code & 0xf];
    out.append(buffer, digits);
}

QByteArray ref(int object) { return QByteArray::number(object) + " 0 R"; }

// Any bytes as a literal string, half the size of a hex string: the parentheses and the
// backslash escaped, and the carriage return, which a reader takes for a newline (a bare
// newline byte stays itself).
QByteArray literalString(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 16);
    out += '(';
    for (const char byte : bytes) {
        switch (byte) {
        case '(': case ')': case '\\': out += '\\'; out += byte; break;
        case '\r': out += "\\r"; break;
        default: out += byte; break;
        }
    }
    out += ')';
    return out;
}

void appendUtf16Hex(QByteArray &out, const QString &text)
{
    for (const QChar c : text)
        appendHex(out, c.unicode(), 4);
}

// A text string in UTF-16BE with its byte-order mark, as a hex string.
void appendTextString(QByteArray &out, const QString &text)
{
    out += "<FEFF";
    appendUtf16Hex(out, text);
    out += '>';
}

QByteArray textString(const QString &text)
{
    QByteArray hex;
    appendTextString(hex, text);
    return hex;
}

QByteArray hexCode(quint32 code, int digits)
{
    QByteArray text;
    appendHex(text, code, digits);
    return text;
}

// A PostScript name made safe to stand as a PDF name.
QByteArray pdfName(const QByteArray &name, const QByteArray &fallback)
{
    QByteArray safe;
    for (const char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '+')
            safe += c;
    }
    return safe.isEmpty() ? fallback : safe;
}

// The resolution a colour face's pictures are written for.
constexpr double kPictureDpi = 600;

// One compressor for every stream of the file: setting one up costs more than a small
// stream's compression. libdeflate compresses whole buffers, which is all a PDF stream is. Its
// fastest level: against level 6 it takes half the time for 3 % more bytes (a report of 1,500
// fonts: 11.1 MB instead of 10.7 MB), most of them in the font programs, which hardly compress.
class Deflater
{
public:
    explicit Deflater(int level = 1) : m_compressor(libdeflate_alloc_compressor(level)) {}
    ~Deflater()
    {
        if (m_compressor)
            libdeflate_free_compressor(m_compressor);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    bool deflate(const QByteArray &data, QByteArray &out)
    {
        if (!m_compressor)
            return false;
        out.resize(qsizetype(libdeflate_zlib_compress_bound(m_compressor, size_t(data.size()))));
        const size_t size = libdeflate_zlib_compress(m_compressor, data.constData(), size_t(data.size()),
                                                     out.data(), size_t(out.size()));
        if (size == 0)
            return false;
        out.resize(qsizetype(size));
        return true;
    }

private:
    libdeflate_compressor *m_compressor;
};

// Where a face's font objects go: the file itself, or a chunk of memory made on a worker thread
// and put into the file later.
class ObjectSink
{
public:
    virtual ~ObjectSink() = default;
    virtual int reserve() = 0;   // a new object number, from any thread
    virtual bool object(int number, const QByteArray &body) = 0;
    // A stream, deflated unless told otherwise; `dictionary` holds further entries.
    virtual bool stream(int number, const QByteArray &data, const QByteArray &dictionary = {}, bool compress = true) = 0;
    virtual bool fail(const QString &reason) = 0;
};

class PdfChunk;

// The objects of the file as they are written: offsets for the cross-reference table, and every
// write checked against the device. Object numbers are given from any thread; the writing is
// the writing thread's.
class PdfFile : public ObjectSink
{
public:
    explicit PdfFile(QIODevice &device) : m_device(device) {}

    int reserve() override
    {
        const std::lock_guard lock(m_numbers);
        m_offsets.push_back(-1);
        return int(m_offsets.size());
    }

    // A chunk's objects, at the file's end.
    bool append(const PdfChunk &chunk);

    bool put(const QByteArray &bytes)
    {
        if (!m_error.isEmpty())
            return false;
        const qint64 written = m_device.write(bytes);
        if (written != bytes.size()) {
            m_error = m_device.errorString();
            if (m_error.isEmpty() || m_error == QLatin1String("Unknown error"))
                m_error = QCoreApplication::translate("PdfWriter", "the file could not be written");
            return false;
        }
        m_position += written;
        return true;
    }

    bool object(int number, const QByteArray &body) override
    {
        placed(number, m_position);
        return put(QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n");
    }

    // A stream, deflated unless told otherwise; `dictionary` holds further entries.
    bool stream(int number, const QByteArray &data, const QByteArray &dictionary = {}, bool compress = true) override
    {
        QByteArray head = QByteArray::number(number) + " 0 obj\n<<" + dictionary;
        if (compress) {
            if (!m_deflater.deflate(data, m_deflated))   // one buffer, grown as needed, for every stream
                return fail(QCoreApplication::translate("PdfWriter", "the page data could not be compressed"));
            head += " /Filter /FlateDecode";
        }
        const QByteArray &body = compress ? m_deflated : data;
        head += " /Length " + QByteArray::number(body.size()) + ">>\nstream\n";
        placed(number, m_position);
        return put(head) && put(body) && put("\nendstream\nendobj\n");
    }

    // An image of 8 bits a component, deflated harder than the other streams: pictures are
    // few beside the font programs, and their flat colours shrink by a fifth more at level 9
    // than at the fastest level, for a few milliseconds a report (PNG row predictors make
    // them larger, not smaller).
    bool image(int number, const QByteArray &pixels, int width, int height, const QByteArray &dictionary)
    {
        if (!m_imageDeflater.deflate(pixels, m_deflated))
            return fail(QCoreApplication::translate("PdfWriter", "the page data could not be compressed"));
        const QByteArray head = QByteArray::number(number) + " 0 obj\n<< /Type /XObject /Subtype /Image /Width "
            + QByteArray::number(width) + " /Height " + QByteArray::number(height) + " /BitsPerComponent 8"
            + dictionary + " /Filter /FlateDecode /Length " + QByteArray::number(m_deflated.size()) + ">>\nstream\n";
        placed(number, m_position);
        return put(head) && put(m_deflated) && put("\nendstream\nendobj\n");
    }

    bool finish(int catalog, int info)
    {
        const qint64 xref = m_position;
        QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size()) + 1)
            + "\n0000000000 65535 f \n";
        for (const qint64 offset : m_offsets) {
            if (offset < 0)
                return fail(QCoreApplication::translate("PdfWriter", "an object of the file was never written"));
            table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        }
        table += "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + " /Root "
            + ref(catalog) + " /Info " + ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return put(table);
    }

    bool fail(const QString &reason) override
    {
        if (m_error.isEmpty())
            m_error = reason;
        return false;
    }
    const QString &error() const { return m_error; }

private:
    void placed(int number, qint64 position)
    {
        const std::lock_guard lock(m_numbers);
        m_offsets[size_t(number - 1)] = position;
    }

    QIODevice &m_device;
    Deflater m_deflater;
    Deflater m_imageDeflater{9};
    QByteArray m_deflated;
    std::mutex m_numbers;   // guards m_offsets, grown by reserve() on any thread
    std::vector<qint64> m_offsets;
    qint64 m_position = 0;
    QString m_error;
};

// Font objects made on a worker: their bytes one after another, each object's place among them,
// compressed with the thread's own compressor.
class PdfChunk : public ObjectSink
{
public:
    explicit PdfChunk(PdfFile &file) : m_file(file) {}

    int reserve() override { return m_file.reserve(); }

    bool object(int number, const QByteArray &body) override
    {
        m_objects.emplace_back(number, m_bytes.size());
        m_bytes += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
        return true;
    }

    bool stream(int number, const QByteArray &data, const QByteArray &dictionary = {}, bool compress = true) override
    {
        thread_local Deflater deflater;
        thread_local QByteArray deflated;
        QByteArray head = QByteArray::number(number) + " 0 obj\n<<" + dictionary;
        if (compress) {
            if (!deflater.deflate(data, deflated))
                return fail(QCoreApplication::translate("PdfWriter", "the page data could not be compressed"));
            head += " /Filter /FlateDecode";
        }
        const QByteArray &body = compress ? deflated : data;
        head += " /Length " + QByteArray::number(body.size()) + ">>\nstream\n";
        m_objects.emplace_back(number, m_bytes.size());
        m_bytes += head;
        m_bytes += body;
        m_bytes += "\nendstream\nendobj\n";
        return true;
    }

    bool fail(const QString &reason) override
    {
        if (m_error.isEmpty())
            m_error = reason;
        return false;
    }

    const QByteArray &bytes() const { return m_bytes; }
    const std::vector<std::pair<int, qsizetype>> &objects() const { return m_objects; }
    const QString &error() const { return m_error; }

private:
    PdfFile &m_file;
    QByteArray m_bytes;
    std::vector<std::pair<int, qsizetype>> m_objects;   // number, where it starts in m_bytes
    QString m_error;
};

bool PdfFile::append(const PdfChunk &chunk)
{
    if (!chunk.error().isEmpty())
        return fail(chunk.error());
    for (const auto &[number, at] : chunk.objects())
        placed(number, m_position + at);
    return put(chunk.bytes());
}

// What every subset leaves out: the tables a PDF viewer never reads (layout, kerning, colour,
// bitmaps and variations), and of the names all but family, style and PostScript name (the
// copyright and licence texts make up much of a small subset otherwise). The glyphs and flags
// are set for each face.
hb_subset_input_t *newSubsetInput()
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        return nullptr;
    hb_set_clear(hb_subset_input_unicode_set(input));
    hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char *tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "mort", "DSIG",
                            "vhea", "vmtx", "VORG", "COLR", "CPAL", "SVG ", "sbix", "CBDT", "CBLC", "EBDT",
                            "EBLC", "EBSC", "hdmx", "LTSH", "VDMX", "gasp", "meta", "STAT"})
        hb_set_add(drop, hb_tag_from_string(tag, 4));
    // No layout tables are kept: no features to follow (a set the subsetter copies per face).
    hb_set_clear(hb_subset_input_set(input, HB_SUBSET_SETS_LAYOUT_FEATURE_TAG));
    hb_set_t *names = hb_subset_input_set(input, HB_SUBSET_SETS_NAME_ID);
    hb_set_clear(names);
    for (const hb_ot_name_id_t id : {HB_OT_NAME_ID_FONT_FAMILY, HB_OT_NAME_ID_FONT_SUBFAMILY,
                                     HB_OT_NAME_ID_POSTSCRIPT_NAME})
        hb_set_add(names, id);
    return input;
}

// What each thread embedding faces keeps for them: a FreeType library that loads each font
// program back before it is written, and one subset input for every face but named instances.
struct EmbedTools
{
    FT_Library freeType = nullptr;
    hb_subset_input_t *subsetInput = newSubsetInput();
    EmbedTools()
    {
        if (FT_Init_FreeType(&freeType) != 0)
            freeType = nullptr;
    }
    ~EmbedTools()
    {
        if (subsetInput)
            hb_subset_input_destroy(subsetInput);
        if (freeType)
            FT_Done_FreeType(freeType);
    }
    EmbedTools(const EmbedTools &) = delete;
    EmbedTools &operator=(const EmbedTools &) = delete;
};

EmbedTools &tools()
{
    thread_local EmbedTools own;
    return own;
}

// Pins every axis of a variable font at the coordinates of one of its named instances.
bool pinInstance(hb_subset_input_t *input, hb_face_t *face, int instance)
{
    unsigned count = hb_ot_var_get_axis_count(face);
    std::vector<hb_ot_var_axis_info_t> axes(count);
    std::vector<float> coords(count);
    unsigned axisCount = count, coordCount = count;
    hb_ot_var_get_axis_infos(face, 0, &axisCount, axes.data());
    hb_ot_var_named_instance_get_design_coords(face, unsigned(instance), &coordCount, coords.data());
    if (count == 0 || axisCount != count || coordCount != count)
        return false;
    for (unsigned i = 0; i < count; ++i) {
        if (!hb_subset_input_pin_axis_location(input, face, axes[i].tag, coords[i]))
            return false;
    }
    return true;
}

// A subset's name starts with a tag of six capital letters of its own and a plus sign.
QByteArray subsetTag(int serial, int object)
{
    QByteArray tag;
    for (int n = serial * 7919 + object, i = 0; i < 6; ++i, n /= 26)
        tag += char('A' + n % 26);
    return tag + '+';
}

QByteArray toUnicodeCMap(const std::map<quint32, QString> &texts, int digits)
{
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
    cmap += digits == 2 ? "<00> <FF>\n" : "<0000> <FFFF>\n";
    cmap += "endcodespacerange\n";
    std::vector<std::pair<quint32, QString>> entries;
    for (const auto &[code, text] : texts) {
        if (!text.isEmpty())
            entries.emplace_back(code, text);
    }
    for (size_t start = 0; start < entries.size(); start += 100) {
        const size_t end = std::min(entries.size(), start + 100);
        cmap += QByteArray::number(qsizetype(end - start)) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i)
        {
            cmap += '<';
            appendHex(cmap, entries[i].first, digits);
            cmap += "> <";
            appendUtf16Hex(cmap, entries[i].second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// One face of the report being written: the glyphs drawn with it so far, with their widths and
// characters, until its font objects are written.
struct Embedded
{
    std::unique_ptr<FontFace> face;
    QByteArray resource;          // /F<n>
    int fontObject = 0;
    int serial = 0;                       // tells its glyphs apart in pages waiting for it
    int lastPage = 0;
    bool type1 = false;
    // A CID-keyed CFF: its codes are the subset's glyph ids (named as CIDs too), known only once
    // it is subset, so the pages drawing with it wait until it is written.
    bool cidKeyed = false;
    // A face whose own program is not embedded (a format no subset is made of): its glyphs go
    // into a font program of their outlines.
    bool outlinesOnly = false;
    // A colour face: its glyphs are drawn as pictures (one image each, written at first use and
    // shown again wherever the glyph recurs) or, without one, as outlines; its text is invisible
    // text of a Type 3 font of empty glyphs, under one-byte codes as a Type 1 face's.
    bool colour = false;
    struct Picture
    {
        int object = 0;   // 0: the glyph has no picture
        QRectF box;       // ems from the pen on the baseline, y down
    };
    QHash<quint32, Picture> pictures;   // glyph -> its image
    int picturePixels = 0;              // pixels to the em of its pictures
    std::set<quint32> glyphs;             // glyph ids drawn
    std::map<quint32, int> widths;        // code -> width in 1/1000 em
    std::map<quint32, QString> texts;     // code -> characters
    // A glyph drawn for other characters than its code stands for gets a code of its own
    // (Type 1: every code is given so, one byte each, in order of first use; TrueType: codes
    // from the glyph count up, led to the glyph by the CIDToGIDMap).
    struct Variant
    {
        quint32 glyph;
        QString characters;
        int width = -1;   // 1/1000 em; -1: the glyph's own
        bool operator==(const Variant &) const = default;
        friend size_t qHash(const Variant &v, size_t seed = 0) { return qHashMulti(seed, v.glyph, v.characters, v.width); }
    };
    QHash<Variant, quint32> variants;     // glyph and characters -> code
    std::map<quint32, quint32> glyphOf;   // code -> glyph, where they differ
    quint32 nextCode = 0;
    std::map<quint32, QByteArray> names;  // Type 1: code -> glyph name
    QHash<quint32, QByteArray> outlines;  // glyph -> its outline as path operators, 1000 units an em
    // What embedding it found: a CID-keyed face's glyph id -> CID of the written program, and
    // whether it was drawn from its outlines for want of its own program.
    QHash<quint32, quint32> cids;
    int asOutlines = 0;
    // Invisible one-character codes for characters a face's own codes cannot carry (a CFF face's
    // codes are its glyph ids, each standing for one text): a Type 3 font of empty glyphs, each
    // code one em wide, stretched (Tz) to the room it fills.
    struct Companion
    {
        QByteArray resource;               // /T<n>
        int object = 0;                    // reserved at first use
        QHash<QString, quint32> codes;     // character -> code, from 1
        std::map<quint32, QString> texts;  // code -> character
    } companion;
    // The last line drawn with the face, as the glyph array of its TJ operator: a font's sample
    // is drawn in several styles that share one face (synthetic bold and slant), and is shaped
    // and written once.
    struct Line
    {
        QString text;
        double size = 0;
        double width = 0;         // ems
        bool leftToRightLine = false;   // laid out as part of a left-to-right line
        QByteArray features;            // shaped with these layout features
        bool rightToLeft = false; // a right-to-left line, or one of both directions
        bool empty = true;        // no glyphs
        QChar mark;               // the direction mark its text ends with, if any
        PageDirection page = PageDirection::LeftToRight;   // of the page it was made for
        QByteArray glyphArray;    // "[...] TJ" and what goes with it
        QList<qsizetype> modeAt;  // where it holds four bytes for the line's own text mode
        QList<QPair<qsizetype, quint32>> cidAt;   // a CID-keyed face: where a code's four digits go
        // Glyphs drawn as their outlines instead of text: those standing for no characters of
        // their own (further glyphs of a cluster, the missing glyph), which a reader would
        // otherwise give back as some character. Positions in ems from the line's start.
        using Outline = LineOutline;
        QList<Outline> outlines;
        QList<Outline> painted;   // a colour face: every glyph, drawn as picture or outline
        bool companion = false;   // draws with the face's companion font
    } line;
};

class Writer
{
public:
    Writer(double paperWidth, double paperHeight, QIODevice &device, const PdfInfo &info)
        : m_paperWidth(paperWidth), m_paperHeight(paperHeight), m_file(device), m_info(info), m_library(1)
    {
    }

    ~Writer() = default;
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool begin();
    void lookAhead(const QList<ReportPage> &pages);
    bool addPage(const ReportPage &page, int pageCount);
    bool finish(const QList<ReportBookmark> &bookmarks);
    const QString &error() const { return m_file.error(); }
    int facesDrawnAsOutlines() const { return m_facesAsOutlines; }

private:
    QString faceKey(const StyledFace &face) const { return QString::number(face.index) + QLatin1Char(':') + face.file; }
    Embedded *embedded(const DrawnText &text, StyledFace &drawn, int page);
    struct PendingPage;
    bool writeText(PendingPage &page, const DrawnText &text, int pageIndex);
    const Embedded::Picture &picture(Embedded &face, quint32 glyph);
    void colourText(Embedded &face, const ShapedLine &line, const QString &text, const QList<GlyphText> &texts,
                    const QList<double> &pens);
    void shapeLine(Embedded &face, const QString &text, double size, bool leftToRightLine,
                   const QByteArray &features = {});
    void writeGlyphArray(Embedded &face, const QList<LinePiece> &pieces, double size);
    PageDirection m_pageDirection = PageDirection::LeftToRight;   // of the page being written
    struct PendingPage
    {
        int index = 0;
        QByteArray content;
        QMap<QByteArray, int> resources;
        QMap<QByteArray, int> images;   // /I<n> -> image XObject
        QSet<int> waiting;   // serials of the faces whose codes are not known yet
        // Where the content holds four hex digits for a CID not known yet: face serial, glyph.
        struct CidSlot
        {
            qsizetype at;
            int serial;
            quint32 glyph;
        };
        QList<CidSlot> cids;
    };
    bool writePage(PendingPage &page);
    bool writeReadyPages(bool all);
    // A face's font objects, written to the sink: on a worker thread, touching nothing but the
    // face and the sink (and the thread's own tools()).
    static bool embed(Embedded &face, ObjectSink &out);
    static bool embedCid(Embedded &face, ObjectSink &out);
    static bool embedType1(Embedded &face, ObjectSink &out);
    static bool embedOutlines(Embedded &face, ObjectSink &out);
    static bool embedType3(Embedded &face, ObjectSink &out);
    static bool embedColourText(Embedded &face, ObjectSink &out);
    static bool embedCompanion(Embedded &face, ObjectSink &out);
    quint32 companionCode(Embedded &face, const QString &character);
    static bool type1Draws(const QByteArray &program, const Embedded &face);
    static bool programDraws(const QByteArray &program, int index, const Embedded &face,
                      const QList<QPair<quint32, quint32>> &glyphs);
    static QByteArray descriptor(const Embedded &face, const QByteArray &name, const QByteArray &fileEntry);
    static const QByteArray &outlineOps(Embedded &face, quint32 glyph);

    double m_paperWidth, m_paperHeight;   // inches
    PdfFile m_file;
    const PdfInfo &m_info;
    FaceLibrary m_library;
    QHash<QString, int> m_lastPage;                        // face key -> last page drawing with it
    QHash<QString, double> m_largestSize;                  // face key -> largest size drawn with it
    QHash<QString, QString> m_substitutes;                 // unusable face key -> face drawn instead
    std::map<QString, std::unique_ptr<Embedded>> m_open;   // face key -> face being written
    int m_fontCount = 0;
    int m_facesAsOutlines = 0;   // faces whose own program could not be embedded
    int m_catalog = 0, m_pagesObject = 0, m_infoObject = 0;
    bool m_lookahead = false;   // the whole document known: faces closed with their last page
    QByteArray m_mediaBox;
    std::vector<int> m_pageObjects;
    QList<PendingPage> m_pending;                    // pages waiting for CID-keyed faces, in order
    QHash<int, QHash<quint32, quint32>> m_cids;      // serial -> glyph id -> CID of the written subset

    // Faces whose last page is written are embedded (subset, checked, compressed), and finished
    // pages compressed, on the pool's threads while the next pages are written; their objects go
    // into the file in the order they were handed over, each as soon as it and those before it
    // are done.
    struct EmbedJob
    {
        EmbedJob(std::unique_ptr<Embedded> f, PdfFile &file) : face(std::move(f)), chunk(file) {}
        std::unique_ptr<Embedded> face;   // null for a page
        PdfChunk chunk;
        bool ok = false;
        bool done = false;
    };
    void close(std::unique_ptr<Embedded> face);
    void hand(std::unique_ptr<Embedded> face, std::function<bool(EmbedJob &)> make);
    bool putClosed(size_t inFlight);
    std::mutex m_jobsMutex;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<EmbedJob>> m_jobs;
    WriterPool m_pool;   // last: its threads end before anything they use
};

void Writer::close(std::unique_ptr<Embedded> face)
{
    hand(std::move(face), [](EmbedJob &job) { return embed(*job.face, job.chunk); });
}

void Writer::hand(std::unique_ptr<Embedded> face, std::function<bool(EmbedJob &)> make)
{
    auto job = std::make_shared<EmbedJob>(std::move(face), m_file);
    m_jobs.push_back(job);
    m_pool.run([this, job, make = std::move(make)] {
        const bool ok = make(*job);
        const std::lock_guard lock(m_jobsMutex);
        job->ok = ok;
        job->done = true;
        m_jobDone.notify_all();
    });
}

// Puts the closed faces that are done into the file, oldest first, waiting for the oldest while
// more than `inFlight` are being made; each face is freed here, on the writing thread.
bool Writer::putClosed(size_t inFlight)
{
    while (!m_jobs.empty()) {
        const std::shared_ptr<EmbedJob> job = m_jobs.front();
        {
            std::unique_lock lock(m_jobsMutex);
            if (!job->done && m_jobs.size() <= inFlight)
                break;
            m_jobDone.wait(lock, [&] { return job->done; });
        }
        m_jobs.pop_front();
        if (!m_file.append(job->chunk))
            return false;
        if (!job->ok)
            return m_file.fail(QStringLiteral("a font could not be written"));
        if (!job->face)
            continue;
        m_facesAsOutlines += job->face->asOutlines;
        if (job->face->cidKeyed)
            m_cids[job->face->serial] = std::move(job->face->cids);
    }
    return true;
}

Embedded *Writer::embedded(const DrawnText &text, StyledFace &drawn, int page)
{
    QString key = faceKey(drawn);
    if (const auto sub = m_substitutes.constFind(key); sub != m_substitutes.constEnd())
        key = *sub;
    if (auto it = m_open.find(key); it != m_open.end()) {
        it->second->lastPage = std::max(it->second->lastPage, page);
        return it->second.get();
    }
    std::unique_ptr<FontFace> face = m_library.open(drawn.file, drawn.index);
    if (!face) {
        // A face FreeType cannot draw (a bitmap font): the generic sans-serif face instead.
        // The report's font source's substitute; fontconfig's for a document made by hand.
        StyledFace substitute = m_info.substituteFaces[2 * text.bold + text.italic];
        if (substitute.file.isEmpty())
            substitute = matchStyledFace(QStringLiteral("sans-serif"), {text.bold, text.italic});
        const QString subKey = faceKey(substitute);
        m_substitutes.insert(key, subKey);
        m_lastPage[subKey] = std::max(m_lastPage.value(subKey), m_lastPage.value(key, page));
        drawn = substitute;
        if (auto it = m_open.find(subKey); it != m_open.end()) {
            it->second->lastPage = std::max(it->second->lastPage, page);
            return it->second.get();
        }
        face = m_library.open(substitute.file, substitute.index);
        key = subKey;
        if (!face || face->format() == FontFace::Format::Other) {
            m_file.fail(QCoreApplication::translate("PdfWriter", "the font file \"%1\" cannot be read").arg(text.drawFace.file));
            return nullptr;
        }
    }
    auto entry = std::make_unique<Embedded>();
    entry->type1 = face->format() == FontFace::Format::Type1;
    entry->cidKeyed = face->isCidKeyed();
    entry->colour = face->hasColour();
    // A colour face's pictures: enough pixels for 600 dots an inch at the largest size drawn
    // with it, an office printer's finest; colour layers are drawn at that many pixels to the
    // em, bitmaps come from the strike nearest above it.
    entry->picturePixels = std::max(1, int(std::ceil(m_largestSize.value(key, text.size) / 72.0 * kPictureDpi)));
    // A face of bitmaps only: the strike its header names, as the preview draws it.
    if (face->isBitmapOnly())
        entry->picturePixels = std::max(1, nearestStrike(face->strikes(), m_largestSize.value(key, text.size)));
    entry->outlinesOnly = face->format() == FontFace::Format::Other && !entry->colour;
    entry->face = std::move(face);
    entry->resource = "F" + QByteArray::number(++m_fontCount);
    entry->serial = m_fontCount;
    entry->fontObject = m_file.reserve();
    entry->lastPage = m_lastPage.value(key, page);
    return m_open.emplace(key, std::move(entry)).first->second.get();
}

bool Writer::writeText(PendingPage &page, const DrawnText &text, int pageIndex)
{
    QByteArray &content = page.content;
    QMap<QByteArray, int> &resources = page.resources;
    QMap<QByteArray, int> &images = page.images;
    StyledFace drawn = faceToDraw(text);
    Embedded *face = embedded(text, drawn, pageIndex);
    if (!face)
        return false;
    Embedded::Line &line = face->line;
    if (line.text != text.text || line.size != text.size || line.text.isNull() || line.page != m_pageDirection
        || line.leftToRightLine != text.leftToRightLine || line.features != text.features)
        shapeLine(*face, text.text, text.size, text.leftToRightLine, text.features);
    if (line.empty)
        return true;
    resources.insert(face->resource, face->fontObject);
    if (line.companion)
        resources.insert(face->companion.resource, face->companion.object);
    if (face->cidKeyed)
        page.waiting.insert(face->serial);
    const double size = text.size;
    const double pageHeight = m_paperHeight * 72.0;
    double x = text.x * 72.0;
    if (text.centred)
        x -= line.width * size / 2.0;
    const double y = pageHeight - text.baseline * 72.0;

    QByteArray &ops = content;
    ops.reserve(ops.size() + 200 + text.text.size() * 4 + line.glyphArray.size());
    ops += "BT\n/";
    ops += face->resource;
    ops += ' ';
    appendNum(ops, size);
    ops += " Tf\n";
    // A colour face's text is invisible over its pictures, which are drawn upright.
    const bool bold = drawn.syntheticBold && !face->colour;
    const bool italic = drawn.syntheticItalic && !face->colour;
    if (face->colour) {
        ops += "3 Tr\n";
    } else if (bold) {
        ops += "2 Tr ";
        appendNum(ops, kSyntheticBoldStroke * size);
        ops += " w\n";
    } else {
        ops += "0 Tr\n";
    }
    for (const char *op : {" rg ", " RG\n"}) {
        appendNum(ops, text.colour.redF());
        ops += ' ';
        appendNum(ops, text.colour.greenF());
        ops += ' ';
        appendNum(ops, text.colour.blueF());
        ops += op;
    }
    ops += "1 0 ";
    appendNum(ops, italic ? kSyntheticSlant : 0.0);
    ops += " 1 ";
    appendNum(ops, x);
    ops += ' ';
    appendNum(ops, y);
    ops += " Tm\n";
    // A left-to-right line carries its characters as typed, for text extraction whatever the
    // glyphs are. A line with right-to-left runs is read back from its glyphs by their ToUnicode
    // characters (a reader puts right-to-left runs back in typed order itself, ActualText
    // included).
    const bool actualText = !line.rightToLeft;
    if (actualText) {
        ops += "/Span <</ActualText ";
        appendTextString(ops, line.mark.isNull() ? text.text : text.text + line.mark);
        ops += ">> BDC\n";
    }
    const qsizetype start = ops.size();
    ops += line.glyphArray;
    const char *mode = face->colour ? "3 Tr" : bold ? "2 Tr" : "0 Tr";
    for (const qsizetype at : line.modeAt)
        std::copy_n(mode, 4, ops.begin() + start + at);
    for (const auto &[at, code] : line.cidAt)
        page.cids.append({start + at, face->serial, code});
    if (actualText)
        ops += "EMC\n";
    ops += "ET\n";
    // Outlines in the text's place: its size, slant and colour, filled (and stroked as
    // synthetic bold strokes its text) in the glyph's units of 1000 an em.
    const double slant = italic ? kSyntheticSlant : 0.0;
    for (const Embedded::Line::Outline &glyph : line.painted) {
        const Embedded::Picture &shown = picture(*face, glyph.glyph);
        if (shown.object == 0)
            continue;
        QByteArray name = "I" + QByteArray::number(shown.object);
        ops += "q ";
        appendNum(ops, shown.box.width() * size);
        ops += " 0 0 ";
        appendNum(ops, shown.box.height() * size);
        ops += ' ';
        appendNum(ops, x + (glyph.x + shown.box.left()) * size);
        ops += ' ';
        appendNum(ops, y + (glyph.y - shown.box.bottom()) * size);
        ops += " cm /";
        ops += name;
        ops += " Do Q\n";
        images.insert(name, shown.object);
    }
    for (const Embedded::Line::Outline &glyph : line.outlines) {
        const QByteArray &path = outlineOps(*face, glyph.glyph);
        if (path.isEmpty())
            continue;
        const double scale = size / 1000.0;
        ops += "q ";
        appendNum(ops, scale);
        ops += " 0 ";
        appendNum(ops, slant * scale);
        ops += ' ';
        appendNum(ops, scale);
        ops += ' ';
        appendNum(ops, x + (glyph.x + slant * glyph.y) * size);
        ops += ' ';
        appendNum(ops, y + glyph.y * size);
        ops += " cm\n";
        ops += path;
        if (bold) {
            appendNum(ops, kSyntheticBoldStroke * 1000.0);
            ops += " w B Q\n";
        } else {
            ops += "f Q\n";
        }
    }
    return true;
}

// A glyph's outline as path operators, 1000 units an em, y up; empty for a glyph without one.
const QByteArray &Writer::outlineOps(Embedded &face, quint32 glyph)
{
    if (const auto known = face.outlines.constFind(glyph); known != face.outlines.constEnd())
        return *known;
    QByteArray ops;
    const QPainterPath &path = face.face->outline(glyph);
    const auto point = [&](const QPointF &p) {
        appendNum(ops, p.x() * 1000.0);
        ops += ' ';
        appendNum(ops, -p.y() * 1000.0);
        ops += ' ';
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            point(e);
            ops += "m\n";
        } else if (e.isLineTo()) {
            point(e);
            ops += "l\n";
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            point(e);
            point(path.elementAt(i + 1));
            point(path.elementAt(i + 2));
            ops += "c\n";
            i += 2;
        }
    }
    return *face.outlines.insert(glyph, ops);
}

// Shapes a line with the face, plans its pieces (PdfWriterLinePlan.h) and writes them as its
// glyph array into face.line, taking note of the face's codes, widths and characters.
void Writer::shapeLine(Embedded &face, const QString &text, double size, bool leftToRightLine,
                       const QByteArray &features)
{
    const ShapedLine line = face.face->shape(text, leftToRightLine, features);
    Embedded::Line &out = face.line;
    out.text = text;
    out.features = features;
    out.size = size;
    out.leftToRightLine = leftToRightLine;
    out.width = line.width;
    out.rightToLeft = line.rightToLeft || line.mixedDirections;
    out.empty = line.glyphs.isEmpty();
    out.page = m_pageDirection;
    out.mark = closingMark(text, line.rightToLeft, m_pageDirection);
    out.glyphArray.clear();
    out.modeAt.clear();
    out.cidAt.clear();
    if (out.empty)
        return;
    out.outlines.clear();
    out.painted.clear();
    out.companion = false;
    if (face.colour) {
        colourText(face, line, text, glyphTexts(text, line), penPositions(line));
        return;
    }
    const bool oneByte = face.type1;   // a simple font: a byte a code
    const bool trueType = !oneByte && face.face->format() == FontFace::Format::TrueType;
    const bool freeCodes = trueType || face.type1;
    const FontFace &font = *face.face;
    const LinePlan plan = planLine(line, text, {[&font](quint32 glyph) { return font.advance(glyph); }, freeCodes,
                                                !freeCodes},
                                   out.rightToLeft, out.mark);
    out.outlines = plan.outlines;
    writeGlyphArray(face, plan.pieces, size);
}

// The planned pieces of face.line as its glyph array: each piece's code (given here where the
// glyph id cannot serve), the moves between them, and the switches of text mode, rise and
// stretch.
void Writer::writeGlyphArray(Embedded &face, const QList<LinePiece> &pieces, double size)
{
    Embedded::Line &out = face.line;
    const bool oneByte = face.type1;
    const int digits = oneByte ? 2 : 4;
    const bool trueType = !oneByte && face.face->format() == FontFace::Format::TrueType;
    const bool companions = !trueType && !face.type1;
    if (trueType && face.nextCode == 0)
        face.nextCode = quint32(std::max(1, face.face->glyphCount()));
    using Piece = LinePiece;
    QByteArray &ops = out.glyphArray;
    // The line's own text mode, known only where the line is drawn (plain, synthetic bold, colour):
    // four bytes written in place there.
    const auto ownMode = [&] {
        out.modeAt.append(ops.size());
        ops += "0 Tr";
    };
    ops += '[';
    double at = 0, rise = 0;
    bool hidden = false;   // invisible text mode set
    // Characters as invisible codes of the companion font, each an equal share of the room.
    const auto companionText = [&](const QString &text, double from, double room) {
        QList<quint32> codes;
        for (const char32_t character : text.toUcs4()) {
            if (const quint32 code = companionCode(face, QString::fromUcs4(&character, 1)))
                codes.append(code);
        }
        if (codes.isEmpty())
            return;
        const double each = std::max(room / double(codes.size()), 1e-4);
        const double shift = (at - from) * 1000.0;
        if (std::abs(shift) >= 0.05) {
            appendNum(ops, shift);
            ops += ' ';
        }
        ops += "] TJ /" + face.companion.resource + ' ';
        appendNum(ops, size);
        ops += hidden ? " Tf " : " Tf 3 Tr ";
        appendNum(ops, each * 100.0);
        ops += " Tz [";
        for (const quint32 code : codes) {
            ops += '<';
            appendHex(ops, code, 2);
            ops += "> ";
        }
        ops += "] TJ /" + face.resource + ' ';
        appendNum(ops, size);
        ops += " Tf 100 Tz ";
        if (!hidden)
            ownMode();
        ops += " [";
        at = from + each * double(codes.size());
        out.companion = true;
    };
    for (const Piece &piece : pieces) {
        if (piece.companion) {
            companionText(piece.characters, piece.target, piece.room);
            continue;
        }
        const bool natural = piece.width < 0;
        const int width = natural ? int(std::lround(face.face->advance(piece.glyph) * 1000)) : piece.width;
        // The glyph's code: its glyph id unless that already stands for other characters or
        // another width.
        quint32 code = piece.glyph;
        const auto known = face.texts.find(code);
        // A glyph id past two bytes (a face of FreeType's with more glyphs than a CID font holds)
        // has no code of its own.
        if (oneByte || !natural || code > 0xFFFF || (known != face.texts.end() && known->second != piece.characters)) {
            const Embedded::Variant key{piece.glyph, piece.characters, natural ? -1 : width};
            code = face.variants.value(key);
            if (code == 0) {
                if (oneByte ? face.variants.size() >= 255 : !trueType || face.nextCode > 0xFFFF) {
                    // No code left to give it (a simple font has one byte a code): its outline,
                    // and its characters in the companion font where the face has one.
                    if (!piece.invisible)
                        out.outlines.append({piece.glyph, piece.target, piece.yOffset});
                    if (companions)
                        companionText(piece.characters, piece.target,
                                      piece.stretch > 0 ? width * piece.stretch / 1000.0 : width / 1000.0);
                    continue;
                }
                code = oneByte ? quint32(face.variants.size()) + 1 : face.nextCode++;
                face.variants.insert(key, code);
                if (face.type1) {
                    QByteArray name = face.face->glyphName(piece.glyph);
                    face.names[code] = name.isEmpty() ? QByteArray(".notdef") : name;
                } else if (!oneByte) {
                    face.glyphOf.emplace(code, piece.glyph);
                }
            }
        }
        face.texts.emplace(code, piece.characters);
        face.widths.emplace(code, width);
        face.glyphs.insert(piece.glyph);
        const double yOffset = piece.keepRise ? rise : piece.yOffset;
        if (std::abs(yOffset - rise) > 1e-6) {
            rise = yOffset;
            ops += "] TJ ";
            appendNum(ops, rise * size);
            ops += " Ts [";
        }
        const double shift = (at - piece.target) * 1000.0;
        if (std::abs(shift) >= 0.05) {
            appendNum(ops, shift);
            ops += ' ';
        }
        if (piece.invisible && !hidden) {
            ops += "] TJ 3 Tr [";
            hidden = true;
        } else if (!piece.invisible && hidden) {
            ops += "] TJ ";
            ownMode();
            ops += " [";
            hidden = false;
        }
        if (piece.stretch > 0) {
            ops += "] TJ ";
            appendNum(ops, piece.stretch * 100.0);
            ops += " Tz [";
        }
        if (face.cidKeyed) {   // four digits the page's writing makes the glyph's CID
            ops += '<';
            out.cidAt.append({ops.size(), code});
            ops += "0000> ";
        } else {
            ops += '<';
            appendHex(ops, code, digits);
            ops += "> ";
        }
        if (piece.stretch > 0) {
            ops += "] TJ 100 Tz [";
            at = piece.target + width * piece.stretch / 1000.0;
        } else {
            at = piece.target + width / 1000.0;
        }
    }
    if (hidden) {
        ops += "] TJ ";
        ownMode();
        ops += " [";
    }
    ops += "] TJ\n";
    if (rise != 0)
        ops += "0 Ts\n";
}


// A colour face's line: every glyph visible as its picture, or its outline where it has none,
// and the text invisible over it, each character a code of its own spread evenly over its
// cluster (an emoji sequence is one glyph of several characters: mupdf reads a code standing
// for several characters beyond U+FFFF as broken surrogates, but every reader joins characters
// written one by one).
void Writer::colourText(Embedded &face, const ShapedLine &line, const QString &text, const QList<GlyphText> &texts,
                        const QList<double> &pens)
{
    Embedded::Line &out = face.line;
    for (qsizetype i = 0; i < line.glyphs.size(); ++i) {
        const ShapedGlyph &glyph = line.glyphs.at(i);
        const Embedded::Line::Outline at{glyph.glyph, pens[i] + glyph.xOffset, glyph.yOffset};
        (picture(face, glyph.glyph).object ? out.painted : out.outlines).append(at);
    }
    // Clusters in visual order: their extent and characters.
    struct Cluster
    {
        double from = 0, to = 0;
        QString characters;
        bool rightToLeft = false;
    };
    QList<Cluster> clusters;
    for (qsizetype first = 0; first < line.glyphs.size();) {
        Cluster cluster;
        cluster.rightToLeft = line.glyphs.at(first).rightToLeft;
        cluster.from = pens[first];
        qsizetype end = first;
        for (; end < line.glyphs.size() && line.glyphs.at(end).cluster == line.glyphs.at(first).cluster
               && line.glyphs.at(end).rightToLeft == cluster.rightToLeft;
             ++end) {
            cluster.characters += text.mid(texts.at(end).from, texts.at(end).length);
            cluster.to = pens[end] + line.glyphs.at(end).xAdvance;
        }
        clusters.append(cluster);
        first = end;
    }
    QByteArray &ops = out.glyphArray;
    ops += '[';
    double at = 0;
    // In typed order: a right-to-left run from its right end, its characters from the right.
    for (qsizetype first = 0; first < clusters.size();) {
        qsizetype end = first;
        while (end < clusters.size() && clusters.at(end).rightToLeft == clusters.at(first).rightToLeft)
            ++end;
        for (qsizetype k = first; k < end; ++k) {
            const Cluster &cluster = clusters.at(clusters.at(first).rightToLeft ? end - 1 - (k - first) : k);
            const QList<uint> characters = cluster.characters.toUcs4();
            if (characters.isEmpty())
                continue;
            const double each = std::max(0.0, cluster.to - cluster.from) / double(characters.size());
            const int width = int(std::lround(each * 1000));
            for (qsizetype c = 0; c < characters.size(); ++c) {
                const char32_t character = characters.at(c);
                const Embedded::Variant key{quint32(width), QString::fromUcs4(&character, 1)};
                quint32 code = face.variants.value(key);
                if (code == 0) {
                    if (face.variants.size() >= 255)
                        continue;   // no code left: the picture stays, without its text
                    code = quint32(face.variants.size()) + 1;
                    face.variants.insert(key, code);
                    face.texts.emplace(code, key.characters);
                    face.widths.emplace(code, width);
                }
                const double target = cluster.rightToLeft ? cluster.to - (c + 1) * each : cluster.from + c * each;
                const double shift = (at - target) * 1000.0;
                if (std::abs(shift) >= 0.05) {
                    appendNum(ops, shift);
                    ops += ' ';
                }
                ops += '<';
                appendHex(ops, code, 2);
                ops += "> ";
                at = target + width / 1000.0;
            }
        }
        first = end;
    }
    ops += "] TJ\n";
}

// A colour glyph's picture as an image of the file (colour, and its alpha as a soft mask),
// written the first time the glyph is drawn; object 0 when the glyph has none.
const Embedded::Picture &Writer::picture(Embedded &face, quint32 glyph)
{
    if (const auto known = face.pictures.constFind(glyph); known != face.pictures.constEnd())
        return *known;
    Embedded::Picture shown;
    // The strike nearest above the pixels the print needs, never scaled: a strike resampled to
    // fewer pixels loses its runs of equal colours and takes more bytes, not fewer.
    const FontFace::ColourGlyph drawn = face.face->colourGlyph(glyph, face.picturePixels);
    if (!drawn.image.isNull()) {
        const QImage image = drawn.image.convertToFormat(QImage::Format_ARGB32);   // not premultiplied
        const int width = image.width(), height = image.height();
        const qsizetype pixels = qsizetype(width) * height;
        QByteArray alpha(pixels, Qt::Uninitialized), rgb(pixels * 3, Qt::Uninitialized);
        // A picture of 256 colours or fewer (as emoji pictures are: their PNGs are quantised)
        // is written as indexed colours, a byte a pixel, in two thirds of the deflated bytes.
        QByteArray indexes(pixels, Qt::Uninitialized), lookup;
        QHash<QRgb, uchar> palette;
        char *c = rgb.data(), *a = alpha.data(), *i = indexes.data();
        for (int y = 0; y < height; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                *c++ = char(qRed(row[x]));
                *c++ = char(qGreen(row[x]));
                *c++ = char(qBlue(row[x]));
                *a++ = char(qAlpha(row[x]));
                if (indexes.isEmpty())
                    continue;
                const QRgb colour = row[x] | 0xff000000u;
                auto known = palette.constFind(colour);
                if (known == palette.constEnd()) {
                    if (palette.size() == 256) {
                        indexes.clear();
                        continue;
                    }
                    known = palette.insert(colour, uchar(palette.size()));
                    lookup += char(qRed(colour));
                    lookup += char(qGreen(colour));
                    lookup += char(qBlue(colour));
                }
                *i++ = char(*known);
            }
        }
        const int mask = m_file.reserve();
        shown.object = m_file.reserve();
        shown.box = drawn.box;
        const QByteArray masked = " /SMask " + ref(mask);
        if (!m_file.image(mask, alpha, width, height, " /ColorSpace /DeviceGray")
            || !(indexes.isEmpty() ? m_file.image(shown.object, rgb, width, height, " /ColorSpace /DeviceRGB" + masked)
                                   : m_file.image(shown.object, indexes, width, height,
                                                  " /ColorSpace [/Indexed /DeviceRGB " + QByteArray::number(palette.size() - 1)
                                                      + ' ' + literalString(lookup) + ']' + masked)))
            shown.object = 0;   // the file's error says why
    }
    return *face.pictures.insert(glyph, shown);
}

QByteArray Writer::descriptor(const Embedded &face, const QByteArray &name, const QByteArray &fileEntry)
{
    const FontFace &f = *face.face;
    const double unit = 1000.0 / f.unitsPerEm();
    const double italicAngle = f.italicAngle();
    int flags = 4;   // symbolic: glyphs are chosen by the font's own codes
    if (f.isFixedPitch())
        flags |= 1;
    if (f.isSerif())
        flags |= 2;
    if (f.isItalic())
        flags |= 64;
    return "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(flags) + " /FontBBox ["
        + num(f.boundingBox()[0] * unit) + ' ' + num(f.boundingBox()[1] * unit) + ' '
        + num(f.boundingBox()[2] * unit) + ' ' + num(f.boundingBox()[3] * unit) + "] /ItalicAngle " + num(italicAngle) + " /Ascent "
        + num(f.ascent() * 1000) + " /Descent " + num(-f.descent() * 1000) + " /CapHeight "
        + num(f.capHeight() * 1000) + " /StemV 80 " + fileEntry + " >>";
}

// The code of a character in the face's companion font; 0 when its 255 codes are given.
quint32 Writer::companionCode(Embedded &face, const QString &character)
{
    Embedded::Companion &companion = face.companion;
    if (const auto known = companion.codes.constFind(character); known != companion.codes.constEnd())
        return *known;
    if (companion.codes.size() >= 255)
        return 0;
    if (companion.object == 0) {
        companion.object = m_file.reserve();
        companion.resource = "T" + QByteArray::number(face.serial);
    }
    const quint32 code = quint32(companion.codes.size()) + 1;
    companion.codes.insert(character, code);
    companion.texts.emplace(code, character);
    return code;
}

bool Writer::embed(Embedded &face, ObjectSink &out)
{
    if (face.colour)
        return embedColourText(face, out);
    if (face.companion.object && !embedCompanion(face, out))
        return false;
    if (face.outlinesOnly)
        return embedOutlines(face, out);
    return face.type1 ? embedType1(face, out) : embedCid(face, out);
}

// A face's companion font: empty glyphs one em wide, one a character. Code 0, never drawn, is
// an "m" 0.6 em wide, and the box the face's extent: poppler takes a Type 3 font's size from
// them.
bool Writer::embedCompanion(Embedded &face, ObjectSink &out)
{
    const Embedded::Companion &companion = face.companion;
    const int toUnicodeObject = out.reserve();
    const int mProc = out.reserve();
    const int proc = out.reserve();
    const quint32 last = quint32(companion.codes.size());
    QByteArray widths = "[600", differences = "[0 /m";
    for (quint32 code = 1; code <= last; ++code) {
        widths += " 1000";
        differences += " /e";
    }
    const QByteArray box = "[0 " + num(-face.face->descent() * 1000) + " 1000 " + num(face.face->ascent() * 1000) + ']';
    return out.stream(mProc, "600 0 d0\n", {}, false) && out.stream(proc, "1000 0 d0\n", {}, false)
        && out.stream(toUnicodeObject, toUnicodeCMap(companion.texts, 2))
        && out.object(companion.object,
                         "<< /Type /Font /Subtype /Type3 /FontBBox " + box + " /FontMatrix [0.001 0 0 0.001 0 0]"
                             + " /CharProcs << /m " + ref(mProc) + " /e " + ref(proc)
                             + " >> /Encoding << /Type /Encoding /Differences " + differences + "] >> /FirstChar 0 /LastChar "
                             + QByteArray::number(last) + " /Widths " + widths + "] /Resources << >> /ToUnicode "
                             + ref(toUnicodeObject) + " >>");
}

// Whether FreeType reads a font program and finds each glyph in it (subset glyph id, and the
// glyph of the face it stands for): its outline where the face's glyph has one.
bool Writer::programDraws(const QByteArray &program, int index, const Embedded &face,
                          const QList<QPair<quint32, quint32>> &glyphs)
{
    const FT_Library freeType = tools().freeType;
    if (!freeType)
        return true;   // nothing to check with: as HarfBuzz made it
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(freeType, reinterpret_cast<const FT_Byte *>(program.constData()), FT_Long(program.size()),
                           index, &ft) != 0)
        return false;
    bool ok = true;
    for (const auto &[inProgram, inFace] : glyphs) {
        if (FT_Load_Glyph(ft, inProgram, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
            || (ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && ft->glyph->outline.n_points == 0
                && face.face->hasInk(inFace))) {
            ok = false;
            break;
        }
    }
    FT_Done_Face(ft);
    return ok;
}

// Whether FreeType reads a Type 1 program and finds every glyph drawn in it by its name.
bool Writer::type1Draws(const QByteArray &program, const Embedded &face)
{
    const FT_Library freeType = tools().freeType;
    if (!freeType)
        return true;
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(freeType, reinterpret_cast<const FT_Byte *>(program.constData()), FT_Long(program.size()),
                           0, &ft) != 0)
        return false;
    bool ok = true;
    for (const auto &[code, name] : face.names) {
        const FT_UInt glyph = FT_Get_Name_Index(ft, name.constData());
        const auto variant = std::find_if(face.variants.cbegin(), face.variants.cend(),
                                          [code = code](quint32 c) { return c == code; });
        const quint32 inFace = variant == face.variants.cend() ? 0 : variant.key().glyph;
        if ((glyph == 0 && name != ".notdef")
            || FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
            || (ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && ft->glyph->outline.n_points == 0
                && face.face->hasInk(inFace))) {
            ok = false;
            break;
        }
    }
    FT_Done_Face(ft);
    return ok;
}

// A Type 1 face whose program cannot be embedded: a Type 3 font of its glyphs' outlines under
// the same one-byte codes.
bool Writer::embedType3(Embedded &face, ObjectSink &out)
{
    const FontFace &f = *face.face;
    ++face.asOutlines;
    const int toUnicodeObject = out.reserve();
    std::map<quint32, int> procs;   // code -> its glyph's procedure
    for (const auto &[code, name] : face.names)
        procs.emplace(code, out.reserve());
    const quint32 last = face.names.empty() ? 1 : face.names.rbegin()->first;
    QByteArray widths = "[";
    QByteArray differences = "[1";
    for (quint32 code = 1; code <= last; ++code) {
        const auto width = face.widths.find(code);
        widths += QByteArray::number(width == face.widths.end() ? 0 : width->second) + ' ';
        differences += " /g" + QByteArray::number(code);
    }
    widths += ']';
    differences += ']';
    QByteArray charProcs;
    const double unit = 1000.0 / f.unitsPerEm();
    QByteArray box;
    for (int i = 0; i < 4; ++i)
        box += num(f.boundingBox()[i] * unit) + ' ';
    for (const auto &[code, object] : procs) {
        charProcs += " /g" + QByteArray::number(code) + ' ' + ref(object);
        quint32 glyph = 0;
        for (auto it = face.variants.cbegin(); it != face.variants.cend(); ++it) {
            if (it.value() == code)
                glyph = it.key().glyph;
        }
        const QByteArray body = QByteArray::number(face.widths.count(code) ? face.widths.at(code) : 0) + " 0 " + box
            + "d1\n" + outlineOps(face, glyph) + "f\n";
        if (!out.stream(object, body))
            return false;
    }
    return out.stream(toUnicodeObject, toUnicodeCMap(face.texts, 2))
        && out.object(face.fontObject,
                         "<< /Type /Font /Subtype /Type3 /FontBBox [" + box + "] /FontMatrix [0.001 0 0 0.001 0 0]"
                             + " /CharProcs <<" + charProcs + " >> /Encoding << /Type /Encoding /Differences "
                             + differences + " >> /FirstChar 1 /LastChar " + QByteArray::number(last) + " /Widths "
                             + widths + " /Resources << >> /ToUnicode " + ref(toUnicodeObject) + " >>");
}

// A colour face's text: a Type 3 font of empty glyphs, one a code, each as wide as the glyph it
// stands for, so its invisible text lies over the pictures and reads back as typed.
bool Writer::embedColourText(Embedded &face, ObjectSink &out)
{
    const int toUnicodeObject = out.reserve();
    const quint32 last = face.widths.empty() ? 1 : face.widths.rbegin()->first;
    // Code 0, never drawn, is an "m" 0.6 em wide: poppler takes a Type 3 font's size from its
    // "m" (else from its first glyph, as wide as 0.5 em), and would make an emoji face's text
    // lines two and a half times as tall as they are and order them wrongly.
    const int mProc = out.reserve();
    if (!out.stream(mProc, "600 0 d0\n", {}, false))
        return false;
    QByteArray widths = "[600 ";
    QByteArray differences = "[0 /m";
    QByteArray charProcs = " /m " + ref(mProc);
    for (quint32 code = 1; code <= last; ++code) {
        const auto width = face.widths.find(code);
        const int advance = width == face.widths.end() ? 0 : width->second;
        widths += QByteArray::number(advance) + ' ';
        differences += " /g" + QByteArray::number(code);
        const int proc = out.reserve();
        charProcs += " /g" + QByteArray::number(code) + ' ' + ref(proc);
        if (!out.stream(proc, QByteArray::number(advance) + " 0 d0\n", {}, false))
            return false;
    }
    widths += ']';
    differences += ']';
    // The face's extent, which readers take for the text's height when they order lines.
    const QByteArray box = "[0 " + num(-face.face->descent() * 1000) + ' '
        + QByteArray::number(face.widths.empty() ? 1000 : std::max_element(face.widths.cbegin(), face.widths.cend(),
                                                                           [](const auto &a, const auto &b) { return a.second < b.second; })->second)
        + ' ' + num(face.face->ascent() * 1000) + ']';
    return out.stream(toUnicodeObject, toUnicodeCMap(face.texts, 2))
        && out.object(face.fontObject,
                         "<< /Type /Font /Subtype /Type3 /FontBBox " + box + " /FontMatrix [0.001 0 0 0.001 0 0]"
                         " /CharProcs <<" + charProcs + " >> /Encoding << /Type /Encoding /Differences "
                             + differences + " >> /FirstChar 0 /LastChar " + QByteArray::number(last) + " /Widths "
                             + widths + " /Resources << >> /ToUnicode " + ref(toUnicodeObject) + " >>");
}

// A face's glyphs in a font program of their own outlines, read by FreeType from the face: for a
// face whose own program cannot be subset, or fails the check. Codes stay as drawn (a CID-keyed
// face's glyph ids become its CIDs).
bool Writer::embedOutlines(Embedded &face, ObjectSink &out)
{
    const FontFace &f = *face.face;
    std::map<quint32, OutlineGlyph> outlines;
    std::map<quint32, int> widths = face.widths;
    std::map<quint32, QString> texts = face.texts;
    if (face.cidKeyed) {
        QHash<quint32, quint32> &cids = face.cids;
        cids.clear();
        for (const quint32 glyph : face.glyphs)
            cids.insert(glyph, glyph);
    }
    for (const auto &[code, width] : widths) {
        const auto variant = face.glyphOf.find(code);
        outlines.emplace(code, OutlineGlyph{f.outline(variant == face.glyphOf.end() ? code : variant->second), width});
    }
    const QByteArray name = subsetTag(face.serial, face.fontObject) + pdfName(f.postScriptName(), "Font" + QByteArray::number(face.fontObject));
    const QByteArray program = outlineFont(name, outlines);
    ++face.asOutlines;
    const int programObject = out.reserve();
    const int descriptorObject = out.reserve();
    const int cidObject = out.reserve();
    const int toUnicodeObject = out.reserve();
    QByteArray widthArray = "[";
    for (const auto &[code, width] : widths)
        widthArray += QByteArray::number(code) + " [" + QByteArray::number(width) + "] ";
    widthArray += ']';
    return out.stream(programObject, program, " /Subtype /CIDFontType0C")
        && out.object(descriptorObject, descriptor(face, name, "/FontFile3 " + ref(programObject)))
        && out.object(cidObject,
                         "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + name
                             + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                             + " /FontDescriptor " + ref(descriptorObject) + " /DW 1000 /W " + widthArray + " >>")
        && out.stream(toUnicodeObject, toUnicodeCMap(texts, 4))
        && out.object(face.fontObject,
                         "<< /Type /Font /Subtype /Type0 /BaseFont /" + name
                             + " /Encoding /Identity-H /DescendantFonts [" + ref(cidObject) + "] /ToUnicode "
                             + ref(toUnicodeObject) + " >>");
}

bool Writer::embedCid(Embedded &face, ObjectSink &out)
{
    const FontFace &f = *face.face;
    const bool cff = f.format() == FontFace::Format::Cff;
    // The codes drawn stay valid in the subset: TrueType codes are the face's glyph ids and a
    // CIDToGIDMap leads to the renumbered glyphs; a CID-keyed CFF's codes are its CIDs, which
    // its subset's charset keeps; a CFF with glyph names is subset with its glyph ids kept,
    // since a PDF takes codes as its glyph ids and has no map for it.
    const bool retainIds = cff && !face.cidKeyed;
    const auto makePlan = [&](bool pin) -> hb_subset_plan_t * {
        // One input serves every face but named instances (whose axes it pins).
        hb_subset_input_t *input = pin ? newSubsetInput() : tools().subsetInput;
        if (!input)
            return nullptr;
        hb_set_t *glyphs = hb_subset_input_glyph_set(input);
        hb_set_clear(glyphs);
        hb_set_add(glyphs, 0);
        for (const quint32 glyph : face.glyphs)
            hb_set_add(glyphs, glyph);
        // The missing glyph keeps its outline (the subsetter empties it otherwise): it is drawn
        // for characters the face lacks, as the preview draws it.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE
                                             | (retainIds ? HB_SUBSET_FLAGS_RETAIN_GIDS : 0));
        // A TrueType program under a CIDFont is read by glyph id through the CIDToGIDMap: its
        // character map, OS/2 and PostScript tables are never read (embedded TrueType subsets
        // commonly leave them out), and subsetting the character map costs as much as a large
        // font's is long. An OpenType CFF program keeps them, as OpenType wants.
        hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char *tag : {"cmap", "OS/2", "post"}) {
            if (cff)
                hb_set_del(drop, hb_tag_from_string(tag, 4));
            else
                hb_set_add(drop, hb_tag_from_string(tag, 4));
        }
        hb_subset_plan_t *made = !pin || pinInstance(input, f.hbFace(), f.namedInstance())
            ? hb_subset_plan_create_or_fail(f.hbFace(), input)
            : nullptr;
        if (pin)
            hb_subset_input_destroy(input);
        return made;
    };
    // A named instance of a variable TrueType font is embedded as that instance: the subsetter
    // pins every axis at the instance's coordinates and writes the glyphs' outlines there
    // (HarfBuzz instantiates glyf outlines, not CFF2 ones). Should that fail, the stored
    // outlines are better than no PDF.
    const bool instance = f.namedInstance() >= 0 && f.format() == FontFace::Format::TrueType;
    hb_subset_plan_t *plan = nullptr;
    hb_face_t *subset = nullptr;
    for (const bool pinned : {instance, false}) {
        plan = makePlan(pinned);
        subset = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr;
        if (subset || !pinned)
            break;
        if (plan)
            hb_subset_plan_destroy(plan);
        plan = nullptr;
    }
    if (!subset) {
        if (plan)
            hb_subset_plan_destroy(plan);
        return embedOutlines(face, out);
    }
    QByteArray map;   // CID -> glyph of the subset, two bytes each
    if (!cff) {
        const hb_map_t *oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
        // Codes are two bytes (glyph ids checked against the glyph count when shaped, variants
        // given up to 0xFFFF), so the map is at most 128 KB whatever the face says.
        const quint32 last = face.widths.empty() ? 0 : std::min<quint32>(face.widths.rbegin()->first, 0xFFFF);
        map.fill('\0', qsizetype(last + 1) * 2);
        for (const auto &[code, width] : face.widths) {
            const auto variant = face.glyphOf.find(code);
            const hb_codepoint_t mapped = hb_map_get(oldToNew, variant == face.glyphOf.end() ? code : variant->second);
            if (mapped == HB_MAP_VALUE_INVALID || code > last)
                continue;
            map[qsizetype(code) * 2] = char(mapped >> 8);
            map[qsizetype(code) * 2 + 1] = char(mapped & 0xff);
        }
    }
    hb_blob_t *blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *bytes = hb_blob_get_data(blob, &length);
    QByteArray program(bytes, qsizetype(length));
    hb_blob_destroy(blob);
    std::map<quint32, int> widths = face.widths;
    std::map<quint32, QString> texts = face.texts;
    // Each glyph drawn, as the program holds it and as the face does, to check the program.
    QList<QPair<quint32, quint32>> drawn;
    {
        const hb_map_t *oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
        for (const auto &[code, width] : face.widths) {
            const auto variant = face.glyphOf.find(code);
            const quint32 glyph = variant == face.glyphOf.end() ? code : variant->second;
            const hb_codepoint_t mapped = retainIds ? glyph : hb_map_get(oldToNew, glyph);
            drawn.append({mapped == HB_MAP_VALUE_INVALID ? 0xFFFFFFFFu : quint32(mapped), glyph});
        }
    }
    // The codes of a CID-keyed face become the subset's glyph ids, which its charset is made to
    // name as CIDs.
    if (program.isEmpty() || (face.cidKeyed && !identityCharset(program)) || !programDraws(program, 0, face, drawn)) {
        hb_face_destroy(subset);
        hb_subset_plan_destroy(plan);
        return embedOutlines(face, out);
    }
    if (face.cidKeyed) {
        const hb_map_t *oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
        QHash<quint32, quint32> &cids = face.cids;
        widths.clear();
        texts.clear();
        for (const quint32 glyph : face.glyphs) {
            const hb_codepoint_t mapped = hb_map_get(oldToNew, glyph);
            const quint32 cid = mapped == HB_MAP_VALUE_INVALID ? 0 : mapped;
            cids.insert(glyph, cid);
            widths[cid] = face.widths.at(glyph);
            if (const auto text = face.texts.find(glyph); text != face.texts.end())
                texts.emplace(cid, text->second);
        }
    }
    hb_face_destroy(subset);
    hb_subset_plan_destroy(plan);

    const QByteArray name = subsetTag(face.serial, face.fontObject) + pdfName(f.postScriptName(), "Font" + QByteArray::number(face.fontObject));

    const int programObject = out.reserve();
    const int descriptorObject = out.reserve();
    const int cidObject = out.reserve();
    const int toUnicodeObject = out.reserve();
    const int mapObject = cff ? 0 : out.reserve();
    QByteArray widthArray = "[";
    for (auto it = widths.cbegin(); it != widths.cend();) {
        quint32 first = it->first;
        widthArray += QByteArray::number(first) + " [";
        for (quint32 next = first; it != widths.cend() && it->first == next; ++it, ++next)
            widthArray += QByteArray::number(it->second) + ' ';
        widthArray += "] ";
    }
    widthArray += ']';
    const bool ok = out.stream(programObject, program,
                                  cff ? QByteArray(" /Subtype /OpenType")
                                      : " /Length1 " + QByteArray::number(program.size()))
        && out.object(descriptorObject,
                         descriptor(face, name, (cff ? "/FontFile3 " : "/FontFile2 ") + ref(programObject)))
        && out.object(cidObject,
                         "<< /Type /Font /Subtype /" + QByteArray(cff ? "CIDFontType0" : "CIDFontType2")
                             + " /BaseFont /" + name
                             + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                             + " /FontDescriptor " + ref(descriptorObject) + " /DW 1000 /W " + widthArray
                             + (cff ? QByteArray() : " /CIDToGIDMap " + ref(mapObject)) + " >>")
        && out.stream(toUnicodeObject, toUnicodeCMap(texts, 4))
        && (cff || out.stream(mapObject, map))
        && out.object(face.fontObject,
                         "<< /Type /Font /Subtype /Type0 /BaseFont /" + name
                             + " /Encoding /Identity-H /DescendantFonts [" + ref(cidObject) + "] /ToUnicode "
                             + ref(toUnicodeObject) + " >>");
    return ok;
}

bool Writer::embedType1(Embedded &face, ObjectSink &out)
{
    const FontFace &f = *face.face;
    // The file by its own bytes, and only a regular file.
    QFile file;
    const Result<OpenedFontFile> fd = openFontFile(f.file());
    const bool opened = fd && file.open(fd->fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (fd && !opened)
        ::close(fd->fd);
    Type1Parts parts;
    if (!opened || !splitType1(file.readAll(), parts))
        return embedType3(face, out);
    QSet<QByteArray> used;
    for (const auto &[code, glyphName] : face.names)
        used.insert(glyphName);
    const QByteArray tag = subsetType1(parts, used) ? subsetTag(face.serial, face.fontObject) : QByteArray();
    if (!type1Draws(parts.data, face))
        return embedType3(face, out);
    const QByteArray name = tag + pdfName(f.postScriptName(), "Font" + QByteArray::number(face.fontObject));
    const int programObject = out.reserve();
    const int descriptorObject = out.reserve();
    const int toUnicodeObject = out.reserve();
    const quint32 last = face.names.empty() ? 1 : face.names.rbegin()->first;
    QByteArray widths = "[";
    QByteArray differences = "[1";
    for (quint32 code = 1; code <= last; ++code) {
        const auto width = face.widths.find(code);
        widths += QByteArray::number(width == face.widths.end() ? 0 : width->second) + ' ';
        const auto glyphName = face.names.find(code);
        differences += " /" + (glyphName == face.names.end() ? QByteArray(".notdef") : pdfName(glyphName->second, ".notdef"));
    }
    widths += ']';
    differences += ']';
    return out.stream(programObject, parts.data,
                         " /Length1 " + QByteArray::number(parts.clear) + " /Length2 "
                             + QByteArray::number(parts.encrypted) + " /Length3 " + QByteArray::number(parts.trailer))
        && out.object(descriptorObject, descriptor(face, name, "/FontFile " + ref(programObject)))
        && out.stream(toUnicodeObject, toUnicodeCMap(face.texts, 2))
        && out.object(face.fontObject,
                         "<< /Type /Font /Subtype /Type1 /BaseFont /" + name + " /FirstChar 1 /LastChar "
                             + QByteArray::number(last) + " /Widths " + widths
                             + " /Encoding << /Type /Encoding /Differences " + differences + " >> /FontDescriptor "
                             + ref(descriptorObject) + " /ToUnicode " + ref(toUnicodeObject) + " >>");
}

bool Writer::writePage(PendingPage &page)
{
    QByteArray &content = page.content;
    // Codes of CID-keyed faces, known now that their subsets are made.
    for (const PendingPage::CidSlot &slot : page.cids) {
        const QByteArray code = hexCode(m_cids.value(slot.serial).value(slot.glyph), 4);
        std::copy_n(code.constData(), 4, content.begin() + slot.at);
    }
    const int contentObject = m_file.reserve();
    QByteArray fonts;
    for (auto it = page.resources.cbegin(); it != page.resources.cend(); ++it)
        fonts += " /" + it.key() + ' ' + ref(it.value());
    if (!page.images.isEmpty()) {
        fonts += " >> /XObject <<";
        for (auto it = page.images.cbegin(); it != page.images.cend(); ++it)
            fonts += " /" + it.key() + ' ' + ref(it.value());
    }
    const QByteArray dictionary = "<< /Type /Page /Parent " + ref(m_pagesObject) + " /MediaBox " + m_mediaBox
        + " /Resources << /Font <<" + fonts + " >> >> /Contents " + ref(contentObject) + " >>";
    hand(nullptr, [content = std::move(content), contentObject, pageObject = m_pageObjects[size_t(page.index)],
                   dictionary](EmbedJob &job) {
        return job.chunk.stream(contentObject, content) && job.chunk.object(pageObject, dictionary);
    });
    return true;
}

// Writes the pages whose faces' codes are all known, in order; `all`: every page left.
bool Writer::writeReadyPages(bool all)
{
    while (!m_pending.isEmpty()) {
        PendingPage &page = m_pending.first();
        const bool ready = all || std::all_of(page.waiting.cbegin(), page.waiting.cend(),
                                              [this](int serial) { return m_cids.contains(serial); });
        if (!ready)
            break;
        if (!writePage(page))
            return false;
        m_pending.removeFirst();
    }
    if (m_pending.isEmpty())
        m_cids.clear();
    return true;
}

// The document's head: the objects every page refers to.
bool Writer::begin()
{
    if (!m_file.put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"))
        return false;
    m_catalog = m_file.reserve();
    m_pagesObject = m_file.reserve();
    m_infoObject = m_file.reserve();
    m_mediaBox = "[0 0 " + num(m_paperWidth * 72.0) + ' ' + num(m_paperHeight * 72.0) + ']';
    return true;
}

// Faces the pages ahead draw with, for a writer that is given the whole document: each face is
// then closed with its last page, and its pictures made for the largest size it is drawn at.
void Writer::lookAhead(const QList<ReportPage> &pages)
{
    m_lookahead = true;
    for (int i = 0; i < int(pages.size()); ++i) {
        for (const DrawnText &text : pages.at(i).texts) {
            const QString key = faceKey(faceToDraw(text));
            m_lastPage.insert(key, i);
            m_largestSize[key] = std::max(m_largestSize.value(key), text.size);
        }
    }
}

// One finished page; pageCount: how many the report has, 0 when not known yet.
bool Writer::addPage(const ReportPage &source, int pageCount)
{
    const int i = int(m_pageObjects.size());
    m_pageObjects.push_back(m_file.reserve());
    PendingPage page;
    page.index = i;
    m_pageDirection = pageDirection(source);
    for (const DrawnText &text : source.texts) {
        if (!writeText(page, text, i))
            return false;
    }
    m_pending.append(std::move(page));
    // Faces no later page draws with are embedded now and closed: known ahead for a whole
    // document, else a face is closed once a page has not drawn with it.
    for (auto it = m_open.begin(); it != m_open.end();) {
        if (m_lookahead ? it->second->lastPage <= i : it->second->lastPage < i) {
            close(std::move(it->second));
            it = m_open.erase(it);
        } else {
            ++it;
        }
    }
    if (!putClosed(size_t(2 * writerWorkers())) || !writeReadyPages(false))
        return false;
    if (m_info.pageWritten && !m_info.pageWritten(i + 1, pageCount))
        return m_file.fail(QStringLiteral("cancelled"));
    return true;
}

// The faces still open, the page tree, the outline and the file's end.
bool Writer::finish(const QList<ReportBookmark> &bookmarks)
{
    for (auto &[key, face] : m_open)
        close(std::move(face));
    m_open.clear();
    if (!putClosed(0) || !writeReadyPages(true) || !putClosed(0))
        return false;
    const int pageCount = int(m_pageObjects.size());
    QByteArray kids;
    for (const int page : m_pageObjects)
        kids += ref(page) + ' ';
    if (!m_file.object(m_pagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>"))
        return false;

    const int outlines = bookmarks.isEmpty() || pageCount == 0 ? 0 : m_file.reserve();
    if (outlines) {
        const int count = int(bookmarks.size());
        std::vector<int> items;
        for (int i = 0; i < count; ++i)
            items.push_back(m_file.reserve());
        // Entries of level 1 hang under the entry of level 0 before them (a font's sections),
        // shown closed; the top level is a list of the fonts.
        const auto levelOf = [&](int i) { return i == 0 ? 0 : bookmarks.at(i).level; };
        std::vector<int> parents(size_t(count), -1);
        std::vector<int> tops;
        for (int i = 0; i < count; ++i) {
            if (levelOf(i) == 0)
                tops.push_back(i);
            else
                parents[size_t(i)] = tops.back();
        }
        for (int i = 0; i < count; ++i) {
            const ReportBookmark &mark = bookmarks.at(i);
            const int page = std::clamp(mark.pageIndex, 0, int(m_pageObjects.size()) - 1);
            const int parent = parents[size_t(i)];
            QByteArray item = "<< /Title " + textString(mark.title) + " /Parent "
                + ref(parent < 0 ? outlines : items[size_t(parent)]) + " /Dest ["
                + ref(m_pageObjects[size_t(page)]) + " /XYZ 0 " + num((m_paperHeight - mark.top) * 72.0)
                + " null]";
            // Siblings: the nearest entries of the same parent before and after.
            int previous = i - 1, next = i + 1;
            while (previous >= 0 && parents[size_t(previous)] != parent)
                --previous;
            while (next < count && parents[size_t(next)] != parent && (parent >= 0 || levelOf(next) != 0))
                ++next;
            if (next < count && parents[size_t(next)] != parent)
                next = count;
            if (parent >= 0 && previous >= 0 && previous < parent)
                previous = -1;
            if (previous >= 0)
                item += " /Prev " + ref(items[size_t(previous)]);
            if (next < count)
                item += " /Next " + ref(items[size_t(next)]);
            int first = -1, last = -1, children = 0;
            for (int j = i + 1; parent < 0 && j < count && levelOf(j) != 0; ++j) {
                if (first < 0)
                    first = j;
                last = j;
                ++children;
            }
            if (children > 0)
                item += " /First " + ref(items[size_t(first)]) + " /Last " + ref(items[size_t(last)]) + " /Count -"
                    + QByteArray::number(children);
            if (!m_file.object(items[size_t(i)], item + " >>"))
                return false;
        }
        if (!m_file.object(outlines, "<< /Type /Outlines /First " + ref(items[size_t(tops.front())]) + " /Last "
                                         + ref(items[size_t(tops.back())]) + " /Count "
                                         + QByteArray::number(qsizetype(tops.size())) + " >>"))
            return false;
    }
    const QByteArray date = "(D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
    return m_file.object(m_catalog, "<< /Type /Catalog /Pages " + ref(m_pagesObject)
                                        + (outlines ? " /Outlines " + ref(outlines) : QByteArray()) + " >>")
        && m_file.object(m_infoObject, "<< /Title " + textString(m_info.title) + " /Creator " + textString(m_info.creator)
                                           + " /Producer " + textString(m_info.creator) + " /CreationDate " + date + " >>")
        && m_file.finish(m_catalog, m_infoObject);
}

} // namespace

Outcome writeReportPdf(const ReportDocument &document, QIODevice &device, const PdfInfo &given)
{
    PdfInfo info = given;
    info.substituteFaces = document.substituteFaces;
    Writer writer(document.paperWidth, document.paperHeight, device, info);
    writer.lookAhead(document.pages);
    const int count = int(document.pages.size());
    bool ok = writer.begin();
    for (int i = 0; ok && i < count; ++i)
        ok = writer.addPage(document.pages.at(i), count);
    ok = ok && writer.finish(document.bookmarks);
    if (info.facesDrawnAsOutlines)
        *info.facesDrawnAsOutlines = writer.facesDrawnAsOutlines();
    if (!ok)
        return Failure(writer.error(), FailureKind::CannotWrite);
    return {};
}

struct PdfPageStream::Private
{
    Private(double width, double height, QIODevice &device, const PdfInfo &info)
        : info(info), writer(width, height, device, this->info)
    {
    }
    PdfInfo info;
    Writer writer;
    bool ok = true;
};

PdfPageStream::PdfPageStream(double paperWidth, double paperHeight, QIODevice &device, const PdfInfo &info)
    : d(std::make_unique<Private>(paperWidth, paperHeight, device, info))
{
    d->ok = d->writer.begin();
}

PdfPageStream::~PdfPageStream() = default;

Outcome PdfPageStream::addPage(const ReportPage &page)
{
    d->ok = d->ok && d->writer.addPage(page, 0);
    if (!d->ok)
        return Failure(d->writer.error(), FailureKind::CannotWrite);
    return {};
}

Outcome PdfPageStream::finish(const QList<ReportBookmark> &bookmarks)
{
    d->ok = d->ok && d->writer.finish(bookmarks);
    if (d->info.facesDrawnAsOutlines)
        *d->info.facesDrawnAsOutlines = d->writer.facesDrawnAsOutlines();
    if (!d->ok)
        return Failure(d->writer.error(), FailureKind::CannotWrite);
    return {};
}
