#include "Renderers.h"
#include "Messages.h"

#include "FontSource.h"
#include "OutputFile.h"
#include "ReportDocument.h"
#include "ReportSystem.h"
#include "SyntheticStyle.h"
#include "TextShaper.h"
#include "WebFont.h"
#include "WriterWorkers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cmath>
#include <memory>
#include <set>
#include <utility>


namespace {

QString inches(double value)
{
    return QString::number(value, 'f', 4) + QStringLiteral("in");
}

// A CSS string literal; the caller HTML-escapes the attribute it stands in.
QString cssString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == u'\\' || c == u'\'')
            out += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

// Text as HTML content: escaped, and the control characters an HTML parser refuses (C0 but
// tab, line feed, form feed and carriage return; DEL; C1 such as U+0085) shown as "\xHH", as
// the command line shows them, instead of going raw into the page.
QString htmlText(const QString &text)
{
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool forbidden = (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\f' && code != u'\r')
            || (code >= 0x7f && code <= 0x9f);
        if (forbidden)
            visible += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else
            visible += c;
    }
    return visible.toHtmlEscaped();
}

QString percentEncoded(const QString &name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Where page N is, as seen from the page `from` (both from 1): page 1 beside the folder, the
// others inside it.
QString linkTo(const QString &path, int from, int pageNumber)
{
    const QString folder = percentEncoded(QFileInfo(TRvRenderHTML::filesFolder(path)).fileName());
    const QString target = percentEncoded(QFileInfo(TRvRenderHTML::pageFileName(path, pageNumber)).fileName());
    if (from <= 1)
        return pageNumber <= 1 ? target : folder + QLatin1Char('/') + target;
    return pageNumber <= 1 ? QStringLiteral("../") + target : target;
}

// Headers and the frame may hold characters of any script in a font's name: where
// their face lacks one, the browser may borrow it. Sample lines hold only characters of their
// face and name no generic family, so nothing else can stand in for it.
bool borrowsGlyphs(const DrawnText &text)
{
    return text.role == TextRole::Frame;
}

QString faceKey(const StyledFace &face)
{
    return face.file + QLatin1Char('#') + QString::number(face.index);
}

// A text as shaped in a face: the same characters differ where one of them goes on a
// left-to-right line begun before it.
QString shapedKey(const StyledFace &face, const DrawnText &text)
{
    return faceKey(face) + QLatin1Char(text.leftToRightLine ? '>' : '\n') + text.text;
}

// One face file (and index) the report draws with, and how the pages reach it: a web font of
// the report's folder, or outlines drawn on the pages.
struct ReportFace
{
    QString file;
    int index = 0;
    std::set<char32_t> characters;
    bool features = false;          // some text is drawn with layout features of its own choice
    int number = 0;                 // from 1, in the order of first use
    QString webName;                // its @font-face name; empty when it has no web font
    QString fileName;               // the web font's file in the report's folder
    QString format;                 // its CSS format() hint
    QString variation;              // font-variation-settings choosing a named instance
    std::shared_ptr<FontFace> outlines;   // set when drawn as outlines
};

using ReportFaces = QHash<QString, ReportFace>;

// A file name made of the face file's own name, in letters browsers and file systems all take.
QString webFontName(const ReportFace &face, const QString &suffix, QSet<QString> &taken)
{
    QString base;
    for (const QChar c : QFileInfo(face.file).completeBaseName()) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'-' || c == u'_';
        base += plain ? c : QChar(u'_');
    }
    if (base.isEmpty() || base.startsWith(QLatin1String("page")))
        base.prepend(QStringLiteral("font-"));
    if (face.index != 0)
        base += QStringLiteral("-%1").arg(face.index);
    QString name = base + QLatin1Char('.') + suffix;
    for (int n = 2; taken.contains(name.toLower()); ++n)
        name = QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(suffix);
    taken.insert(name.toLower());
    return name;
}

// Every face the pages draw with and the characters drawn in it.
ReportFaces collectFaces(const ReportDocument &document)
{
    ReportFaces faces;
    for (const ReportPage &page : document.pages) {
        for (const DrawnText &text : page.texts) {
            const StyledFace drawn = faceToDraw(text);
            if (drawn.file.isEmpty())
                continue;
            ReportFace &face = faces[faceKey(drawn)];
            if (face.number == 0) {
                face.file = drawn.file;
                face.index = drawn.index;
                face.number = int(faces.size());
            }
            for (const char32_t c : text.text.toUcs4())
                face.characters.insert(c);
            face.features = face.features || !text.features.isEmpty();
        }
    }
    return faces;
}

