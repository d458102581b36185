// typeshelf-cli's choice of fonts by facets and names, and its details of a font, run as a
// program on the tests' facet configuration.
#include "FacetCases.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one run of the program left behind. The status stays -1 when the program did not start, ran
// too long or crashed, so it matches none of the statuses 0, 1 and 2 that the tests expect.
struct Run
{
    int status = -1;
    QString out;
    QString err;
    // The line break that ends the output would otherwise give an empty last entry; blank lines
    // inside the output are dropped as well.
    QStringList lines() const { return out.split('\n', Qt::SkipEmptyParts); }
};

// Runs the program to its end and collects its output. The child inherits this process's
// environment, which is how settings made for the test reach it. The arguments go as a list
// without a shell, so blanks and quotes in a query arrive as written.
Run runCli(const QStringList &args)
{
    static QTemporaryDir runtime;   // keeps Qt from warning about a missing runtime folder
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(env);
    process.start(TYPESHELF_CLI, args);
    Run run;
    // False on a timeout and also when the program could not be started; in both cases the default
    // Run goes back, with its status of -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to end, since a QProcess must not be destroyed while its
        // program runs.
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The text of every page the report wrote into folder, in page order.
QString htmlPages(const QString &folder)
{
    QString pages;
    for (const QString &file : QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name)) {
        QFile page(QDir(folder).filePath(file));
        // QVERIFY cannot be used here: on failure it returns without a value, which a function
        // returning QString does not allow.
        if (!page.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(page.fileName()));
        pages += QString::fromUtf8(page.readAll());
    }
    return pages;
}

} // namespace

