#include "FuzzTargets.h"

#include "ElfSection.h"
#include "FontChoice.h"
#include "FontDetails.h"
#include "FontFacets.h"
#include "FontPrograms.h"
#include "PdfWriter.h"
#include "ReportDocument.h"
#include "TextShaper.h"
#include "VersionBlock.h"
#include "VersionInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>

#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <unistd.h>

namespace {

// The readers that take a path read the bytes from one file of this process, written anew for
// each input and removed when the process ends normally.
class InputFile
{
public:
    InputFile() : m_path(QDir::tempPath() + QStringLiteral("/typeshelf-fuzz-%1").arg(::getpid())) {}
    ~InputFile() { QFile::remove(m_path); }

    const QString &write(QByteArrayView bytes)
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes.data(), bytes.size()) != bytes.size()) {
            qFatal("cannot write the input file %s", qPrintable(m_path));
        }
        return m_path;
    }

private:
    QString m_path;
};

const QString &inputFile(QByteArrayView bytes)
{
    static InputFile file;
    return file.write(bytes);
}

QString type1(QByteArrayView bytes)
{
    Type1Parts parts;
    if (!splitType1(bytes.toByteArray(), parts))
        return {};
    const auto broken = [&parts](const char *step) -> QString {
        if (parts.clear < 0 || parts.encrypted < 0 || parts.trailer < 0
            || parts.clear + parts.encrypted + parts.trailer != parts.data.size()) {
            return QStringLiteral("%1: parts of %2, %3 and %4 bytes in %5 bytes")
                .arg(QLatin1String(step))
                .arg(parts.clear)
                .arg(parts.encrypted)
                .arg(parts.trailer)
                .arg(parts.data.size());
        }
        return {};
    };
    if (QString problem = broken("split"); !problem.isEmpty())
        return problem;
    const Type1Parts split = parts;
    static const QSet<QByteArray> keep = {"space", "A", "a", "one", "period"};
    const bool subset = subsetType1(parts, keep);
    if (QString problem = broken("subset"); !problem.isEmpty())
        return problem;
    if (!subset && parts.data != split.data)
        return QStringLiteral("subset refused, yet the font changed");
    if (parts.data.left(parts.clear) != split.data.left(split.clear)
        || parts.data.right(parts.trailer) != split.data.right(split.trailer)) {
        return QStringLiteral("subset changed the clear text or the trailer");
    }
    return {};
}

QString cffCharset(QByteArrayView bytes)
{
    const QByteArray original = bytes.toByteArray();
    QByteArray font = original;
    const bool rewritten = identityCharset(font);
    if (font.size() != original.size())
        return QStringLiteral("the font's size changed from %1 to %2").arg(original.size()).arg(font.size());
    if (!rewritten && font != original)
        return QStringLiteral("charset refused, yet the font changed");
    return {};
}

QString faceTables(QByteArrayView bytes)
{
    const QString &path = inputFile(bytes);
    for (const int index : {0, 1}) {
        const FaceTables tables = readFaceTables(path, index);
        if (!tables.read
            && (tables.familyClass || tables.familySubclass || !tables.features.isEmpty()
                || !tables.axes.isEmpty() || tables.namedInstances
                || std::any_of(tables.panose.begin(), tables.panose.end(), [](quint8 v) { return v != 0; }))) {
            return QStringLiteral("face %1 not read, yet facets were found").arg(index);
        }
        if (std::adjacent_find(tables.features.begin(), tables.features.end(), std::greater_equal<quint32>())
            != tables.features.end()) {
            return QStringLiteral("face %1: features not sorted once each").arg(index);
        }
    }
    return {};
}