QString fontFaceRules(const ReportPage &page, const ReportFaces &faces, const QString &folderPrefix)
{
    QString rules;
    QSet<QString> done;
    for (const DrawnText &text : page.texts) {
        const QString key = faceKey(faceToDraw(text));
        const auto it = faces.constFind(key);
        if (it == faces.constEnd() || it->webName.isEmpty() || done.contains(key))
            continue;
        done.insert(key);
        rules += QStringLiteral("@font-face { font-family: %1; src: url(%2) format(%3); }\n")
                     .arg(cssString(it->webName), cssString(folderPrefix + percentEncoded(it->fileName)),
                          cssString(it->format));
    }
    return rules;
}

void number(QString &out, double value)
{
    const double rounded = std::round(value * 1000) / 1000;
    out += QString::number(rounded == 0 ? 0.0 : rounded, 'g', 10);
}

// The definition of a bitmap glyph's picture: face, strike, glyph.
QString bitmapGlyphId(int face, int strike, quint32 glyph)
{
    return QStringLiteral("b%1-%2-%3").arg(face).arg(strike).arg(glyph);
}

// The glyphs of the page's outline faces, defined once per page: "g<face>-<glyph>", in
// thousandths of an em, y down.
QString outlineDefinitions(const ReportPage &page, const ReportFaces &faces, QHash<QString, ShapedLine> &shaped)
{
    QString defs;
    QSet<quint64> done;
    for (const DrawnText &text : page.texts) {
        const StyledFace drawn = faceToDraw(text);
        const auto it = faces.constFind(faceKey(drawn));
        if (it == faces.constEnd() || !it->outlines)
            continue;
        const QString lineKey = shapedKey(drawn, text);
        if (!shaped.contains(lineKey))
            shaped.insert(lineKey, it->outlines->shape(text.text, text.leftToRightLine));
        const FontFace &face = *it->outlines;
        const int strike = face.isBitmapOnly() ? nearestStrike(face.strikes(), text.size) : 0;
        for (const ShapedGlyph &glyph : shaped.value(lineKey).glyphs) {
            const quint64 id = (quint64(it->number) << 32) | glyph.glyph;
            if (strike > 0) {
                // A face of bitmaps only (browsers draw no bitmap strikes): each glyph's picture
                // of the strike once per page, in thousandths of an em from the pen.
                const QString name = bitmapGlyphId(it->number, strike, glyph.glyph);
                if (done.contains((quint64(strike) << 48) | id))
                    continue;
                done.insert((quint64(strike) << 48) | id);
                const FontFace::ColourGlyph picture = face.colourGlyph(glyph.glyph, strike);
                if (picture.image.isNull())
                    continue;
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                picture.image.save(&buffer, "PNG");
                defs += QStringLiteral("<image id=\"%1\" x=\"").arg(name);
                number(defs, picture.box.x() * 1000);
                defs += QStringLiteral("\" y=\"");
                number(defs, picture.box.y() * 1000);
                defs += QStringLiteral("\" width=\"");
                number(defs, picture.box.width() * 1000);
                defs += QStringLiteral("\" height=\"");
                number(defs, picture.box.height() * 1000);
                defs += QStringLiteral("\" preserveAspectRatio=\"none\" style=\"image-rendering: pixelated;\" "
                                       "href=\"data:image/png;base64,%1\"/>\n").arg(QString::fromLatin1(png.toBase64()));
                continue;
            }
            if (done.contains(id))
                continue;
            done.insert(id);
            const QByteArray d = svgPathData(it->outlines->outline(glyph.glyph), 1000);
            if (!d.isEmpty())
                defs += QStringLiteral("<path id=\"g%1-%2\" d=\"%3\"/>\n").arg(it->number).arg(glyph.glyph)
                            .arg(QString::fromLatin1(d));
        }
    }
    return defs.isEmpty() ? QString()
                          : QStringLiteral("<svg width=\"0\" height=\"0\" style=\"position: absolute;\"><defs>\n")
            + defs + QStringLiteral("</defs></svg>\n");
}

