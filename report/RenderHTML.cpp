#include "Renderers.h"

#include "FontSource.h"
#include "OutputFile.h"
#include "ReportDocument.h"
#include "ReportSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>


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
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString linkTo(const QString &path, int pageNumber)
{
    const QString name = QFileInfo(TRvRenderHTML::pageFileName(path, pageNumber)).fileName();
    return QString::fromLatin1(QUrl::toPercentEncoding(name)).toHtmlEscaped();
}

// Faces of the page's sample lines, each loaded from its own file: the lines hold only
// characters of their face, so the browser finds every glyph there and never reaches a fallback
// face of its own (no generic family is named for them). Frame and headers (Arial) may borrow.
bool borrowsGlyphs(const DrawnText &text)
{
    return text.face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
}

// One @font-face per face file the page's sample lines draw with: a styled line names the
// family's real bold or italic face where the other outputs draw it, and asks the browser to
// synthesise only what they synthesise too.
QString faceKey(const StyledFace &face)
{
    return face.file + QLatin1Char('#') + QString::number(face.index);
}

QString fontFaceRules(const ReportPage &page, QHash<QString, QString> &webNames)
{
    QString rules;
    for (const DrawnText &text : page.texts) {
        if (borrowsGlyphs(text))
            continue;
        const StyledFace face = faceToDraw(text);
        const QString key = faceKey(face);
        if (webNames.contains(key))
            continue;
        if (face.file.isEmpty()) {
            webNames.insert(key, QString());
            continue;
        }
        const QString webName = QStringLiteral("typeshelf-face-%1").arg(webNames.size() + 1);
        webNames.insert(key, webName);
        rules += QStringLiteral("@font-face { font-family: %1; src: url(%2); }\n")
                     .arg(cssString(webName), cssString(QUrl::fromLocalFile(face.file).toString(QUrl::FullyEncoded)));
    }
    return rules;
}

QString pageHtml(const ReportDocument &document, int index, const QString &path)
{
    QHash<QString, QString> webNames;   // face file -> its @font-face name, empty when none
    const int count = int(document.pages.size());
    const int number = index + 1;
    QString html;
    html.reserve(4096 + int(document.pages.at(index).texts.size()) * 256);
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    html += document.title.toHtmlEscaped();
    html += QStringLiteral(" - Page %1 of %2</title>\n").arg(number).arg(count);
    html += QStringLiteral(
        "<style>\n"
        "body { margin: 0; padding: 0.25in; background: #e0e0e0; }\n"
        "nav { font: 10pt sans-serif; margin-bottom: 0.15in; }\n"
        "nav a, nav span { margin-right: 1em; }\n"
        ".page { position: relative; background: #fff; box-shadow: 4px 4px 6px #888; }\n"
        ".page div { position: absolute; white-space: pre; margin: 0; padding: 0; }\n"
        ".page div.c { transform: translateX(-50%); }\n");
    html += fontFaceRules(document.pages.at(index), webNames);
    html += QStringLiteral("</style>\n</head>\n<body>\n<nav>");
    auto link = [&](int target, const QString &label) {
        if (target < 1 || target > count || target == number)
            html += QStringLiteral("<span>%1</span>").arg(label);
        else
            html += QStringLiteral("<a href=\"%1\">%2</a>").arg(linkTo(path, target), label);
    };
    link(1, QStringLiteral("First"));
    link(number - 1, QStringLiteral("Previous"));
    link(number + 1, QStringLiteral("Next"));
    link(count, QStringLiteral("Last"));
    html += QStringLiteral("<span>Page %1 of %2</span></nav>\n").arg(number).arg(count);
    html += QStringLiteral("<div class=\"page\" style=\"width: %1; height: %2;\">\n")
                .arg(inches(document.paperWidth), inches(document.paperHeight));
    for (const DrawnText &text : document.pages.at(index).texts) {
        // The line box ends at the font's descent below the baseline, as on the canvas.
        const double lineHeight = text.size / 60.0;
        const double top = text.baseline + text.descent - lineHeight;
        // The face as asked, then the face that stood in for it here, then a generic family.
        QString families = cssString(text.face);
        if (text.family != text.face && !text.family.isEmpty())
            families += QStringLiteral(", ") + cssString(text.family);
        bool bold = text.bold, italic = text.italic;
        if (borrowsGlyphs(text)) {
            families += QStringLiteral(", sans-serif");
        } else if (const StyledFace face = faceToDraw(text); !webNames.value(faceKey(face)).isEmpty()) {
            families = cssString(webNames.value(faceKey(face))) + QStringLiteral(", ") + families;
            // The file is the style's own face already, unless the style is made synthetically.
            bold = face.syntheticBold;
            italic = face.syntheticItalic;
        }
        QString style = QStringLiteral("left: %1; top: %2; font-family: %3; "
                                       "font-size: %4pt; line-height: %5; color: %6;")
                            .arg(inches(text.x), inches(top), families, QString::number(text.size, 'g', 10),
                                 inches(lineHeight), text.colour.name(QColor::HexRgb));
        if (bold)
            style += QStringLiteral(" font-weight: bold;");
        if (italic)
            style += QStringLiteral(" font-style: italic;");
        html += QStringLiteral("<div%1 style=\"%2\">%3</div>\n")
                    .arg(text.centred ? QStringLiteral(" class=\"c\"") : QString(),
                         style.toHtmlEscaped(), text.text.toHtmlEscaped());
    }
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html;
}

} // namespace

QString TRvRenderHTML::pageFileName(const QString &path, int pageNumber)
{
    if (pageNumber <= 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString name = info.completeBaseName() + QString::number(pageNumber);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return info.dir().filePath(name);
}

bool TRvRenderHTML::render(const ReportDocument &document, const QString &path)
{
    startRender();
    if (document.pages.isEmpty()) {   // nothing written must not pass for a written report
        m_error = QStringLiteral("Cannot write \"%1\": the report has no pages").arg(path);
        return false;
    }
    // Every page goes into a temporary folder beside its target; only when all were written are
    // they moved into place, and a failed move puts the old pages back.
    const int count = int(document.pages.size());
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(pageFileName(path, i + 1));
    OutputFileSet files(paths);
    if (!files.open()) {
        m_error = files.errorString();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!files.write(i, pageHtml(document, i, path).toUtf8())) {
            m_error = files.errorString();
            return false;
        }
        if (!pageWritten(i + 1, count, path))
            return false;   // the set removes its temporary folder
    }
    if (!files.commit()) {
        m_error = files.errorString();
        return false;
    }
    return true;
}
