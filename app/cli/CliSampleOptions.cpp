#include "Cli.h"

#include "ReportLayout.h"
#include "SampleSettings.h"

namespace {

// The order matters: a name's position here is the number stored in settings.styleChoice, so "all"
// is 0 and "italic" is 4. The help text and the error message join the same list, which keeps them
// in step with what is accepted.
const QStringList &styleNames()
{
    static const QStringList names{"all", "regular", "bold", "bold-italic", "italic"};
    return names;
}

} // namespace

QCommandLineOption matchOption()
{
    return QCommandLineOption(
        QStringLiteral("match"),
        QCoreApplication::translate("typeshelf-cli", "Only the fonts whose name contains every word of WORDS, each anywhere in the "
                       "name, letter case and accents ignored (\"noto mono\" finds \"Noto Sans Mono\"), "
                       "as the window's find field. A report's title then ends in \"(filtered)\"; "
                       "report and print refuse to make a report of no fonts (status 1). "
                       "Default: every font."),
        QStringLiteral("WORDS"));
}

QCommandLineOption layoutOption()
{
    return QCommandLineOption(
        QStringLiteral("layout"),
        QCoreApplication::translate("typeshelf-cli", "What the pages show: each font's block (catalogue, the default), each font's "
                       "proof on pages of its own: details, waterfall, features, instances, coverage "
                       "and characters (proof), or one text in every font (compare)."),
        QStringLiteral("catalogue|proof|compare"));
}

std::optional<int> readLayoutOption(const VerbParser &verb, ReportLayout &layout, CliStreams io)
{
    if (!verb.values().isSet(QStringLiteral("layout")))
        return std::nullopt;
    const QString value = verb.values().value(QStringLiteral("layout"));
    const std::optional<ReportLayout> chosen = reportLayoutFromName(value);
    if (!chosen)
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Layout '%1' is not one of %2")
                                       .arg(value, reportLayoutNames().join(QLatin1String(", "))));
    layout = *chosen;
    return std::nullopt;
}

QCommandLineOption sizesOption()
{
    return QCommandLineOption(QStringLiteral("sizes"),
                              QStringLiteral("The compare layout's sizes in points, in order, separated by "
                                             "commas, each %1 to %2 (default 12,24,48).")
                                  .arg(SampleSettings::kMinSize)
                                  .arg(SampleSettings::kMaxSize),
                              QStringLiteral("N,N,..."));
}

std::optional<int> readSizesOption(const VerbParser &verb, SampleSettings &settings, CliStreams io)
{
    if (!verb.values().isSet(QStringLiteral("sizes")))
        return std::nullopt;
    const QString value = verb.values().value(QStringLiteral("sizes"));
    QList<int> sizes;
    for (const QString &part : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (!ok)
            return verb.usageError(io, QStringLiteral("Sizes '%1' are not whole numbers separated by commas").arg(value));
        if (!SampleSettings::sizeInRange(size))
            return verb.usageError(io, QStringLiteral("Size %1 is outside %2 to %3 points")
                                           .arg(size)
                                           .arg(SampleSettings::kMinSize)
                                           .arg(SampleSettings::kMaxSize));
        sizes.append(size);
    }
    settings.compareSizes = sizes;
    return std::nullopt;
}

QList<QCommandLineOption> sampleOptions()
{
    return QList<QCommandLineOption>{
        QCommandLineOption(QStringLiteral("size"),
                           QCoreApplication::translate("typeshelf-cli", "Sample size in points, %1 to %2 (default %3).")
                               .arg(SampleSettings::kMinSize)
                               .arg(SampleSettings::kMaxSize)
                               .arg(SampleSettings::kDefaultSize),
                           QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("style"),
                           QCoreApplication::translate("typeshelf-cli", "Sample styles: %1 (default all).").arg(styleNames().join(QLatin1String(", "))),
                           QStringLiteral("STYLE")),
        QCommandLineOption(QStringLiteral("text"),
                           QCoreApplication::translate("typeshelf-cli", "Sample text (default the alphabet and the digits)."),
                           QStringLiteral("TEXT")),
        QCommandLineOption(QStringLiteral("missing"),
                           QCoreApplication::translate("typeshelf-cli", "Fonts lacking characters of the text: a sample in their own "
                                          "script (own, the default), the text anyway (text), or left "
                                          "out (hide)."),
                           QStringLiteral("own|text|hide")),
        QCommandLineOption(QStringLiteral("script-line"),
                           QCoreApplication::translate("typeshelf-cli", "Fonts that draw the text but are made for another script (CJK, "
                                          "Arabic, Indic fonts that also carry Latin) add a line in that "
                                          "script, marked in their header (default: off).")),
        QCommandLineOption(QStringLiteral("details"),
                           QCoreApplication::translate("typeshelf-cli", "A line of each font's details under its header: the file's name, "
                                          "format, version and licence (default: none).")),
    } + selectionOptions();
}

std::optional<int> readSampleOptions(const VerbParser &verb, SampleSettings &settings, CliStreams io)
{
    const QCommandLineParser &values = verb.values();
    if (values.isSet(QStringLiteral("text")))
        settings.text = values.value(QStringLiteral("text"));
    if (values.isSet(QStringLiteral("size"))) {
        const QString value = values.value(QStringLiteral("size"));
        bool ok = false;
        const int size = value.toInt(&ok);
        if (!ok)
            return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Size '%1' is not a whole number").arg(value));
        if (!SampleSettings::sizeInRange(size))
            return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Size %1 is outside %2 to %3 points")
                                           .arg(size)
                                           .arg(SampleSettings::kMinSize)
                                           .arg(SampleSettings::kMaxSize));
        settings.size = size;
    }
    if (values.isSet(QStringLiteral("style"))) {
        const QString value = values.value(QStringLiteral("style"));
        settings.styleChoice = int(styleNames().indexOf(value.toLower()));
        if (settings.styleChoice < 0)
            return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Style '%1' is not one of %2")
                                           .arg(value, styleNames().join(QLatin1String(", "))));
    }
    settings.detailsLines = values.isSet(QStringLiteral("details"));
    if (values.isSet(QStringLiteral("missing"))) {
        const QString value = values.value(QStringLiteral("missing"));
        const std::optional<MissingGlyphs> missing = missingGlyphsFromName(value);
        if (!missing)
            return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Missing '%1' is not one of own, text, hide").arg(value));
        settings.missing = *missing;
    }
    if (values.isSet(QStringLiteral("script-line")))
        settings.scriptLine = true;
    return readSelectionOptions(verb, settings, io);
}
