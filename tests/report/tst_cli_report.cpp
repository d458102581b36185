// `typeshelf-cli report` as a user runs it, on the tests' own font configuration.
#include <QtTest>

namespace {

// A checking tool's standard output (pdftotext, pdffonts); empty when it fails.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class CliReportTest : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        // Stays -1 when the program did not start, ran out of time or crashed, so it cannot be
        // mistaken for one of the program's own codes.
        int status = -1;
        QString out, err;
    };
    // Puts "report" before the given arguments and waits for the program to end. An empty
    // fontconfig path leaves the inherited environment as it is; otherwise only FONTCONFIG_FILE is
    // replaced, in a copy of that environment.
    Result run(const QStringList &args, const QString &fontconfig = {})
    {
        QProcess process;
        if (!fontconfig.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontconfig);
            process.setProcessEnvironment(environment);
        }
        process.start(QStringLiteral(TYPESHELF_CLI), QStringList{"report"} + args);
        Result result;
        // A failed start and a timeout of two minutes both end here, with status -1 and empty
        // texts.
        if (!process.waitForFinished(120000))
            return result;
        // After a crash exitCode has no valid meaning, so the way the process ended is looked at
        // first.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private slots:
    void writesPdfAndHtml();
    void unwritablePath_data();
    void unwritablePath();
    void wrongUsage_data();
    void wrongUsage();
    void matchNarrowsTheReport();
    void matchingNothingWritesNothing();
    void chosenLanguageInEverySample();
    void noFontAtAllWritesNothing_data();
    void noFontAtAllWritesNothing();
    void damagedFontDrawnAndSaid();
    void damagedFacesInBoundedMemory_data();
    void damagedFacesInBoundedMemory();
    void undrawableFontNotedAndSaid();
    void compareLayout_data();
    void compareLayout();
};

void CliReportTest::writesPdfAndHtml()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    const QString html = dir.filePath(QStringLiteral("fonts.html"));
    // One run writes both formats. The angle brackets in the text show the difference: the PDF
    // must hold them as typed, the HTML must hold them escaped.
    const Result result = run({"--pdf", pdf, "--html", html, "--size", "20", "--style", "bold-italic",
                               "--text", "Sphinx <of> black quartz"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Without pdftotext just the PDF's text goes unchecked; the HTML checks below still run.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(extracted.contains(QStringLiteral("Supported Screen Fonts")));
        QVERIFY(extracted.contains(QStringLiteral("-- DejaVu Sans -- (TrueType)")));
        QVERIFY(extracted.contains(QStringLiteral("Sphinx <of> black quartz")));
        QVERIFY(extracted.contains(QStringLiteral("Page 1")));
    }
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(page.readAll());
    QVERIFY(content.contains(QStringLiteral("Sphinx &lt;of&gt; black quartz")));
    QVERIFY(content.contains(QStringLiteral("font-size: 20pt")));
    QVERIFY(content.contains(QStringLiteral("font-weight: bold; font-style: italic;")));
}

void CliReportTest::unwritablePath_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("pdf") << "--pdf";
    QTest::newRow("html") << "--html";
}

void CliReportTest::unwritablePath()
{
    QFETCH(QString, option);
    QTemporaryDir dir;
    // The parent folder does not exist, and the program must not create it: the listing at the
    // end, which includes hidden entries, has to be empty.
    const QString path = dir.filePath(QStringLiteral("no such folder/report.out"));
    const Result result = run({option, path});
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err.count(QStringLiteral("typeshelf-cli: ")), 1);   // one line of ours
    QVERIFY2(result.err.contains(path), qPrintable(result.err));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void CliReportTest::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no output") << QStringList{"--size", "12"};
    QTest::newRow("unknown style") << QStringList{"--pdf", "x.pdf", "--style", "oblique"};
    QTest::newRow("size not a number") << QStringList{"--pdf", "x.pdf", "--size", "big"};
    QTest::newRow("option without value") << QStringList{"--pdf"};
    QTest::newRow("unknown option") << QStringList{"--pdf", "x.pdf", "--colour", "red"};
    QTest::newRow("one file for both formats") << QStringList{"--pdf", "x", "--html", "x"};
    QTest::newRow("one file, spelled twice") << QStringList{"--pdf", "x.pdf", "--html", "./x.pdf"};
    QTest::newRow("unknown layout") << QStringList{"--pdf", "x.pdf", "--layout", "poster"};
}

