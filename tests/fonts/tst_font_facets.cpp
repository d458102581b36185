// Facets of the faces of the tests' facet configuration: the tables read from each file, the
// facet query, the names a query keeps, and the cache between runs.
#include "Catalogue.h"
#include "FacetCases.h"
#include "FacetQuery.h"
#include "FontBlock.h"
#include "FontChoice.h"
#include "FontDetails.h"
#include "FontFacets.h"
#include "FontNameList.h"
#include "FontconfigFontSource.h"
#include "SheetDocument.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

class TestFontFacets : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the run. Each use has a file name of its own in it, such as
    // kept.cache, quick.cache and facets.cache, so the test that damages its cache does not
    // disturb the others.
    QTemporaryDir m_dir;

    // Answers with the names the facet table keeps, in the order facetPositions gives them. A
    // query that does not parse gives one bracketed text instead, so the caller's comparison fails
    // with the reason in view and an empty optional is never dereferenced.
    QStringList kept(const QString &queryText)
    {
        FontconfigFontSource fonts;
        FontNameList list;
        fillScreenFontList(list, fonts);
        const std::optional<FacetQuery> query = FacetQuery::parse(queryText);
        if (!query)
            return {QStringLiteral("<does not read>")};
        // The cache file outlives the call, so later data rows find the one that an earlier row
        // left there.
        const std::shared_ptr<FacetTable> table = buildFacetTable(m_dir.filePath(QStringLiteral("kept.cache")));
        // Every position from 0 to count - 1 goes in, so that the query alone decides what is left
        // out.
        QList<int> all(list.count());
        std::iota(all.begin(), all.end(), 0);
        QStringList names;
        for (const int i : facetPositions(list.names(), all, fonts, *table, *query))
            names.append(list.at(i));
        return names;
    }