// A line of a face browsers cannot load: its glyphs drawn from the page's outlines, the same
// synthetic styles as on paper, and over them the text itself, invisible, stretched to the
// drawn width so that it is selected, copied and found where it is seen.
QString outlineLine(const DrawnText &text, const ReportFace &face, const ShapedLine &line, const StyledFace &drawn,
                    const QString &families)
{
    const double size = text.size;            // points
    const double width = std::max(line.width * size, 0.001);
    const double above = 1.2 * size, below = 0.5 * size;
    double left = text.x;
    if (text.centred)
        left -= width / 72.0 / 2;
    QString svg;
    svg.reserve(256 + int(line.glyphs.size()) * 80);
    svg += QStringLiteral("<svg class=\"o\" style=\"left: %1; top: %2; width: ")
               .arg(inches(left), inches(text.baseline - above / 72.0));
    number(svg, width);
    svg += QStringLiteral("pt; height: ");
    number(svg, above + below);
    svg += QStringLiteral("pt;\" viewBox=\"0 ");
    number(svg, -above);
    svg += QLatin1Char(' ');
    number(svg, width);
    svg += QLatin1Char(' ');
    number(svg, above + below);
    svg += QStringLiteral("\" preserveAspectRatio=\"none\"><g fill=\"%1\"").arg(text.colour.name(QColor::HexRgb));
    // Fill and a stroke of the synthetic width, in the glyphs' thousandths of an em.
    if (drawn.syntheticBold)
        svg += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                   .arg(text.colour.name(QColor::HexRgb)).arg(1000 * kSyntheticBoldStroke);
    svg += QLatin1Char('>');
    const double scale = size / 1000;
    // Bitmap pictures upright and unemboldened, as on paper.
    const int strike = face.outlines->isBitmapOnly() ? nearestStrike(face.outlines->strikes(), size) : 0;
    const double slant = drawn.syntheticItalic && strike == 0 ? kSyntheticSlant : 0;
    double pen = 0;
    for (const ShapedGlyph &glyph : line.glyphs) {
        const double x = (pen + glyph.xOffset) * size;
        const double y = -glyph.yOffset * size;
        pen += glyph.xAdvance;
        if (strike > 0 ? face.outlines->colourGlyph(glyph.glyph, strike).image.isNull()
                       : face.outlines->outline(glyph.glyph).elementCount() < 2)
            continue;
        svg += QStringLiteral("<use href=\"#%1\" transform=\"matrix(")
                   .arg(strike > 0 ? bitmapGlyphId(face.number, strike, glyph.glyph)
                                   : QStringLiteral("g%1-%2").arg(face.number).arg(glyph.glyph));
        number(svg, scale);
        svg += QStringLiteral(" 0 ");
        number(svg, -slant * scale);
        svg += QLatin1Char(' ');
        number(svg, scale);
        svg += QLatin1Char(' ');
        number(svg, x);
        svg += QLatin1Char(' ');
        number(svg, y);
        svg += QStringLiteral(")\"/>");
    }
    svg += QStringLiteral("</g><text x=\"0\" y=\"0\" font-size=\"");
    number(svg, size);
    svg += QStringLiteral("\" textLength=\"");
    number(svg, width);
    svg += QStringLiteral("\" lengthAdjust=\"spacingAndGlyphs\" style=\"font-family: %1;\">%2</text></svg>\n")
               .arg(families.toHtmlEscaped(), htmlText(text.text));
    return svg;
}

