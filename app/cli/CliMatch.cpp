#include "Cli.h"

#include "Catalogue.h"
#include "FacetQuery.h"
#include "FontChoice.h"
#include "FontFacets.h"
#include "FontFilter.h"
#include "FontNameList.h"
#include "FontSource.h"
#include "SampleSettings.h"

#include <numeric>

QStringList matchingNames(const FontNameList &list, const QString &words)
{
    const FontFilter filter(words);
    if (!filter.isActive())
        return list.names();
    QStringList names;
    // The positions come from the folded names but index the displayed ones, so the two lists must
    // run in parallel.
    for (const int i : matchingPositions(list.foldedNames(), filter))
        names.append(list.names().at(i));
    return names;
}

QList<QCommandLineOption> selectionOptions()
{
    return {
        matchOption(),
        QCommandLineOption(
            QStringLiteral("where"),
            QCoreApplication::translate("typeshelf-cli", "Only the fonts whose face has the facets: words key:value,value separated by "
                           "blanks, every word holding, a word after \"-\" must not (\"lang:pl,el kind:mono "
                           "feature:smcp\"). lang, script, feature, axis: every value listed; kind, format, "
                           "weight, width, slant: any one of them. Keys: lang (fontconfig's tags), script "
                           "(ISO 15924), kind (serif, sans, mono, script, display, symbol, unclassified), "
                           "format (truetype, cff, type1, bitmap, variable, colour), weight, width, slant, "
                           "feature and axis (OpenType tags); see docs/cli.md. A report's title names them."),
            QStringLiteral("FACETS")),
        QCommandLineOption(QStringLiteral("families"),
                           QCoreApplication::translate("typeshelf-cli", "One entry per typographic family instead of every name: 'fonts' lists "
                                          "the families, a report prints a block per family whose lines are its "
                                          "faces, each drawn in itself after its style name. --match and --where "
                                          "keep a family with a face they choose (--match against \"family "
                                          "style\") and show those faces. The screen fonts only.")),
        QCommandLineOption(QStringLiteral("names-from"),
                           QCoreApplication::translate("typeshelf-cli", "Only the fonts named in FILE, one name a line as 'fonts' writes "
                                          "them (letter case ignored), in list order."),
                           QStringLiteral("FILE")),
    };
}

std::optional<int> readSelectionOptions(const VerbParser &verb, SampleSettings &settings, CliStreams io)
{
    const QCommandLineParser &values = verb.values();
    settings.filter = values.value(QStringLiteral("match"));
    settings.namesFrom = values.value(QStringLiteral("names-from"));
    settings.families = values.isSet(QStringLiteral("families"));
    QString error;
    const std::optional<FacetQuery> query = FacetQuery::parse(values.value(QStringLiteral("where")), &error);
    if (!query)
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "--where: ") + error);
    settings.where = query->text();
    return std::nullopt;
}

void fillScreenList(FontNameList &list, FontSource &fonts, const SampleSettings &settings)
{
    if (settings.families)
        fillFamilyList(list, fonts);
    else
        fillScreenFontList(list, fonts);
}

// The families option does not count, since it changes what an entry is without leaving any out.
// CliReportRun::takeFonts() relies on this to tell a choice that matched nothing from a list that
// was empty anyway.
bool selectionActive(const SampleSettings &settings)
{
    return FontFilter(settings.filter).isActive() || !settings.where.isEmpty() || !settings.namesFrom.isEmpty();
}

std::optional<int> selectNames(const FontNameList &list, const SampleSettings &settings, FontSource &fonts,
                               QStringList &names, CliStreams io, std::shared_ptr<FacetTable> *facets)
{
    const QStringList all = list.names();
    QList<int> positions;
    const FontFilter filter(settings.filter);
    // In the families view an entry is a family while the words apply to its faces, so every
    // position stays for now and familyPositions() tests the words below. Four entries without a
    // word filter start as 0, 1, 2, 3.
    if (filter.isActive() && !settings.families) {
        positions = matchingPositions(list.foldedNames(), filter);
    } else {
        positions.resize(all.size());
        std::iota(positions.begin(), positions.end(), 0);
    }
    // Runs before the facets, so that they are tested on fewer entries. An unreadable file returns
    // here with names and facets untouched.
    if (!settings.namesFrom.isEmpty()) {
        const Result<QStringList> wanted = readNameFile(settings.namesFrom);
        if (!wanted)
            return cliFailure(io, wanted.failure().message());
        positions = namePositions(all, positions, *wanted);
    }
    std::shared_ptr<FacetTable> table;
    if (settings.families) {
        // A family stays with a face the words or the facets choose; its faces are tested on
        // the table, which the blocks read too.
        if (!settings.where.isEmpty()) {
            table = fonts.buildFacets();
            // Without a table no facet can be confirmed, so nothing is kept rather than
            // everything.
            if (!table)
                positions.clear();
        }
        // Words alone also need the test by faces, with a null table. When neither words nor a
        // table are there, the positions are already final.
        if (filter.isActive() || table)
            positions = familyPositions(all, positions, settings, fonts, table.get());
    } else if (!settings.where.isEmpty()) {
        const FacetQuery query = FacetQuery::parse(settings.where).value_or(FacetQuery());
        // What fontconfig keeps answers at once; only kinds, scripts, features and axes wait for
        // every face's tables.
        if (query.answeredByFontconfig())
            positions = fontconfigFacetPositions(all, positions, fonts, query);
        else if ((table = fonts.buildFacets()))
            positions = facetPositions(all, positions, fonts, *table, query);
        else
            positions.clear();
    }
    // The pointer handed over is null unless a facet step above built the table, so a caller that
    // needs one must check.
    if (facets)
        *facets = table;
    names.clear();
    for (const int i : std::as_const(positions))
        names.append(all.at(i));
    return std::nullopt;
}
