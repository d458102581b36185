// typeshelf-cli's font and printer commands, run as a program on the tests' font
// configuration and the private print server.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace {

// Output and errors come split into lines with the empty ones left out, so err.size() == 1 means
// one line with text. A status of -1 means that the program did not end by itself with an exit
// status.
struct Run
{
    int status = -1;
    QStringList out;
    QStringList err;
};

// Runs the program in a copy of this process's environment. The two optional settings replace a
// variable only when they are not empty; otherwise the child uses the same print server and font
// configuration as this process, which is why the answers of lpstat and fontconfig obtained here
// can be compared with its output.
Run runCli(const QStringList &args, const QString &cupsServer = {}, const QString &fontconfigFile = {})
{
    static QTemporaryDir runtime;   // keeps Qt from warning about a missing runtime folder
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    if (!cupsServer.isEmpty())
        env.insert("CUPS_SERVER", cupsServer);
    if (!fontconfigFile.isEmpty())
        env.insert("FONTCONFIG_FILE", fontconfigFile);
    process.setProcessEnvironment(env);
    process.start(TYPESHELF_CLI, args);
    Run run;
    // Also false when the program could not start. A program that hangs, for example on a pipe,
    // ends as status -1 after 30 seconds and so fails the status check.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return run;
}

// The languages of a face file of the tests' configuration as fontconfig lists them, sorted.
QString fcLanguages(const QString &fileName)
{
    // Lists all faces of the current configuration, keeps those in the named file and collects
    // their language tags. An empty pattern matches every face, and the object set decides which
    // properties the results carry, so both FC_FILE and FC_LANG have to be named for the loop to
    // read them.
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_LANG, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    QStringList languages;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *file = nullptr;
        FcLangSet *langs = nullptr;
        // The slash before the name makes it match a whole file name, not the end of a longer one.
        // The strings and language sets read here belong to the pattern and must not be freed.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || !QString::fromUtf8(reinterpret_cast<char *>(file)).endsWith("/" + fileName)
            || FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) != FcResultMatch)
            continue;
        // Unlike the language set, this string set is a new object owned here. Its tags are copied
        // into QString before it is destroyed.
        FcStrSet *tags = FcLangSetGetLangs(langs);
        FcStrList *list = FcStrListCreate(tags);
        while (FcChar8 *tag = FcStrListNext(list))
            languages << QString::fromUtf8(reinterpret_cast<char *>(tag));
        FcStrListDone(list);
        FcStrSetDestroy(tags);
    }
    FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // The program prints its tags sorted and joined by commas, with a dash for none, so this
    // answer takes the same form and the tests can compare strings.
    languages.sort();
    return languages.isEmpty() ? QString("-") : languages.join(',');
}

// fontconfig's own answer: the families of the faces whose character set holds every
// character of the text that needs a glyph.
QStringList fcFamiliesCovering(const QString &text)
{
    FcCharSet *chars = FcCharSetCreate();
    // toUcs4() gives one code per character, also for those that take two UTF-16 units. Spaces are
    // left out because a face need not have a glyph for them to count as covering the text.
    for (uint code : text.toUcs4()) {
        if (!QChar::isSpace(code))
            FcCharSetAddChar(chars, code);
    }
    FcPattern *pattern = FcPatternCreate();
    // For a character set, FcFontList() returns the faces whose set contains the whole of the
    // pattern's, so this line does the real selection.
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    QStringList families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *family = nullptr;
        // A face can carry several family names, for example in several languages, so k runs until
        // fontconfig has no more.
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            const QString name = QString::fromUtf8(reinterpret_cast<char *>(family));
            if (!families.contains(name, Qt::CaseInsensitive) && !name.startsWith("Typeshelf "))
                families << name;
        }
    }
    FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(chars);
    return families;
}

// The face file each font of an HTML report draws its first sample line with, and its header,
// by the name in the header ("-- Times-Roman --").
struct DrawnFont
{
    // The end of the header line from the dashes on, with any note after the name, such as "[not
    // installed: ...]".
    QString header;
    QString file;
};