QString pageHtml(const ReportDocument &document, int index, const QString &path, const ReportFaces &faces)
{
    const int count = int(document.pages.size());
    const int number = index + 1;
    const ReportPage &page = document.pages.at(index);
    const QString folderPrefix = number == 1
        ? percentEncoded(QFileInfo(TRvRenderHTML::filesFolder(path)).fileName()) + QLatin1Char('/')
        : QString();
    QString html;
    html.reserve(4096 + int(page.texts.size()) * 256);
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    html += htmlText(document.title);
    html += QStringLiteral(" - Page %1 of %2</title>\n").arg(number).arg(count);
    html += QStringLiteral(
        "<style>\n"
        "body { margin: 0; padding: 0.25in; background: #e0e0e0; }\n"
        "nav { font: 10pt sans-serif; margin-bottom: 0.15in; }\n"
        "nav a, nav span { margin-right: 1em; }\n"
        ".page { position: relative; background: #fff; box-shadow: 4px 4px 6px #888; }\n"
        ".page div { position: absolute; white-space: pre; margin: 0; padding: 0; }\n"
        ".page div.c { transform: translateX(-50%); }\n"
        ".page svg.o { position: absolute; overflow: visible; }\n"
        ".page svg.o text { fill: transparent; white-space: pre; }\n");
    html += fontFaceRules(page, faces, folderPrefix);
    html += QStringLiteral("</style>\n</head>\n<body>\n<nav>");
    auto link = [&](int target, const QString &label) {
        if (target < 1 || target > count || target == number)
            html += QStringLiteral("<span>%1</span>").arg(label);
        else
            html += QStringLiteral("<a href=\"%1\">%2</a>").arg(linkTo(path, number, target).toHtmlEscaped(), label);
    };
    link(1, QStringLiteral("First"));
    link(number - 1, QStringLiteral("Previous"));
    link(number + 1, QStringLiteral("Next"));
    link(count, QStringLiteral("Last"));
    html += QStringLiteral("<span>Page %1 of %2</span></nav>\n").arg(number).arg(count);
    html += QStringLiteral("<div class=\"page\" style=\"width: %1; height: %2;\">\n")
                .arg(inches(document.paperWidth), inches(document.paperHeight));
    QHash<QString, ShapedLine> shaped;   // outline lines, by face and text
    html += outlineDefinitions(page, faces, shaped);
    for (const DrawnText &text : page.texts) {
        // The face as asked, then the face that stood in for it here, then a generic family.
        QString families = cssString(text.face);
        if (text.family != text.face && !text.family.isEmpty())
            families += QStringLiteral(", ") + cssString(text.family);
        if (borrowsGlyphs(text))
            families += QStringLiteral(", sans-serif");
        const StyledFace drawn = faceToDraw(text);
        const auto face = faces.constFind(faceKey(drawn));
        if (face != faces.constEnd() && face->outlines) {
            html += outlineLine(text, *face, shaped.value(shapedKey(drawn, text)), drawn,
                                families);
            continue;
        }
        // The line box ends at the font's descent below the baseline, as on the canvas.
        const double lineHeight = text.lineHeight > 0 ? text.lineHeight : lineHeightInches(text.size);
        const double top = text.baseline + text.descent - lineHeight;
        bool bold = text.bold, italic = text.italic;
        QString variation;
        if (face != faces.constEnd() && !face->webName.isEmpty()) {
            families = cssString(face->webName) + QStringLiteral(", ") + families;
            // The file is the style's own face already, unless the style is made synthetically.
            bold = drawn.syntheticBold;
            italic = drawn.syntheticItalic;
            variation = face->variation;
        }
        QString style = QStringLiteral("left: %1; top: %2; font-family: %3; "
                                       "font-size: %4pt; line-height: %5; color: %6;")
                            .arg(inches(text.x), inches(top), families, QString::number(text.size, 'g', 10),
                                 inches(lineHeight), text.colour.name(QColor::HexRgb));
        if (bold)
            style += QStringLiteral(" font-weight: bold;");
        if (italic)
            style += QStringLiteral(" font-style: italic;");
        if (!variation.isEmpty())
            style += QStringLiteral(" font-variation-settings: %1;").arg(variation);
        if (!text.features.isEmpty()) {
            // HarfBuzz's "ss01=1" is CSS's "ss01" 1.
            QStringList settings;
            for (const QByteArray &feature : text.features.split(',')) {
                const QList<QByteArray> parts = feature.split('=');
                if (parts.first().size() == 4)
                    settings << QStringLiteral("\"%1\" %2").arg(QString::fromLatin1(parts.first()),
                                                                 parts.size() > 1 ? QString::fromLatin1(parts.at(1)) : QStringLiteral("1"));
            }
            if (!settings.isEmpty())
                style += QStringLiteral(" font-feature-settings: %1;").arg(settings.join(QStringLiteral(", ")));
        }
        // A browser lays a line out left to right unless told otherwise: an Arabic or Hebrew
        // sentence would then show its closing full stop at its start, unlike the paper.
        QString attributes = text.centred ? QStringLiteral(" class=\"c\"") : QString();
        if (text.text.isRightToLeft() && !text.leftToRightLine)
            attributes += QStringLiteral(" dir=\"rtl\"");
        html += QStringLiteral("<div%1 style=\"%2\">%3</div>\n")
                    .arg(attributes, style.toHtmlEscaped(), htmlText(text.text));
    }
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html;
}
} // namespace

QString TRvRenderHTML::filesFolder(const QString &path)
{
    // The whole file name: report.html and report.htm, or report and report.html, never share.
    const QFileInfo info(path);
    return info.dir().filePath(info.fileName() + QStringLiteral("_files"));
}