class TestCliFacets : public QObject
{
    Q_OBJECT

private slots:
    void fontsWhere_data() { addFacetQueryRows(); }
    // Choosing no font is a success here, with status 0 and no lines; the report below refuses the
    // same query with status 1.
    void fontsWhere()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        const Run run = runCli({"fonts", "--where", query});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.lines(), names);
    }

    // The report holds a block for each chosen font and no other, and its title names the choice.
    void reportWhere_data() { addFacetQueryRows(); }
    void reportWhere()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        const QString html = dir.filePath("fonts.html");
        const Run run = runCli({"report", "--html", html, "--style", "regular", "--where", query});
        if (names.isEmpty()) {
            QCOMPARE(run.status, 1);
            QVERIFY(run.err.contains("nothing to print"));
            return;
        }
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString pages = htmlPages(dir.path());
        QStringList shown;
        // Picks the names out of headers such as "-- Liberation Serif --". As [^<] cannot cross a
        // tag and +? stops at the first closing dashes, each match stays inside one header.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("-- ([^<]+?) --")).globalMatch(pages);
        while (it.hasNext())
            shown.append(it.next().captured(1));
        QCOMPARE(shown, names);
        // Only the start of the title is checked here, because the query may appear in it in
        // another spelling; reportTitleNamesTheChoice() checks one title in full.
        if (!query.isEmpty())
            QVERIFY2(pages.contains("Supported Screen Fonts ("), qPrintable(pages.left(2000)));
    }

    void reportTitleNamesTheChoice_data()
    {
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<QString>("title");
        QTest::newRow("facets and words") << QStringList{"--where", "LANG:pl  kind:Monospace", "--match", "dejavu"}
                                          << "Supported Screen Fonts (Polish; monospaced; filtered)";
        QTest::newRow("families") << QStringList{"--families"} << "Supported Screen Fonts (families)";
        QTest::newRow("families of a facet") << QStringList{"--families", "--where", "lang:pl", "--match", "sans"}
                                             << "Supported Screen Fonts (families; Polish; filtered)";
    }
    void reportTitleNamesTheChoice()
    {
        QFETCH(QStringList, choice);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString html = dir.filePath("fonts.html");
        const Run run = runCli(QStringList{"report", "--html", html} + choice);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        QVERIFY2(text.contains(title), qPrintable(text.left(2000)));
    }

    // --families: the families with a face chosen, and a report block per family whose lines
    // are those faces, each starting with its style name in the header's face.
    void families_data() { addFamilyRows(); }
    void families()
    {
        QFETCH(QString, match);
        QFETCH(QString, where);
        QFETCH(QStringList, faces);
        QStringList choice{"--families"};
        if (!match.isEmpty())
            choice << "--match" << match;
        if (!where.isEmpty())
            choice << "--where" << where;
        const Run list = runCli(QStringList{"fonts"} + choice);
        QVERIFY2(list.status == 0, qPrintable(list.err));
        QCOMPARE(list.lines(), familiesOf(faces));

        QTemporaryDir dir;
        const QString html = dir.filePath("families.html");
        const Run run = runCli(QStringList{"report", "--html", html, "--text", "Ab"} + choice);
        if (faces.isEmpty()) {
            QCOMPARE(run.status, 1);
            return;
        }
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString pages = htmlPages(dir.path());
        QStringList shown;
        QString family, headerFonts;
        // Each label is a text of its own in the header's fonts, the sample in a text after it.
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("font-family: ([^;]+);[^>]*>(?:-- ([^<]+?) --|([A-Z][a-z]+(?: [A-Z][a-z]+)*): <)"))
                .globalMatch(pages);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(2).isEmpty()) {
                family = m.captured(2);
                headerFonts = m.captured(1);
            } else {
                shown << family + QStringLiteral(": ") + m.captured(3);
                if (m.captured(1) != headerFonts)
                    shown << QStringLiteral("(a label not in the header's fonts: %1)").arg(m.captured(1));
            }
        }
        QCOMPARE(shown, faces);
    }

    // --details: a line of the face's details under each header, only when asked.
    void reportDetails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("details");
        // Each entry ends at "Version ", so the test does not depend on which release of the fonts
        // is installed.
        const QStringList both{"DejaVuSans.ttf \u00b7 TrueType \u00b7 Version ",
                               "DejaVuSansMono.ttf \u00b7 TrueType \u00b7 Version "};
        QTest::newRow("not asked") << QStringList{} << QStringList{};
        QTest::newRow("asked") << QStringList{"--details"} << both;
        QTest::newRow("families: the family's regular face") << QStringList{"--details", "--families"} << both;
    }
    void reportDetails()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, details);
        QTemporaryDir dir;
        const QString html = dir.filePath("details.html");
        const Run run = runCli(QStringList{"report", "--html", html, "--match", "dejavu sans"} + args);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        QStringList shown;
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral(">([^<>]*\u00b7 TrueType \u00b7 Version )")).globalMatch(text);
        while (it.hasNext())
            shown << it.next().captured(1);
        QCOMPARE(shown, details);
    }

    void wrongQueries_data()
    {
        // Status 2 stands for a wrong command line, 1 for a proper request that fails. The two
        // printer rows are refused for the combination with --families, not for a printer that
        // cannot be found, which would be status 1.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown key") << QStringList{"fonts", "--where", "colour:red"};
        QTest::newRow("unknown format") << QStringList{"report", "--pdf", "x.pdf", "--where", "format:woff"};
        QTest::newRow("no query") << QStringList{"fonts", "--where"};
        QTest::newRow("no names file") << QStringList{"fonts", "--names-from"};
        QTest::newRow("a printer's families") << QStringList{"fonts", "--families", "--printer", "0"};
        QTest::newRow("a printer's family report") << QStringList{"report", "--pdf", "x.pdf", "--families",
                                                                  "--printer", "0"};
    }
    void wrongQueries()
    {
        QFETCH(QStringList, args);
        const Run run = runCli(args);
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count('\n'), 1);
    }

    // A list written by "fonts" and read back keeps those fonts, letter case aside, in list order.
    void namesFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("chosen.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Mixes both kinds of line end, a blank line, another letter case and an unknown name. The
        // result has the program's own spelling and order, and the unknown name is dropped without
        // failing the run.
        file.write("typeshelf weights\r\nLiberation Serif\n\nNo Such Font\n");
        // Closing flushes the text to disk; the program started next could otherwise find an empty
        // or partial file.
        file.close();
        Run run = runCli({"fonts", "--names-from", path});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.lines(), (QStringList{"Liberation Serif", "Typeshelf Weights"}));
        run = runCli({"fonts", "--names-from", path, "--where", "format:variable"});
        QCOMPARE(run.lines(), QStringList{"Typeshelf Weights"});
        run = runCli({"fonts", "--names-from", dir.filePath("missing.txt")});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains("missing.txt"));
    }

    void infoJson_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("expected");   // each field given is compared
        // A field absent from the output compares as undefined, not as an empty array, so "axes"
        // and "namedInstances" have to be present even when empty.
        QTest::newRow("small caps") << "Typeshelf Small Caps" << QJsonObject{
            {"family", "Typeshelf Small Caps"}, {"style", "Regular"}, {"faceIndex", 0},
            {"formats", QJsonArray{"TrueType"}}, {"kinds", QJsonArray{"Display / decorative"}},
            {"version", "Version 1.000"}, {"foundry", "Typeshelf Tests"}, {"designer", "Typeshelf Test Designer"},
            {"licence", "This font is in the public domain."},
            {"licenceUrl", "https://example.org/typeshelf-test-licence"}, {"glyphCount", 96},
            {"scripts", QJsonArray{"Latn"}}, {"features", QJsonArray{"smcp"}}, {"axes", QJsonArray{}},
            {"namedInstances", QJsonArray{}}};
        QTest::newRow("variable") << "Typeshelf Weights" << QJsonObject{
            {"formats", QJsonArray{"TrueType", "Variable"}}, {"languages", QJsonArray{}},
            {"axes", QJsonArray{QJsonObject{{"tag", "wght"}, {"name", "Weight"}, {"minimum", 100},
                                            {"default", 400}, {"maximum", 900}}}},
            {"namedInstances", QJsonArray{"Thin", "Regular", "Black"}}, {"foundry", ""}};
        QTest::newRow("Type 1") << "Nimbus Sans" << QJsonObject{
            {"formats", QJsonArray{"Type 1"}}, {"kinds", QJsonArray{"Unclassified"}}, {"version", "1.00"},
            {"foundry", "urw"}, {"features", QJsonArray{}}};
        QTest::newRow("symbol") << "OpenSymbol" << QJsonObject{
            {"kinds", QJsonArray{"Symbol"}}, {"languages", QJsonArray{}}, {"scripts", QJsonArray{}}};
    }
    void infoJson()
    {
        QFETCH(QString, name);
        QFETCH(QJsonObject, expected);
        const Run run = runCli({"info", name, "--json"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QJsonObject info = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(info.value("name").toString(), name);
        QVERIFY(info.value("file").toString().startsWith('/'));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(info.value(it.key()) == it.value(), qPrintable(it.key() + ": " + run.out));
        // Checked apart from the rows because they compare whole values, and here one member of
        // the list is enough.
        if (name == "Typeshelf Small Caps")
            QVERIFY(info.value("languages").toArray().contains("zu"));
    }

    void infoText()
    {
        const Run run = runCli({"info", "Typeshelf Weights"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList lines = run.lines();
        QVERIFY(lines.contains("Format: TrueType, Variable"));
        QVERIFY(lines.contains("Axes: wght 100 to 900, default 400 (Weight)"));
        QVERIFY(lines.contains("Named instances: Thin, Regular, Black"));
        // A detail the font does not give prints as a dash in the text form; in the JSON form it
        // is an empty string, as the foundry of this font shows.
        QVERIFY(lines.contains("Designer: -"));
        QCOMPARE(runCli({"info"}).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliFacets)
#include "tst_cli_facets.moc"
