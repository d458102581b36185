// The report reaches fonts only through the font source it is given: with fontconfig given no
// fonts at all, a source of its own files gives every text its face, on the recorded pages, in
// the PDF and on a painted page, and the face drawn instead of one that cannot be drawn is the
// source's too.
#include "BaseReport.h"
#include "FixedReportWindow.h"
#include "FontBlock.h"
#include "FontReport.h"
#include "FakePrintServer.h"
#include "PagePainter.h"
#include "ReportFakes.h"
#include "ReportOutput.h"
#include "Renderers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

namespace {

// Fonts fontconfig does not know: files in a folder of the test's own, under names of its own.
class OwnFontSource : public FontSource
{
public:
    QHash<QString, QString> files;   // name -> file
    QString substitute;              // the face drawn instead of one that cannot be drawn

    QStringList displayFamilies() override { return files.keys(); }
    FaceInfo faceInfo(const QString &name) override
    {
        FaceInfo face;
        face.file = files.value(name);
        face.qtFamily = name;
        face.trueType = true;
        return face;
    }
    StyledFace styledFace(const QString &name, StyleSet style) override
    {
        return {files.value(name), 0, style.bold, style.italic};
    }
    StyledFace substituteFace(StyleSet style) override { return {substitute, 0, style.bold, style.italic}; }
};

} // namespace

class OwnSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextDrawnFromTheSource();

private:
    QTemporaryDir m_dir;
    OwnFontSource m_fonts;
};

void OwnSourceTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const QString serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    if (!QFile::exists(sans) || !QFile::exists(serif))
        QSKIP("DejaVu Sans and Serif are not installed");
    const QString ownSans = m_dir.filePath(QStringLiteral("own-a.ttf"));
    const QString ownSerif = m_dir.filePath(QStringLiteral("own-b.ttf"));
    QVERIFY(QFile::copy(sans, ownSans));
    QVERIFY(QFile::copy(serif, ownSerif));
    const QString broken = m_dir.filePath(QStringLiteral("broken.ttf"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a font\n");
    file.close();
    m_fonts.files = {{frameFace(), ownSans}, {QStringLiteral("Own Serif"), ownSerif},
                     {QStringLiteral("Broken Face"), broken}};
    m_fonts.substitute = ownSans;
}

void OwnSourceTest::everyTextDrawnFromTheSource()
{
    FakePrintServer server;
    StandaloneReportSystem report(server, m_fonts);
    FixedReportWindow window(m_fonts, {QStringLiteral("Broken Face"), QStringLiteral("Own Serif")});
    window.settings.text = QStringLiteral("Sphinx of black quartz");
    window.attachTo(report.system);
    GenerationMonitor monitor;
    Result<ReportDocument> document = generateReport(report.system, reportPaper(report.system, std::nullopt), monitor);
    QVERIFY2(document, document ? "" : qPrintable(document.failure().message()));
    QCOMPARE(document->fontsNotDrawn, QStringList{QStringLiteral("Broken Face")});
    QStringList texts;
    for (const DrawnText &text : document->pages.at(0).texts) {
        texts.append(text.text);
        QVERIFY2(text.drawFace.file.startsWith(m_dir.path()), qPrintable(text.text + QLatin1String(": ") + text.drawFace.file));
    }
    QVERIFY(texts.contains(QStringLiteral("Sphinx of black quartz")));
    QVERIFY(texts.contains(QStringLiteral("Page 1")));

    // A text of a face that cannot be drawn, as a text made by hand may carry: drawn in the
    // source's substitute, not in a face fontconfig would give.
    DrawnText odd = document->pages.at(0).texts.last();
    odd.text = QStringLiteral("Drawn instead");
    odd.baseline -= 1;
    odd.drawFace = {m_fonts.files.value(QStringLiteral("Broken Face")), 0, false, false};
    document->pages[0].texts.append(odd);

    const QString pdf = m_dir.filePath(QStringLiteral("own.pdf"));
    const Outcome written = saveReport(report.renderPDF, *document, pdf);
    QVERIFY2(written, written ? "" : qPrintable(written.failure().message()));
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Sphinx of black quartz")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Drawn instead")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("-- Own Serif --")));
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(fonts.contains(QStringLiteral("DejaVuSerif")) && fonts.contains(QStringLiteral("DejaVuSans")), qPrintable(fonts));

    // The painted page (preview, printer) draws the same texts from the same files.
    const QImage page = renderPageImage(*document, 0, 50);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
}

int main(int argc, char **argv)
{
    // fontconfig knows no fonts at all in this test: whatever the report asked of it would be
    // missing from the pages.
    QTemporaryDir config;
    QFile file(config.filePath(QStringLiteral("fonts.conf")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "<cachedir>" + QFile::encodeName(config.filePath(QStringLiteral("cache"))) + "</cachedir>\n</fontconfig>\n");
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file.fileName()));
    QGuiApplication app(argc, argv);
    OwnSourceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_own_source.moc"
