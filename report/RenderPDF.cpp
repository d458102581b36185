#include "Renderers.h"

#include "ReportDocument.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Qt's PDF engine needs Qt fonts: one QFont per (family, size, bold, italic).
class PainterFonts
{
public:
    const QFont &font(const DrawnText &text)
    {
        const bool merging = text.face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
        const QString key = text.family + QChar(0x1f) + QString::number(text.size, 'g', 10)
            + QChar(text.bold ? u'b' : u'-') + QChar(text.italic ? u'i' : u'-')
            + QChar(merging ? u'm' : u'-');
        auto it = m_fonts.constFind(key);
        if (it != m_fonts.constEnd())
            return *it;
        QFont font(text.family);
        font.setPointSizeF(text.size);
        font.setBold(text.bold);
        font.setItalic(text.italic);
        if (!merging)
            font.setStyleStrategy(QFont::NoFontMerging);
        return *m_fonts.insert(key, font);
    }

private:
    QHash<QString, QFont> m_fonts;
};

void paintReportPage(QPainter &painter, const ReportPage &page, PainterFonts &fonts)
{
    QPaintDevice *device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 72.0;
    const double dpiY = device ? device->logicalDpiY() : 72.0;
    painter.save();
    for (const DrawnText &text : page.texts) {
        const QFont &font = fonts.font(text);
        painter.setFont(font);
        painter.setPen(text.colour);
        double x = text.x * dpiX;
        if (text.centred)
            x -= QFontMetricsF(font, device).horizontalAdvance(text.text) / 2.0;
        painter.drawText(QPointF(x, text.baseline * dpiY), text.text);
    }
    painter.restore();
}

} // namespace

// The text goes out as Unicode with ToUnicode maps (Qt's way), whatever FontEncoding says:
// names and samples here are UTF-8 and may hold characters WinAnsiEncoding lacks.
bool TRvRenderPDF::render(const ReportDocument &document, const QString &path)
{
    m_error.clear();
    if (document.pages.isEmpty()) {   // nothing written must not pass for a written report
        m_error = QStringLiteral("Cannot write \"%1\": the report has no pages").arg(path);
        return false;
    }
    // Written beside the target and renamed on success: a failure leaves no half-written file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Typeshelf"));
        writer.setResolution(1200);
        const QSizeF portrait(qMin(document.paperWidth, document.paperHeight),
                              qMax(document.paperWidth, document.paperHeight));
        const QPageLayout::Orientation orientation = document.paperWidth >= document.paperHeight
            ? QPageLayout::Landscape : QPageLayout::Portrait;
        writer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                         orientation, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            m_error = QStringLiteral("Cannot write \"%1\": the PDF writer could not start").arg(path);
            return false;
        }
        PainterFonts fonts;
        for (int i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintReportPage(painter, document.pages.at(i), fonts);
        }
        painter.end();
    }
    if (!file.commit()) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