// Reads the report and the further pages in its _files folder. On each page the @font-face rules
// first give a map from web font name to file; then the lines are walked, a header setting the
// name and the first <div after it supplying the font. For example, "-- Times-Roman --" and then a
// sample line in a font whose url ends in NimbusRoman-Regular.otf give the file
// "NimbusRoman-Regular".
QHash<QString, DrawnFont> drawnFonts(const QString &reportPath)
{
    QHash<QString, DrawnFont> fonts;
    QStringList pages{reportPath};
    QDirIterator more(reportPath + "_files", {"page*.html"});
    while (more.hasNext())
        pages << more.next();
    const QRegularExpression rule("@font-face \\{ font-family: '([^']+)'; src: url\\('([^']+)'\\)");
    const QRegularExpression header(">-- (.+) --(.*)</div>$");
    const QRegularExpression family("font-family: '([^']+)'");
    for (const QString &path : pages) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        // Built anew for each page, so a web font name is looked up among the rules of its own
        // page.
        QHash<QString, QString> webFiles;
        for (auto it = rule.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            webFiles.insert(m.captured(1), QFileInfo(m.captured(2)).completeBaseName());
        }
        QString name;
        for (const QString &line : html.split('\n')) {
            if (const QRegularExpressionMatch m = header.match(line); m.hasMatch()) {
                name = m.captured(1);
                fonts[name].header = m.captured(0);
            } else if (!name.isEmpty() && line.startsWith("<div")) {
                fonts[name].file = webFiles.value(family.match(line).captured(1));
                // Clearing the name makes the following sample lines of this font pass unread
                // until the next header.
                name.clear();
            }
        }
    }
    return fonts;
}