QString TRvRenderHTML::pageFileName(const QString &path, int pageNumber)
{
    if (pageNumber <= 1)
        return path;
    // Always .html: whatever the first page's name, a browser and a file manager know these.
    return QDir(filesFolder(path)).filePath(QStringLiteral("page%1.html").arg(pageNumber));
}

Outcome TRvRenderHTML::render(const ReportDocument &document, const QString &path)
{
    const auto cannotWrite = [](const QString &file, const QString &reason) {
        return Failure(Messages::cannotWrite(file, reason), FailureKind::CannotWrite);
    };
    if (document.pages.isEmpty())   // nothing written must not pass for a written report
        return cannotWrite(path, Messages::reportHasNoPages());
    if (Outcome usable = checkOutputPath(path); !usable)
        return usable;
    // The report's folder is written whole beside the old one and takes its place with the
    // first page: no page of an older report stays, and two writers never mix.
    const QString folder = filesFolder(path);
    const int count = int(document.pages.size());
    OutputReportFolder files(path, folder);
    if (Outcome opened = files.open(); !opened)
        return opened;

    // Every face as a web font of the report's folder, or as outlines for the pages, made on the
    // writer's threads (each with faces of its own) and written in the order of first use as
    // each is done: none waits in memory for more than the few being made beside it.
    // Faces kept open for their outlines belong to their worker's library, which outlives them.
    std::vector<std::unique_ptr<FaceLibrary>> libraries;
    ReportFaces faces = collectFaces(document);
    QList<ReportFace *> order;
    for (ReportFace &face : faces)
        order.append(&face);
    std::sort(order.begin(), order.end(), [](const ReportFace *a, const ReportFace *b) { return a->number < b->number; });
    const int workers = std::clamp(writerWorkers(), 1, int(std::max<qsizetype>(1, order.size())));
    for (int w = 0; w < workers; ++w)
        libraries.push_back(std::make_unique<FaceLibrary>(4));
    struct Made
    {
        bool done = false;
        std::shared_ptr<FontFace> outlines;
        WebFont web;
    };
    std::vector<Made> made(size_t(order.size()));
    std::mutex mutex;
    std::condition_variable finished;
    QSet<QString> taken;
    {
        std::atomic<qsizetype> next{0};
        const auto work = [&](FaceLibrary &library) {
            for (qsizetype i = next++; i < order.size(); i = next++) {
                ReportFace &face = *order.at(i);
                Made result;
                std::shared_ptr<FontFace> opened = library.open(face.file, face.index);
                const std::set<char32_t> characters = std::exchange(face.characters, {});
                if (opened && drawnAsOutlines(*opened))
                    result.outlines = std::move(opened);
                else if (opened)
                    result.web = makeWebFont(*opened, characters, face.features);
                result.done = true;
                const std::lock_guard lock(mutex);
                made[size_t(i)] = std::move(result);
                finished.notify_all();
            }
        };
        std::vector<std::thread> threads;
        for (int w = 1; w < workers; ++w)
            threads.emplace_back(work, std::ref(*libraries[size_t(w)]));
        if (workers <= 1)
            work(*libraries.front());
        Outcome outcome;
        for (qsizetype i = 0; i < order.size() && outcome; ++i) {
            Made result;
            {
                std::unique_lock lock(mutex);
                finished.wait(lock, [&] { return made[size_t(i)].done; });
                result = std::move(made[size_t(i)]);
            }
            ReportFace &face = *order.at(i);
            if (result.outlines) {
                face.outlines = std::move(result.outlines);
                continue;
            }
            if (result.web.data.isEmpty())
                continue;   // named as before: the browser finds it by family where it is installed
            face.webName = QStringLiteral("typeshelf-face-%1").arg(face.number);
            face.fileName = webFontName(face, result.web.suffix, taken);
            face.format = result.web.format;
            face.variation = result.web.variation;
            if (Outcome written = files.write(face.fileName, result.web.data); !written)
                outcome = written;
        }
        if (!outcome)
            next = order.size();   // the workers stop at their next face
        for (std::thread &thread : threads)
            thread.join();
        if (!outcome)
            return outcome;
    }

    for (int i = 0; i < count; ++i) {
        const QByteArray html = pageHtml(document, i, path, faces).toUtf8();
        if (Outcome written = i == 0 ? files.writeFirstPage(html)
                                     : files.write(QFileInfo(pageFileName(path, i + 1)).fileName(), html);
            !written)
            return written;
        if (Outcome going = pageWritten(i + 1, count, path); !going) {
            files.discard();
            return going;
        }
    }
    return files.commit();
}