QString fontDetails(QByteArrayView bytes)
{
    const QString &path = inputFile(bytes);
    const FontDetails details = readFontDetails(QStringLiteral("Fuzzed"), FaceLocation{path, 0}, nullptr);
    if (details.file != path || details.name != QLatin1String("Fuzzed"))
        return QStringLiteral("details of another font");
    if (details.licence.size() > 200)
        return QStringLiteral("a licence summary of %1 characters").arg(details.licence.size());
    if (fontDetailsSummary(details).isEmpty() || fontDetailsLine(details).isEmpty())
        return QStringLiteral("no summary");
    return {};
}

// A face opened as every output opens it (its metrics and flags read from its tables), a line
// of both directions shaped, and each glyph's outline, name and colour picture asked for.
QString fontFace(QByteArrayView bytes)
{
    static FaceLibrary library(0);
    const std::unique_ptr<FontFace> face = library.open(inputFile(bytes), 0);
    if (!face)
        return {};
    if (face->unitsPerEm() <= 0)
        return QStringLiteral("%1 units an em").arg(face->unitsPerEm());
    if (!std::isfinite(face->ascent()) || !std::isfinite(face->descent()) || !std::isfinite(face->capHeight()))
        return QStringLiteral("metrics that are not numbers");
    face->glyphCount();
    face->postScriptName();
    face->isCidKeyed();
    const QString text = QStringLiteral("Typeshelf ffi 1\u00bd \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627");
    const ShapedLine line = face->shape(text);
    const QList<GlyphText> texts = glyphTexts(text, line);
    if (texts.size() != line.glyphs.size())
        return QStringLiteral("%1 glyph texts for %2 glyphs").arg(texts.size()).arg(line.glyphs.size());
    for (qsizetype i = 0; i < line.glyphs.size(); ++i) {
        const ShapedGlyph &glyph = line.glyphs.at(i);
        if (glyph.cluster < 0 || glyph.cluster >= text.size() || texts.at(i).from < 0
            || texts.at(i).from + texts.at(i).length > text.size()) {
            return QStringLiteral("glyph %1 stands for characters outside the text").arg(i);
        }
        face->advance(glyph.glyph);
        face->outline(glyph.glyph);
        face->hasInk(glyph.glyph);
        face->glyphName(glyph.glyph);
        if (face->hasColour())
            face->colourGlyph(glyph.glyph, 16);
    }
    return {};
}

// A report page drawn in the face, written as a PDF: the face embedded as its subset (its CFF
// charset rewritten where CID-keyed), its Type 1 program split and subset, or its outlines. A
// damaged face may be drawn from its outlines or not at all, but the file is always whole.
QString pdfEmbed(QByteArrayView bytes)
{
    ReportDocument document;
    ReportPage page;
    DrawnText drawn;
    drawn.text = QStringLiteral("Typeshelf ffi 1/2 \u0645\u0631\u062d\u0628\u0627");
    drawn.face = drawn.family = QStringLiteral("Fuzzed");
    drawn.drawFace = StyledFace{inputFile(bytes), 0, false, false};
    drawn.size = 12;
    drawn.x = 0.5;
    drawn.baseline = 1;
    page.texts.append(drawn);
    drawn.drawFace.syntheticBold = drawn.drawFace.syntheticItalic = true;
    drawn.baseline = 2;
    page.texts.append(drawn);
    document.pages.append(page);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const Outcome written = writeReportPdf(document, buffer, PdfInfo{QStringLiteral("Fuzzed"), QStringLiteral("fuzz"), {}, nullptr});
    if (!written)
        return QStringLiteral("no PDF: %1").arg(written.failure().message());
    // Whole as a reader sees it: qpdf's check reads every object where the cross-reference
    // table says and decodes every stream, without repairing anything.
    qpdf_data reader = qpdf_init();
    qpdf_set_suppress_warnings(reader, QPDF_TRUE);
    qpdf_set_attempt_recovery(reader, QPDF_FALSE);
    QString problem;
    if (qpdf_read_memory(reader, "fuzzed.pdf", pdf.constData(), qpdf_offset_t(pdf.size()), nullptr) != QPDF_SUCCESS
        || qpdf_check_pdf(reader) != QPDF_SUCCESS) {
        qpdf_error error = qpdf_has_error(reader) ? qpdf_get_error(reader)
                           : qpdf_more_warnings(reader)  ? qpdf_next_warning(reader)
                                                         : nullptr;
        problem = QStringLiteral("a PDF a reader finds fault with: %1")
                      .arg(error ? QString::fromLocal8Bit(qpdf_get_error_full_text(reader, error)) : QString());
    }
    qpdf_cleanup(&reader);
    return problem;
}