void CliReportTest::wrongUsage()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    // The rows use relative names such as x.pdf. The child inherits this folder, so a file written
    // in spite of the error would show up in the listing below.
    QDir::setCurrent(dir.path());
    const Result result = run(args);
    QCOMPARE(result.status, 2);
    QVERIFY(!result.err.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// --match keeps the fonts whose name holds every word, and the title says the list is filtered.
void CliReportTest::matchNarrowsTheReport()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    // The words differ from the font's name in case and order, and must match all the same: "SANS
    // dejavu" finds DejaVu Sans and DejaVu Sans Mono but not Liberation Sans, which lacks the
    // second word.
    const Result result = run({"--pdf", pdf, "--style", "regular", "--match", "SANS dejavu"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(extracted.contains(QStringLiteral("Supported Screen Fonts (filtered)")));
    QVERIFY(extracted.contains(QStringLiteral("-- DejaVu Sans -- (TrueType)")));
    QVERIFY(extracted.contains(QStringLiteral("-- DejaVu Sans Mono --")) || extracted.contains(QStringLiteral("-- DejaVu Sans Mono -- (TrueType)")));
    QVERIFY(!extracted.contains(QStringLiteral("Liberation")));
    QVERIFY(!extracted.contains(QStringLiteral("-- Default --")));
}

// A language chosen with --where is the language of every sample: each face listed draws it,
// and each block's line is its sentence, marked in the header.
void CliReportTest::chosenLanguageInEverySample()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("greek.pdf"));
    const Result result = run({"--pdf", pdf, "--style", "regular", "--where", "lang:el"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString greek = QStringLiteral("Θέλει αρετή και τόλμη η ελευθερία. (Ανδρέας Κάλβος)");
    int blocks = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("-- ")))
            continue;
        ++blocks;
        QVERIFY2(lines.at(i).endsWith(QLatin1String("  [Greek sample]")), qPrintable(lines.at(i)));
        QVERIFY(i + 1 < lines.size());
        QCOMPARE(lines.at(i + 1), greek);
    }
    QVERIFY(blocks >= 3);   // DejaVu Sans, Liberation Sans, Nimbus Roman...
}

// A report of no fonts is refused rather than written empty.
void CliReportTest::matchingNothingWritesNothing()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    const Result result = run({"--pdf", pdf, "--match", "no such font"});
    // The arguments are valid, so this is status 1 and not the 2 of wrong usage.
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("nothing to print")), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(pdf));
}

void CliReportTest::noFontAtAllWritesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("pdf") << "pdf";
    QTest::newRow("html") << "html";
}

// A system without a single font file: both formats say the same, and neither writes a file.
void CliReportTest::noFontAtAllWritesNothing()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + QFile::encodeName(dir.filePath("cache"))
               + "</cachedir></fontconfig>\n");
    file.close();
    const QString out = dir.filePath(QStringLiteral("fonts.") + format);
    const Result result = run({QStringLiteral("--") + format, out}, conf);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("No installed font can draw the report: there is nothing to print")),
             qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(out));
}