private slots:
    void tablesOfEachFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("familyClass");
        QTest::addColumn<QString>("features");   // some of them, in tag order
        QTest::addColumn<QString>("axes");
        QTest::addColumn<int>("instances");
        const QString data = QStringLiteral(TYPESHELF_TEST_DATA "/");
        QTest::newRow("small caps") << data + "TypeshelfSmallCaps.ttf" << true << 9 << "smcp" << "" << 0;
        QTest::newRow("variable") << data + "TypeshelfWeights-VF.ttf" << true << 0 << "" << "wght" << 3;
        QTest::newRow("serif, OS/2 class 1")
            << "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf" << true << 1 << "" << "" << 0;
        QTest::newRow("layout features") << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" << true << 0
                                         << "kern,liga" << "" << 0;
        // A font that exists can still give read as false: the row expects the same zeros and
        // empty lists as the missing file below it.
        QTest::newRow("Type 1: no tables") << "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1" << false
                                           << 0 << "" << "" << 0;
        QTest::newRow("no such file") << data + "no-such-font.ttf" << false << 0 << "" << "" << 0;
    }

    // Features and axes are held to different standards. Each listed feature must be present but
    // others may be there too, while the axes must match exactly, in order. A row with no features
    // listed therefore checks nothing about them.
    void tablesOfEachFormat()
    {
        QFETCH(QString, file);
        QFETCH(bool, read);
        QFETCH(int, familyClass);
        QFETCH(QString, features);
        QFETCH(QString, axes);
        QFETCH(int, instances);
        const FaceTables tables = readFaceTables(file, 0);
        QCOMPARE(tables.read, read);
        QCOMPARE(int(tables.familyClass), familyClass);
        // Skipping empty parts matters for rows with no features: splitting an empty text would
        // otherwise give one empty tag to look for.
        for (const QString &tag : features.split(',', Qt::SkipEmptyParts))
            QVERIFY2(tables.features.contains(tagFromText(tag)), qPrintable(tag));
        QStringList axisTags;
        for (const quint32 tag : tables.axes)
            axisTags.append(tagText(tag));
        QCOMPARE(axisTags.join(','), axes);
        QCOMPARE(int(tables.namedInstances), instances);
    }

    // A file cut anywhere, or claiming tables past its end, gives what it can and never reads
    // beyond the file.
    void damagedFilesReadSafely()
    {
        QFile source(QStringLiteral(TYPESHELF_TEST_DATA "/TypeshelfSmallCaps.ttf"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray whole = source.readAll();
        // The cuts fall at different depths of the file: nothing at all, inside the 12-byte
        // header, just after the header with no table record, and inside the second 16-byte record
        // (the first ends at 28, the second at 44). The last cut loses only the final ten bytes.
        for (const int cut : {0, 5, 12, 40, 200, int(whole.size()) - 10}) {
            const QString path = m_dir.filePath(QStringLiteral("cut-%1.ttf").arg(cut));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(whole.left(cut));
            file.close();
            const FaceTables tables = readFaceTables(path, 0);
            // Whether a cut file counts as read is left open. The bound holds both when the smcp
            // feature survives the cut and when it is lost; a longer list would mean that bytes
            // were taken for features that are not there.
            QVERIFY(tables.features.size() <= 1);
        }
        // A collection header naming a face it does not hold.
        const QString path = m_dir.filePath(QStringLiteral("collection.ttc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the text holds zero bytes, at the first of which a plain C
        // string would end, leaving just "ttcf". The 16 bytes claim one face at offset 16, which
        // is exactly the end of the file. So face 3 is outside the count, and face 0 is counted
        // but has nothing to read.
        file.write(QByteArray("ttcf\0\1\0\0\0\0\0\1\0\0\0\x10", 16));
        file.close();
        QVERIFY(!readFaceTables(path, 3).read);
        QVERIFY(!readFaceTables(path, 0).read);
    }

    // The same rows also drive fontconfigAnswersAsTheTable, so a case added to them has to hold
    // for the table and for the quick path.
    void queriesChooseTheirFonts_data() { addFacetQueryRows(); }

    void queriesChooseTheirFonts()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QCOMPARE(kept(query), names);
    }

    // The names the quick path keeps for a query fontconfig answers whole, after checking that
    // it keeps what the table keeps for every word fontconfig answers, alone and together.
    QStringList keptBothWays(const QString &queryText)
    {
        const std::optional<FacetQuery> parsed = FacetQuery::parse(queryText);
        if (!parsed)
            return {QStringLiteral("<does not read>")};
        FontconfigFontSource fonts;
        FontNameList list;
        fillScreenFontList(list, fonts);
        const std::shared_ptr<FacetTable> table = buildFacetTable(m_dir.filePath(QStringLiteral("quick.cache")));
        QList<int> all(list.count());
        std::iota(all.begin(), all.end(), 0);
        // Words that fontconfig cannot answer are dropped here; the rest are queued one by one and
        // also gathered into one query. For "lang:PL weight:regular -format:type1" that makes
        // three single words and then the three together, four comparisons in all.
        FacetQuery answered;
        QList<FacetQuery> queries;
        for (const FacetQuery::Term &term : parsed->terms()) {
            FacetQuery word;
            word.addTerm(term);
            if (word.answeredByFontconfig()) {
                answered.addTerm(term);
                queries.append(word);
            }
        }
        // Appended even when no word was answerable. The joined query is then empty, and the two
        // paths are still compared on it.
        queries.append(answered);
        for (const FacetQuery &query : std::as_const(queries)) {
            // Both paths get the same list and positions, and the comparison below covers order as
            // well as content.
            const QList<int> quick = fontconfigFacetPositions(list.names(), all, fonts, query);
            const QList<int> fromTable = facetPositions(list.names(), all, fonts, *table, query);
            if (quick != fromTable)
                return {QStringLiteral("<the paths differ on %1>").arg(query.text())};
        }
        QStringList names;
        // These names follow from the answerable words only, so they may be more than the full
        // query would keep.
        for (const int i : fontconfigFacetPositions(list.names(), all, fonts, answered))
            names.append(list.at(i));
        return names;
    }

    // The command line's quick path (fontconfig's own values, no table) keeps the fonts the
    // facet table keeps: every case, where fontconfig answers it whole with the case's names.
    void fontconfigAnswersAsTheTable_data() { addFacetQueryRows(); }

    void fontconfigAnswersAsTheTable()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        const QStringList quick = keptBothWays(query);
        // Using value(0) lets an empty list through as an empty text: a query that keeps no font
        // is a valid answer, and only a bracketed text is a failure.
        QVERIFY2(!quick.value(0).startsWith(QLatin1Char('<')), qPrintable(quick.value(0)));
        if (FacetQuery::parse(query)->answeredByFontconfig())
            QCOMPARE(quick, names);
    }

    // More of the words fontconfig answers: both paths keep the same fonts.
    void fontconfigWordsAgree_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("regular weight") << "weight:regular";
        QTest::newRow("bold or thin") << "weight:bold,thin";
        QTest::newRow("slanted") << "slant:italic,oblique";
        QTest::newRow("upright") << "slant:roman";
        QTest::newRow("widths") << "width:condensed,expanded";
        QTest::newRow("not of normal width") << "-width:normal";
        QTest::newRow("a language without its territory") << "lang:az";
        QTest::newRow("a language with its territory") << "lang:az-ir";
        QTest::newRow("emoji") << "lang:und-zsye";
        QTest::newRow("formats") << "format:cff,bitmap,colour";
        QTest::newRow("not Greek") << "-lang:el";
        QTest::newRow("several words") << "lang:PL weight:regular -format:type1";
    }

    // No names are expected here, only agreement, so a row also passes when both paths keep
    // nothing.
    void fontconfigWordsAgree()
    {
        QFETCH(QString, query);
        const QStringList quick = keptBothWays(query);
        QVERIFY2(!quick.value(0).startsWith(QLatin1Char('<')), qPrintable(quick.value(0)));
    }

    // Which words the quick path may answer: those whose values fontconfig keeps itself.
    void fontconfigAnswersItsOwnKeys_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("answered");
        QTest::newRow("languages, weight, width, slant") << "lang:pl,el weight:bold width:normal -slant:italic" << true;
        QTest::newRow("formats fontconfig names") << "format:truetype,cff,type1,bitmap,colour" << true;
        QTest::newRow("variable: the fvar table may say so") << "format:truetype,variable" << false;
        QTest::newRow("kind: OS/2 and PANOSE") << "lang:pl kind:mono" << false;
        QTest::newRow("script") << "script:Latn" << false;
        QTest::newRow("feature") << "-feature:smcp" << false;
        QTest::newRow("axis") << "axis:wght" << false;
        QTest::newRow("none") << "" << true;
    }

    // The answer is for the query as a whole: in "format:truetype,variable" the one value variable
    // is enough to make it false, although truetype alone is answerable.
    void fontconfigAnswersItsOwnKeys()
    {
        QFETCH(QString, query);
        QFETCH(bool, answered);
        const std::optional<FacetQuery> parsed = FacetQuery::parse(query);
        QVERIFY(parsed);
        QCOMPARE(parsed->answeredByFontconfig(), answered);
    }

    // The families view: a block per family with a face the words and facets choose, its lines
    // those faces, each drawn from its own face file as it is and starting with its style name,
    // a label the sheet shows in the frame face (OpenSymbol has no letters for it), the sample
    // after it on the label's left-to-right line.
    void familyBlocks_data() { addFamilyRows(); }
    void familyBlocks()
    {
        QFETCH(QString, match);
        QFETCH(QString, where);
        QFETCH(QStringList, faces);
        FontconfigFontSource fonts;
        FontNameList list;
        fillFamilyList(list, fonts);
        QCOMPARE(list.names(), familiesOf(allFamilyFaces()));
        SampleSettings settings;
        settings.families = true;
        settings.styleChoice = 2;   // "Bold": the faces are drawn as they are all the same
        settings.filter = match;
        settings.where = FacetQuery::parse(where)->text();
        const std::shared_ptr<FacetTable> table = buildFacetTable(m_dir.filePath(QStringLiteral("families.cache")));
        QList<int> all(list.count());
        std::iota(all.begin(), all.end(), 0);
        QStringList names;
        for (const int i : familyPositions(list.names(), all, settings, fonts, table.get()))
            names.append(list.at(i));
        QCOMPARE(names, familiesOf(faces));

        QStringList shown;
        for (const FontBlock &block : fontBlocks(names, settings, fonts, {}, table.get()).blocks) {
            QVERIFY(block.header.text.startsWith(QStringLiteral("-- %1 --").arg(block.name)));
            SheetDocument sheet;
            sheet.appendBlock(block, settings);
            QSet<QString> files;
            int sheetLine = 1;   // under the header
            for (const BlockText &line : block.lines) {
                shown << block.name + QStringLiteral(": ") + line.faceStyle;
                QCOMPARE(line.text, faceLineText(line.faceStyle, block.sample.lineText(settings.text)));
                QCOMPARE(line.label(), line.faceStyle + QStringLiteral(": "));
                const QList<SheetRun> pieces = sheet.line(sheetLine++).pieces;
                QCOMPARE(pieces.size(), 2);
                QCOMPARE(pieces.at(0).text, line.label());
                QCOMPARE(pieces.at(0).attributes.face, frameFace());
                QCOMPARE(pieces.at(0).attributes.role, TextRole::Frame);
                QCOMPARE(pieces.at(0).attributes.drawFace, StyledFace());
                QCOMPARE(pieces.at(1).text, block.sample.lineText(settings.text));
                QCOMPARE(pieces.at(1).attributes.role, TextRole::Sample);
                QCOMPARE(pieces.at(1).attributes.drawFace, line.drawFace);
                QVERIFY(pieces.at(1).attributes.leftToRightLine);
                QCOMPARE(line.style, StyleSet());
                QVERIFY(!line.drawFace.file.isEmpty());
                QVERIFY(!line.drawFace.syntheticBold && !line.drawFace.syntheticItalic);
                files.insert(QString::number(line.drawFace.index) + QLatin1Char(':') + line.drawFace.file);
            }
            QCOMPARE(files.size(), block.lines.size());   // each line a face of its own
        }
        QCOMPARE(shown, faces);
    }

    void queriesThatDoNotRead_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("error");
        QTest::newRow("no key") << "serif" << "'serif' is not key:value";
        QTest::newRow("unknown key") << "family:x" << "unknown key 'family'";
        QTest::newRow("unknown kind") << "kind:gothic" << "unknown kind 'gothic'";
        QTest::newRow("unknown script") << "script:Klingonish" << "unknown script 'Klingonish'";
        QTest::newRow("tag too long") << "feature:smcps" << "unknown feature 'smcps'";
        QTest::newRow("no value") << "lang:," << "'lang:,' names no value";
    }

    void queriesThatDoNotRead()
    {
        QFETCH(QString, query);
        QFETCH(QString, error);
        QString message;
        QVERIFY(!FacetQuery::parse(query, &message));
        // Only the beginning is compared, so a message may go on after the expected words.
        QVERIFY2(message.startsWith(error), qPrintable(message));
    }

    // What the report's title shows: the query in one spelling, whatever was typed.
    void queryTextIsCanonical()
    {
        const std::optional<FacetQuery> query =
            FacetQuery::parse(QStringLiteral("  KIND:Monospace,SANS-serif   lang:PL -script:Greek feature:smcp "));
        QVERIFY(query);
        // Names are shortened (Monospace to mono, Greek to Grek), letter case is settled by key,
        // and extra spaces go, while the order of the words stays as typed.
        QCOMPARE(query->text(), QStringLiteral("kind:mono,sans lang:pl -script:Grek feature:smcp"));
        // The canonical text must parse back to itself, since settings such as
        // SampleSettings::where carry a query in this form.
        QCOMPARE(FacetQuery::parse(query->text())->text(), query->text());
    }

    // The tables are read once per file: a second build takes them from the cache, and a
    // damaged cache is read anew.
    void cacheKeepsTheTables()
    {
        const QString cache = m_dir.filePath(QStringLiteral("facets.cache"));
        const std::shared_ptr<FacetTable> first = buildFacetTable(cache);
        QVERIFY(QFile::exists(cache));
        const std::shared_ptr<FacetTable> second = buildFacetTable(cache);
        QFile damaged(cache);
        // ReadWrite keeps the content. WriteOnly alone would empty the file on opening, and half
        // of its size would then be zero rather than a cache cut in the middle.
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.resize(damaged.size() / 2);
        damaged.close();
        const std::shared_ptr<FacetTable> third = buildFacetTable(cache);
        for (const auto &table : {second, third}) {
            // Equal counts come first, because the loop below only shows that the faces of the
            // first table are found again, not that there are no others.
            QCOMPARE(table->faceCount(), first->faceCount());
            for (const FaceFacets &face : first->faces) {
                const FaceFacets *again = table->find(face.file, face.index);
                QVERIFY(again);
                QCOMPARE(again->tables.features, face.tables.features);
                QCOMPARE(again->tables.axes, face.tables.axes);
                QCOMPARE(again->kinds, face.kinds);
            }
        }
        // A cache that is not one is ignored, and replaced.
        QFile other(cache);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a cache");
        other.close();
        QCOMPARE(buildFacetTable(cache)->faceCount(), first->faceCount());
        // The text written above is 11 bytes long, so a larger file shows that the build wrote a
        // cache over it.
        QVERIFY(QFileInfo(cache).size() > 20);
    }

    // The table has an entry per face, not per file, so one variable file appears several times,
    // each time with the same axes.
    void namedInstancesAreFacesOfTheirFile()
    {
        const std::shared_ptr<FacetTable> table = buildFacetTable({});
        int instances = 0;
        for (const FaceFacets &face : table->faces) {
            if (face.file.endsWith(QLatin1String("TypeshelfWeights-VF.ttf"))) {
                ++instances;
                QVERIFY(face.formats & FontFormat::Variable);
                QCOMPARE(face.tables.axes, QList<quint32>{otTag("wght")});
            }
        }
        QCOMPARE(instances, 4);   // the default face and its three named instances
    }

    void licenceSummaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        // The full stop inside "1.1" does not end the sentence; the one followed by a space does.
        QTest::newRow("first sentence") << "Licensed under the SIL Open Font License, Version 1.1. This license is"
                                        << "Licensed under the SIL Open Font License, Version 1.1.";
        QTest::newRow("lines joined") << "Free\n  to use." << "Free to use.";
        // The limit is 200 characters with the ellipsis counted in: 199 of the 300 letters and
        // then U+2026.
        QTest::newRow("cut") << QString(300, 'x') << QString(199, 'x') + QChar(0x2026);
        QTest::newRow("none") << "" << "";
    }

    void licenceSummaries()
    {
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QCOMPARE(licenceSummary(text), summary);
    }

    // Names kept in a file come back as they were, whatever they hold.
    void nameFilesRoundTrip()
    {
        // Each name after the first holds something that could be mistaken in a file of lines: a
        // backslash, a tab, a newline, or the Unicode line separator.
        const QStringList names{"DejaVu Sans", "Back\\slash", "Tab\tand\nnewline", QString::fromUtf8("Café \u2028")};
        const QString path = m_dir.filePath(QStringLiteral("names.txt"));
        QVERIFY(writeNameFile(path, names));
        const Result<QStringList> read = readNameFile(path);
        QVERIFY(read);
        QCOMPARE(*read, names);
        // A missing file is a failed result, distinct from a file that holds no names.
        QVERIFY(!readNameFile(m_dir.filePath(QStringLiteral("missing.txt"))));
        // Matching ignores case, so "B" finds "b" at 1 and "c" finds "C" at 2; "d" is in no list
        // and is passed over.
        QCOMPARE(namePositions({"A", "b", "C"}, {0, 1, 2}, {"B", "c", "d"}), (QList<int>{1, 2}));
    }
};

// Runs with a QCoreApplication and no GUI application, so nothing tested here may depend on one.
QTEST_GUILESS_MAIN(TestFontFacets)
#include "tst_font_facets.moc"