// The names of the print destinations as lpstat lists them. Tests use a name's place in this list
// as the printer index, which holds because printers() checks that the program lists the same
// names in the same order. If lpstat cannot run, the list is empty and indexOf() gives -1.
QStringList lpstatNames()
{
    QProcess lpstat;
    lpstat.start("lpstat", {"-e"});
    lpstat.waitForFinished(10000);
    return QString::fromUtf8(lpstat.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestCliFonts : public QObject
{
    Q_OBJECT

private slots:
    void screenFonts()
    {
        const Run run = runCli({"fonts"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.isEmpty());
        // Eleven entries are what the tests' font configuration yields, with "Default" counted
        // among them. Adding a font there changes this number.
        QCOMPARE(run.out.size(), 11);
        QCOMPARE(run.out.first(), QString("D050000L"));
        QCOMPARE(run.out.at(1), QString("Default"));
        QCOMPARE(run.out.last(), QString("Standard Symbols PS"));
    }

    // --match narrows the list by the find field's rule.
    void matchedFonts_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("status");
        // The words are looked for separately and may stand in any order or inside a longer word,
        // as the next row shows with "OpenSymbol".
        QTest::newRow("several words, any order") << QStringList{"fonts", "--match", "ps symbols"}
                                       << QStringList{"Standard Symbols PS"} << 0;
        QTest::newRow("inside words") << QStringList{"fonts", "--match", "symbol"}
                                       << QStringList{"OpenSymbol", "Standard Symbols PS"} << 0;
        QTest::newRow("case ignored, before other options") << QStringList{"fonts", "--match", "LIBERATION"}
                                       << QStringList{"Liberation Sans", "Liberation Serif"} << 0;
        // Finding nothing is not an error: status 0 and an empty list, in contrast to an option
        // without its value, which is a usage error with status 2.
        QTest::newRow("no match") << QStringList{"fonts", "--match", "zzz"} << QStringList{} << 0;
        QTest::newRow("words missing") << QStringList{"fonts", "--match"} << QStringList{} << 2;
    }

    void matchedFonts()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, names);
        QFETCH(int, status);
        const Run run = runCli(args);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, names);
        QCOMPARE(run.err.isEmpty(), status == 0);
    }

    void printers()
    {
        const Run run = runCli({"printers"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, lpstatNames());
        QVERIFY(run.out.contains("Typeshelf_Office"));
    }

    void printerFonts()
    {
        // Looked up by name, since the printer's place in the list depends on which other printers
        // the server has.
        const int office = int(lpstatNames().indexOf("Typeshelf_Office"));
        QVERIFY(office >= 0);
        const Run run = runCli({"fonts", "--printer", QString::number(office)});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("Courier"));
        QVERIFY(run.out.contains("ZapfDingbats"));
        // A font of the screen, not of the printer: a printer's list holds both kinds, but not the
        // "Default" entry of the screen list.
        QVERIFY(run.out.contains("DejaVu Sans"));
        QVERIFY(!run.out.contains("Default"));
        QStringList sorted = run.out;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(run.out, sorted);
    }

    void probe()
    {
        const Run run = runCli({"probe", "OpenSymbol", "Nimbus Roman", "Standard Symbols PS",
                                "Default", "No Such Font"});
        QCOMPARE(run.status, 0);
        QStringList fields;
        QStringList languages;
        for (const QString &line : run.out) {
            const QStringList parts = line.split('\t');
            QCOMPARE(parts.size(), 4);
            // The first three fields have fixed values and are compared at once; the languages
            // depend on the installed font files, so they are compared with fontconfig's answer.
            fields << parts.mid(0, 3).join('\t');
            languages << parts.at(3);
        }
        QCOMPARE(fields, (QStringList{"OpenSymbol\tTrueType\t2", "Nimbus Roman\t-\t0",
                                      "Standard Symbols PS\t-\t2", "Default\tTrueType\t0",
                                      "No Such Font\tTrueType\t0"}));
        // The languages fontconfig says the face covers; none for a symbol font.
        QCOMPARE(languages.at(0), QString("-"));
        // Makes sure first that there are languages: fcLanguages() gives a dash when it finds no
        // such file, and two dashes would compare as equal.
        QVERIFY(languages.at(1).split(',').contains("en"));
        QCOMPARE(languages.at(1), fcLanguages("NimbusRoman-Regular.otf"));
        QCOMPARE(languages.at(3), fcLanguages("DejaVuSans.ttf"));
        QCOMPARE(languages.at(4), languages.at(3));   // the substitute's
    }

    // The fonts that can draw a text are those fontconfig lists for the text's characters.
    void fontsCovering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("accented") << QString("Crème brûlée & Œuvre");
        QTest::newRow("one letter Liberation lacks") << QString("Crème ẽ");
        QTest::newRow("Thai") << QString("ภาษาไทย");
        QTest::newRow("nobody") << QString("☃");
    }

    void fontsCovering()
    {
        QFETCH(QString, text);
        const Run run = runCli({"fonts", "--covering", text});
        QCOMPARE(run.status, 0);
        QStringList expected = fcFamiliesCovering(text);
        // The list holds each family once, in list order, and "Default" for the default face.
        QStringList got = run.out;
        got.removeAll("Default");
        QCOMPARE(got.size(), expected.size());
        // With equal sizes and no repeats in the expected list, finding each expected family
        // proves that there is no other.
        for (const QString &family : expected)
            QVERIFY2(got.contains(family, Qt::CaseInsensitive), qPrintable(family));
    }

    // A name holding a line break or a tab stays one line of four fields; one holding bidi
    // controls cannot turn the terminal's line around.
    void probeEscapesControlCharacters()
    {
        const Run run = runCli({"probe", "Evil\nName\tX", "Back\\slash\x01\u0085",
                                QString::fromUtf16(u"R\u202eL\u2066x\u2069\u200f\u061c")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.size(), 3);
        QStringList names;
        for (const QString &line : run.out) {
            QCOMPARE(line.split('\t').size(), 4);   // name, TrueType mark, character set, languages
            names.append(line.section('\t', 0, 0));
        }
        QCOMPARE(names, (QStringList{"Evil\\nName\\tX", "Back\\\\slash\\x01\\x85",
                                     "R\\u202eL\\u2066x\\u2069\\u200f\\u061c"}));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("server");   // empty: the private print server
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        QTest::newRow("no printer at that index")
            << QStringList{"fonts", "--printer", "99"} << QString() << 1 << "No printer at index 99";
        QTest::newRow("negative index")
            << QStringList{"fonts", "--printer", "-1"} << QString() << 1 << "No printer at index -1";
        QTest::newRow("index not a number")
            << QStringList{"fonts", "--printer", "first"} << QString() << 2 << "not a whole number";
        QTest::newRow("print system unreachable, printers")
            << QStringList{"printers"} << "/nonexistent/cups.sock" << 1 << "The print server cannot be reached";
        QTest::newRow("print system unreachable, printer fonts")
            << QStringList{"fonts", "--printer", "0"} << "/nonexistent/cups.sock" << 1
            << "The print server cannot be reached";
        QTest::newRow("probe without names") << QStringList{"probe"} << QString() << 2 << "usage";
        QTest::newRow("unknown option") << QStringList{"fonts", "--all"} << QString() << 2 << "usage";
        QTest::newRow("stray argument") << QStringList{"fonts", "Courier"} << QString() << 2 << "usage";
        QTest::newRow("printer and covering")
            << QStringList{"fonts", "--printer", "0", "--covering", "a"} << QString() << 2 << "usage";
        QTest::newRow("unknown command") << QStringList{"font"} << QString() << 2 << "Unknown command 'font'";
    }

    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, server);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run run = runCli(args, server);
        QCOMPARE(run.status, status);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.size(), 1);
        QVERIFY2(run.err.first().contains(message), qPrintable(run.err.first()));
    }

    void versionOfWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("FIFO without writer") << "fifo" << "named pipe (FIFO)";
        QTest::newRow("device") << "device" << "device";
        QTest::newRow("folder") << "folder" << "is a folder";
        QTest::newRow("missing") << "missing" << "no such file";
    }

    // Refused at once: reading a FIFO that nobody writes would wait forever.
    void versionOfWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString path = dir.filePath("target");
        // For "missing" no branch applies, so the path in the new folder stays without a file.
        // "device" takes an endless one: reading /dev/zero to its end would never finish.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "device")
            path = "/dev/zero";
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("target"));
        const Run run = runCli({"version", path});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.size(), 1);
        QVERIFY2(run.err.first().contains(message), qPrintable(run.err.first()));
        QVERIFY(run.err.first().contains(path));
    }

    // A PostScript printer's 35 resident fonts are drawn in the clones the system's rules offer
    // for them, the weakly bound ones too; a name with no such face says what stands in.
    void printerFontsInTheirClones_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("face");   // the file drawn, without its suffix
        // Eight families of four styles, and Symbol, ZapfChancery-MediumItalic and ZapfDingbats
        // with one each, make the 35. The names are plain character pointers because newRow()
        // takes its row name in that form.
        const QList<std::pair<const char *, const char *>> clones{
            {"AvantGarde-Book", "URWGothic-Book"}, {"AvantGarde-BookOblique", "URWGothic-BookOblique"},
            {"AvantGarde-Demi", "URWGothic-Demi"}, {"AvantGarde-DemiOblique", "URWGothic-DemiOblique"},
            {"Bookman-Demi", "URWBookman-Demi"}, {"Bookman-DemiItalic", "URWBookman-DemiItalic"},
            {"Bookman-Light", "URWBookman-Light"}, {"Bookman-LightItalic", "URWBookman-LightItalic"},
            {"Courier", "NimbusMonoPS-Regular"}, {"Courier-Bold", "NimbusMonoPS-Bold"},
            {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"}, {"Courier-Oblique", "NimbusMonoPS-Italic"},
            {"Helvetica", "NimbusSans-Regular"}, {"Helvetica-Bold", "NimbusSans-Bold"},
            {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"}, {"Helvetica-Oblique", "NimbusSans-Italic"},
            {"Helvetica-Narrow", "NimbusSansNarrow-Regular"}, {"Helvetica-Narrow-Bold", "NimbusSansNarrow-Bold"},
            {"Helvetica-Narrow-BoldOblique", "NimbusSansNarrow-BoldOblique"},
            {"Helvetica-Narrow-Oblique", "NimbusSansNarrow-Oblique"},
            {"NewCenturySchlbk-Bold", "C059-Bold"}, {"NewCenturySchlbk-BoldItalic", "C059-BdIta"},
            {"NewCenturySchlbk-Italic", "C059-Italic"}, {"NewCenturySchlbk-Roman", "C059-Roman"},
            {"Palatino-Bold", "P052-Bold"}, {"Palatino-BoldItalic", "P052-BoldItalic"},
            {"Palatino-Italic", "P052-Italic"}, {"Palatino-Roman", "P052-Roman"},
            {"Symbol", "StandardSymbolsPS"}, {"Times-Bold", "NimbusRoman-Bold"},
            {"Times-BoldItalic", "NimbusRoman-BoldItalic"}, {"Times-Italic", "NimbusRoman-Italic"},
            {"Times-Roman", "NimbusRoman-Regular"}, {"ZapfChancery-MediumItalic", "Z003-MediumItalic"},
            {"ZapfDingbats", "D050000L"}};
        for (const auto &[name, face] : clones)
            QTest::newRow(name) << QString(name) << QString(face);
    }

    void printerFontsInTheirClones()
    {
        QFETCH(QString, name);
        QFETCH(QString, face);
        // One file stands for the whole package; without it the row is skipped, not failed.
        if (!QFile::exists("/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf"))
            QSKIP("fonts-urw-base35 is not installed");
        static QTemporaryDir dir;
        static QHash<QString, DrawnFont> drawn;
        // If a step below fails, drawn stays empty and the next row tries the report again.
        if (drawn.isEmpty()) {   // one report for every row
            const int office = int(lpstatNames().indexOf("Typeshelf_Office"));
            QVERIFY(office >= 0);
            const QString path = dir.filePath("printer.html");
            const Run run = runCli({"report", "--html", path, "--printer", QString::number(office), "--style", "regular"},
                                   {}, TYPESHELF_URW_FONTCONFIG);
            QVERIFY2(run.status == 0, qPrintable(run.err.join('\n')));
            drawn = drawnFonts(path);
            QVERIFY(!drawn.isEmpty());
        }
        // Must come first: value() gives an empty DrawnFont for an unknown name, and its empty
        // header would pass the check for the note.
        QVERIFY2(drawn.contains(name), qPrintable(QStringList(drawn.keys()).join(", ")));
        QVERIFY2(!drawn.value(name).header.contains("not installed"), qPrintable(drawn.value(name).header));
        QCOMPARE(drawn.value(name).file, face);
    }

    void nameWithoutCloneKeepsItsNote()
    {
        // Without Z003, "Zapf Chancery" has no face of its own family: the generic family's
        // preferences (URW Gothic among them) do not count as its clone.
        if (!QFile::exists("/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf"))
            QSKIP("fonts-urw-base35 is not installed");
        const int office = int(lpstatNames().indexOf("Typeshelf_Office"));
        QVERIFY(office >= 0);
        QTemporaryDir dir;
        const QString path = dir.filePath("printer.html");
        const Run run = runCli({"report", "--html", path, "--printer", QString::number(office), "--style", "regular"},
                               {}, TYPESHELF_URW_NO_Z003_FONTCONFIG);
        QVERIFY2(run.status == 0, qPrintable(run.err.join('\n')));
        const QHash<QString, DrawnFont> drawn = drawnFonts(path);
        const DrawnFont chancery = drawn.value("ZapfChancery-MediumItalic");
        QVERIFY2(chancery.header.contains("[not installed: drawn in DejaVu Sans]"), qPrintable(chancery.header));
        QCOMPARE(chancery.file, QString("DejaVuSans"));
        // Shows that the configuration still offers another family's clone, so the note above
        // comes from the absence of this one face.
        QCOMPARE(drawn.value("AvantGarde-Book").file, QString("URWGothic-Book"));
    }

    // The program's help lists the commands one a line and points to each one's own help;
    // without a command it says the same, as wrong usage.
    void helpListsTheCommands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("--help") << QStringList{"--help"} << 0;
        QTest::newRow("no command") << QStringList{} << 2;
    }

    void helpListsTheCommands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run run = runCli(args);
        QCOMPARE(run.status, status);
        QStringList commands;
        for (const QString &line : run.out) {
            if (line.startsWith("  "))
                commands.append(line.simplified().section(' ', 0, 0));
        }
        QCOMPARE(commands, (QStringList{"fonts", "printers", "probe", "info", "report", "print", "version"}));
        QVERIFY(run.out.join('\n').contains("'typeshelf-cli COMMAND --help'"));
        // The options stay in each command's own help: the size's range and default there.
        QVERIFY(!run.out.join('\n').contains("--size"));
        const Run report = runCli({"report", "--help"});
        QVERIFY(report.out.join('\n').simplified().contains("6 to 72 (default 12)"));
    }

    // One verb's help: its own usage line and options, status 0, nothing on the error stream.
    void verbHelp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("report --help") << QStringList{"report", "--help"} << "--pdf <FILE>";
        QTest::newRow("print -h") << QStringList{"print", "-h"} << "--copies <N>";
        // --help wins even when a complete option with its value stands before it.
        QTest::newRow("fonts --help after an option") << QStringList{"fonts", "--match", "x", "--help"}
                                                       << "--covering <TEXT>";
    }

    void verbHelp()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Run run = runCli(args);
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.isEmpty());
        // The first line has to be the usage of this verb, not of the program as a whole.
        QVERIFY2(run.out.first().startsWith("Usage: typeshelf-cli " + args.first()), qPrintable(run.out.first()));
        QVERIFY2(run.out.join('\n').contains(expected), qPrintable(run.out.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestCliFonts)
#include "tst_cli_fonts.moc"