// A font whose own program cannot be embedded (a few damaged bytes in its font header) is
// drawn from its outlines: the PDF is written, and standard error says so.
void CliReportTest::damagedFontDrawnAndSaid()
{
    QTemporaryDir dir;
    QFile source(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray font = source.readAll();
    // Font files store numbers with the high byte first. The uchar casts keep bytes of 0x80 and
    // above from turning negative.
    const auto u16 = [&](qsizetype at) { return int(uchar(font.at(at))) << 8 | uchar(font.at(at + 1)); };
    // The upper half is widened before the shift, since shifting a large 16-bit value by 16 could
    // overflow an int.
    const auto u32 = [&](qsizetype at) { return qsizetype(u16(at)) << 16 | u16(at + 2); };
    // The table count is at byte 4, and the directory follows at byte 12 with 16 bytes per table:
    // the tag first, the table's offset at +8 and its length at +12.
    for (int i = 0; i < u16(4); ++i) {
        if (font.mid(12 + 16 * i, 4) == "head") {
            const qsizetype offset = u32(12 + 16 * i + 8), length = u32(12 + 16 * i + 12);
            // Changes eight bytes spread over the table. With a length of 54 they are at 3, 9, 15
            // and so on up to 45. XOR with a nonzero value alters each of them, whatever it held
            // before.
            for (int k = 0; k < 8; ++k)
                font[offset + length * k / 9 + 3] = char(font.at(offset + length * k / 9 + 3) ^ 0xA5);
        }
    }
    QDir(dir.path()).mkdir(QStringLiteral("fonts"));
    QFile damaged(dir.filePath(QStringLiteral("fonts/Damaged.ttf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(font) == font.size());
    // Closing flushes the font to disk before the child process reads it.
    damaged.close();
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // This folder is the only font directory, which is why the message below can expect exactly
    // one font. The cache is kept in the temporary folder too, apart from the user's own.
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    const Result result = run({"--pdf", pdf, "--text", "Sphinx of black quartz"}, conf.fileName());
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY2(result.err.contains(QStringLiteral("1 font was drawn from its outlines in \"%1\"").arg(pdf)), qPrintable(result.err));
}

void CliReportTest::damagedFacesInBoundedMemory_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("character map past the glyph count") << "cmap-past-glyph-count.ttf";
    QTest::newRow("glyph count of three") << "maxp-three-glyphs.ttf";
    QTest::newRow("16 units an em, outlines of 1,000") << "units-per-em-16.ttf";
    QTest::newRow("TrueType cut in half") << "truetype-cut-in-half.ttf";
    QTest::newRow("CID-keyed CFF cut in its charstrings") << "cid-cff-cut-in-charstrings.otf";
}

// A damaged face among sound ones: the PDF and HTML reports of them take no more memory than a
// report of sound faces does (a table sized by a glyph id that the face's glyph count does not
// allow took 1.6 GB), and every sound face is drawn and embedded.
void CliReportTest::damagedFacesInBoundedMemory()
{
    QFETCH(QString, file);
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/time")))
        QSKIP("/usr/bin/time is not installed");
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("fonts"));
    QVERIFY(QFile::copy(QStringLiteral(TYPESHELF_TEST_DATA "/fuzz/pdf_embed/") + file,
                        dir.filePath(QStringLiteral("fonts/") + file)));
    for (const char *sound : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"})
        QVERIFY(QFile::copy(QString::fromLatin1(sound), dir.filePath(QStringLiteral("fonts/") + QFileInfo(QString::fromLatin1(sound)).fileName())));
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir>"
                              "<alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>"
                              "</fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    const QString html = dir.filePath(QStringLiteral("fonts.html"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    process.setProcessEnvironment(environment);
    // GNU time's last line on standard error: the peak resident set, in kilobytes.
    process.start(QStringLiteral("/usr/bin/time"),
                  {QStringLiteral("-f"), QStringLiteral("peak %M"), QStringLiteral(TYPESHELF_CLI), QStringLiteral("report"),
                   QStringLiteral("--pdf"), pdf, QStringLiteral("--html"), html, QStringLiteral("--text"),
                   QStringLiteral("HOT TIO Sphinx of black quartz")});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() == 0, qPrintable(err));
    const QRegularExpressionMatch peak = QRegularExpression(QStringLiteral("peak (\\d+)\\s*$")).match(err);
    QVERIFY2(peak.hasMatch(), qPrintable(err));
    constexpr qint64 kBoundKb = 100 * 1024;
    QVERIFY2(peak.captured(1).toLongLong() < kBoundKb, qPrintable(err));

    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char *family : {"DejaVu Sans", "Liberation Serif"})
        QVERIFY2(text.contains(QStringLiteral("-- %1 --").arg(QLatin1String(family))), qPrintable(text));
    QVERIFY2(text.count(QStringLiteral("Sphinx of black quartz")) >= 2, qPrintable(text));
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    for (const char *face : {"DejaVuSans", "LiberationSerif"})
        QVERIFY2(fonts.contains(QLatin1String(face)), qPrintable(fonts));
    QVERIFY(QFileInfo(html).size() > 0);
}

// A font whose file FreeType no longer reads (damaged after fontconfig listed it): its block
// keeps its header with the reason, its lines are left out, every other font is drawn, and
// standard error names it; the report is written all the same.
void CliReportTest::undrawableFontNotedAndSaid()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("fonts"));
    const QString damaged = dir.filePath(QStringLiteral("fonts/DejaVuSans.ttf"));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), damaged));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                        dir.filePath(QStringLiteral("fonts/LiberationSans-Regular.ttf"))));
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The aliases lead Arial and sans-serif to Liberation Sans, the font that stays intact.
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir>"
                              "<alias><family>Arial</family><prefer><family>Liberation Sans</family></prefer></alias>"
                              "<alias><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>"
                              "</fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    const QStringList args{"--pdf", pdf, "--text", "Sphinx of black quartz"};
    // This run fills fontconfig's cache. Without it fontconfig would first meet the file already
    // damaged and leave it out of its list, so the report would have no block to put the reason
    // in.
    QCOMPARE(run(args, conf.fileName()).status, 0);   // listed while sound
    {
        // Its table directory overwritten in place: the folder, and so fontconfig's cache of it,
        // is unchanged.
        QFile file(damaged);
        // ReadWrite keeps the rest of the file, while WriteOnly alone would truncate it. The
        // enclosing block closes the file before the second run.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(QByteArray(64, 'x')) == 64);
    }
    const Result result = run(args, conf.fileName());
    QVERIFY2(result.status == 0, qPrintable(result.err));
    // The line break right after the name shows that no second font is listed.
    QVERIFY2(result.err.contains(QStringLiteral("1 font cannot be drawn (its header says why): DejaVu Sans\n")),
             qPrintable(result.err));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(extracted.contains(
                 QStringLiteral("-- DejaVu Sans -- (TrueType)  [cannot be drawn: FreeType does not know its file format]")),
             qPrintable(extracted));
    QVERIFY2(extracted.contains(QStringLiteral("-- Liberation Sans -- (TrueType)")), qPrintable(extracted));
    // Four styles each of Liberation Sans and of "Default", which stands for it here.
    QVERIFY2(extracted.count(QStringLiteral("Sphinx of black quartz")) == 8, qPrintable(extracted));
}