// A found value lies inside its node, and the node inside the block.
QString valueBroken(QByteArrayView block, const VersionValue &value, QStringView path)
{
    if (!value.found)
        return {};
    if (value.offset < 0 || value.length < 0 || value.offset + value.length > value.nodeEnd
        || value.nodeEnd > block.size()) {
        return QStringLiteral("%1: value at %2, %3 bytes, in a node ending at %4 of %5 bytes")
            .arg(path)
            .arg(value.offset)
            .arg(value.length)
            .arg(value.nodeEnd)
            .arg(block.size());
    }
    versionValueText(block, value);
    return {};
}

QString versionBlock(QByteArrayView bytes)
{
    static const QStringList paths = {
        QStringLiteral("\\"),
        QStringLiteral("\\VarFileInfo\\Translation"),
        QStringLiteral("\\StringFileInfo\\040904E4\\CompanyName"),
        QStringLiteral("StringFileInfo\\040904e4\\comments"),
    };
    for (const QString &path : paths) {
        if (QString problem = valueBroken(bytes, queryVersionBlock(bytes, path), path); !problem.isEmpty())
            return problem;
    }
    versionInfoFromBlock(bytes);
    return {};
}

QString elfSection(QByteArrayView bytes)
{
    QByteArray data = bytes.toByteArray();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const ElfSectionLocation section = findElfSection(buffer, VersionSectionName);
    if (section.size > 0 && (section.offset > quint64(data.size()) || section.size > quint64(data.size()) - section.offset))
        return QStringLiteral("a section of %1 bytes at %2 in %3 bytes").arg(section.size).arg(section.offset).arg(data.size());
    // The file's road to its block finds the same bytes.
    const QByteArray block = section.size <= MaxVersionBlockSize
        ? data.mid(qsizetype(section.offset), qsizetype(section.size))
        : QByteArray();
    const Result<QByteArray> read = readVersionBlock(inputFile(bytes));
    if (!read)
        return QStringLiteral("the file's block not read: %1").arg(read.failure().message());
    if (*read != block)
        return QStringLiteral("the file gives a block of %1 bytes, the buffer one of %2").arg(read->size()).arg(block.size());
    return versionBlock(block);
}

QString nameFile(QByteArrayView bytes)
{
    const Result<QStringList> names = readNameFile(inputFile(bytes));
    if (!names)
        return QStringLiteral("not read: %1").arg(names.failure().message());
    if (names->size() > bytes.count('\n') + 1)
        return QStringLiteral("%1 names from %2 lines").arg(names->size()).arg(bytes.count('\n') + 1);
    for (const QString &name : *names) {
        if (unescapedName(escapedName(name)) != name)
            return QStringLiteral("a name that does not keep its spelling in a file: \"%1\"").arg(escapedName(name));
    }
    return {};
}

} // namespace

const QList<FuzzTarget> &fuzzTargets()
{
    static const QList<FuzzTarget> targets = {
        {"type1", type1},
        {"cff_charset", cffCharset},
        {"face_tables", faceTables},
        {"font_details", fontDetails},
        {"font_face", fontFace},
        {"pdf_embed", pdfEmbed},
        {"elf_section", elfSection},
        {"version_block", versionBlock},
        {"name_file", nameFile},
    };
    return targets;
}

const FuzzTarget *fuzzTarget(QByteArrayView name)
{
    for (const FuzzTarget &target : fuzzTargets()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}