// The Compare layout: for each size, under its heading, one line per font of the list in the
// list's order, labelled with the font's name, each in its own face.
void CliReportTest::compareLayout_data()
{
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("default sizes") << QStringList{} << QStringList{"12 pt", "24 pt", "48 pt"};
    QTest::newRow("sizes given") << QStringList{"--sizes", "30,9"} << QStringList{"30 pt", "9 pt"};
}

void CliReportTest::compareLayout()
{
    QFETCH(QStringList, sizes);
    QFETCH(QStringList, headings);
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("three.txt"));
    const QStringList three{"Liberation Serif", "DejaVu Sans Mono", "Nimbus Sans"};
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(three.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    const Result result = run(QStringList{"--layout", "compare", "--names-from", list, "--text", "Hamburgefonstiv", "--pdf", pdf}
                              + sizes);
    QCOMPARE(result.status, 0);
    QStringList lines = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.simplified();
    lines.removeAll(QString());
    QStringList expected{QStringLiteral("Supported Screen Fonts (names from three.txt)")};
    for (const QString &heading : headings) {
        expected << heading;
        for (const QString &name : three)
            expected << name + QStringLiteral(" Hamburgefonstiv");
    }
    expected << QStringLiteral("Page 1");
    QCOMPARE(lines, expected);
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    for (const QString &face : {"LiberationSerif", "DejaVuSansMono", "NimbusSans-Regular"})
        QVERIFY2(fonts.contains(QLatin1Char('+') + face + QLatin1Char(' ')), qPrintable(fonts));

    // A size outside the sizes a user may choose is refused before anything is written.
    const Result refused = run({"--layout", "compare", "--sizes", "12,5", "--pdf", dir.filePath("x.pdf")});
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains(QLatin1String("Size 5 is outside 6 to 72 points")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
}

// The reports are drawn in the child process, so the test itself needs no GUI application object.
QTEST_GUILESS_MAIN(CliReportTest)

#include "tst_cli_report.moc"
