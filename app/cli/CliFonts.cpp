/*
 * Runs the commands that list screen fonts, list printers and measure named fonts, and loads a
 * printer's fonts for both the fonts and the report command. A run parses its arguments first and
 * ends there for help or wrong usage. The fonts command then fills a FontNameList from the screen
 * or from a printer, narrows it by the shared selection options and writes the escaped names one a
 * line. Helpers hand back a status only when the run must stop, and the caller returns it
 * unchanged.
 */
#include "Cli.h"

#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrinterSource.h"
#include "Failure.h"
#include "FontSample.h"
#include "FontChoice.h"
#include "FontconfigFontSource.h"
#include "SampleSettings.h"

VerbParser fontsVerb()
{
    VerbParser verb(QStringLiteral("fonts"),
                    QStringLiteral("[--printer INDEX | --covering TEXT] [--match WORDS] [--where FACETS] "
                                   "[--families] [--names-from FILE]"),
                    QStringLiteral("The screen font list: \"Default\" and every font family of the display, one "
                                   "name a line, in list order (locale collation, letter case ignored, each name "
                                   "once). Names are written one a line with \\\\, \\t, \\n, \\r and \\xHH for a "
                                   "backslash and control characters, so a line is always one name."));
    verb.addOptions({
        QCommandLineOption(QStringLiteral("printer"),
                           QStringLiteral("Selects the printer at INDEX (0 = the first line of 'printers') and "
                                          "lists its fonts instead: its resident fonts and the system's "
                                          "scalable families, sorted the same way."),
                           QStringLiteral("INDEX")),
        QCommandLineOption(QStringLiteral("covering"),
                           QStringLiteral("Only the screen fonts whose face has a glyph for every character of "
                                          "TEXT (spaces and controls need none)."),
                           QStringLiteral("TEXT")),
    });
    verb.addOptions(selectionOptions());
    return verb;
}

VerbParser printersVerb()
{
    return VerbParser(QStringLiteral("printers"), QString(),
                      QStringLiteral("The printer names, one a line, in the print system's order."));
}

VerbParser probeVerb()
{
    VerbParser verb(QStringLiteral("probe"), QStringLiteral("NAME..."),
                    QStringLiteral("Per NAME one line: NAME, a tab, 'TrueType' or '-', a tab, the character-set "
                                   "code in decimal (0 ANSI, 2 symbol, 128 Shift-JIS...), a tab, the languages the "
                                   "face covers as fontconfig's tags joined by commas ('-' for none: symbol and "
                                   "private-use faces). A name the system lacks is measured through its "
                                   "substitute."));
    verb.addPositional(QStringLiteral("NAME"), QStringLiteral("A font name, as the lists show it."),
                       QStringLiteral("NAME..."));
    return verb;
}

// One name a line: the same escaping as a saved name list, so `fonts` output reads back
// through --names-from.
QString cliEscaped(const QString &name)
{
    return escapedName(name);
}

namespace {

int printList(const FontNameList &list, const SampleSettings &choice, FontSource &fonts, CliStreams io)
{
    QStringList names;
    if (const auto status = selectNames(list, choice, fonts, names, io))
        return *status;
    for (const QString &name : std::as_const(names))
        io.out << cliEscaped(name) << '\n';
    io.out.flush();
    return 0;
}

// The printer names; false, after an error line, when the print system does not answer.
bool listPrinters(const CupsClient &cups, CupsPrinterSource &printers, QStringList &names, CliStreams io)
{
    names = printers.printerNames();
    // Asked after the names are fetched, because an empty list alone does not tell a print system
    // without printers from a silent one. With an answer, an empty list counts as success.
    if (printers.serverAnswered())
        return true;
    cliFailure(io, QStringLiteral("The print system at %1 does not answer").arg(cups.serverName()));
    return false;
}

} // namespace

// Works in stages, each ending the command on failure: the text must be a whole number (else
// status 2), the print system must answer, the index must lie in its list, and the fonts must load
// (else status 1). With three printers, "2x" gives 2, while "3" gives 1 with "No printer at index
// 3 (3 printers found)". A negative number passes the first stage and fails the range check.
std::optional<int> readPrinterFonts(const VerbParser &verb, const QString &indexText, CliStreams io,
                                    FontSource &fonts, FontNameList &list, QString *printerName)
{
    bool ok = false;
    const int index = indexText.toInt(&ok);
    if (!ok)
        return verb.usageError(io, QStringLiteral("Printer index '%1' is not a whole number").arg(indexText));
    CupsClient cups;
    CupsPrinterSource printers(cups);
    QStringList names;
    if (!listPrinters(cups, printers, names, io))
        return 1;
    if (index < 0 || index >= names.size())
        return cliFailure(io, QStringLiteral("No printer at index %1 (%2 %3 found)")
                                  .arg(index)
                                  .arg(names.size())
                                  .arg(names.size() == 1 ? QStringLiteral("printer") : QStringLiteral("printers")));
    try {
        // This call reports trouble by throwing Failure. It is caught here so that the command
        // ends with an error line and status 1, like the other failures, instead of an exception
        // leaving the function.
        reloadPrinterFonts(list, printers, fonts, index);
    } catch (const Failure &failure) {
        return cliFailure(io, QStringLiteral("%1 (%2)").arg(failure.message(), cliEscaped(names.at(index))));
    }
    // Written only on success, so a caller's string keeps its value on every failure.
    if (printerName)
        *printerName = names.at(index);
    return std::nullopt;
}

int runFontsCommand(const QStringList &args, CliStreams io)
{
    VerbParser verb = fontsVerb();
    if (const auto status = verb.parse(args, io))
        return *status;
    const QCommandLineParser &values = verb.values();
    SampleSettings choice;
    if (const auto status = readSelectionOptions(verb, choice, io))
        return *status;
    const bool printer = values.isSet(QStringLiteral("printer"));
    const bool covering = values.isSet(QStringLiteral("covering"));
    // Both combinations are refused before a font source is made or the print system is asked, so
    // wrong usage costs no lookup and gives 2 even when no printer answers.
    if (printer && covering)
        return verb.usageError(io, QStringLiteral("--printer and --covering cannot be combined"));
    if (printer && choice.families)
        return verb.usageError(io, QStringLiteral("--printer and --families cannot be combined"));

    FontconfigFontSource fonts;
    FontNameList list;
    if (printer) {
        if (const auto status = readPrinterFonts(verb, values.value(QStringLiteral("printer")), io, fonts, list))
            return *status;
        // choice.families is false on this path, so the words of --match are tested against the
        // printer list's own names.
        return printList(list, choice, fonts, io);
    }
    fillScreenList(list, fonts, choice);
    if (!covering)
        return printList(list, choice, fonts, io);
    const QString text = values.value(QStringLiteral("covering"));
    QStringList names;
    // The selection narrows the list first, so coverage is looked up only for the names that
    // remain. These names are not printed yet: the loop below drops more of them.
    if (const auto status = selectNames(list, choice, fonts, names, io))
        return *status;
    // The fonts a report of that text with the "hide" choice shows: fontBlock's first step,
    // taken alone, since naming a font needs none of its block (probe, style faces).
    for (const QString &name : std::as_const(names)) {
        if (chooseFontSample(fonts.coverage(name), text, MissingGlyphs::Hide).kind != FontSample::Kind::Hidden)
            io.out << cliEscaped(name) << '\n';
    }
    io.out.flush();
    return 0;
}

int runPrintersCommand(const QStringList &args, CliStreams io)
{
    VerbParser verb = printersVerb();
    if (const auto status = verb.parse(args, io))
        return *status;
    CupsClient cups;
    CupsPrinterSource printers(cups);
    QStringList names;
    if (!listPrinters(cups, printers, names, io))
        return 1;
    for (const QString &name : names)
        io.out << cliEscaped(name) << '\n';
    io.out.flush();
    return 0;
}

int runProbeCommand(const QStringList &args, CliStreams io)
{
    VerbParser verb = probeVerb();
    if (const auto status = verb.parse(args, io))
        return *status;
    const QStringList names = verb.values().positionalArguments();
    // Without this check an empty command line would print nothing and still return 0.
    if (names.isEmpty())
        return verb.usageError(io, QStringLiteral("Probe needs at least one NAME"));
    FontconfigFontSource fonts;
    for (const QString &name : names) {
        const ProbeResult result = fonts.probe(name);
        QStringList languages = fonts.coverage(name).languageTags();
        // Sorted so that the line does not depend on the order in which the tags arrive: "pl" and
        // "el" come out as "el,pl".
        languages.sort();
        // Four fields are written even when there is nothing to tell, so a reader can split on
        // tabs. A face that is not TrueType, with character set 0 and no languages, gives the
        // name, "-", "0" and "-". Escaping the name keeps a tab inside it from adding a field.
        io.out << cliEscaped(name) << '\t' << (result.trueType ? "TrueType" : "-") << '\t'
               << int(result.charSet) << '\t'
               << (languages.isEmpty() ? QStringLiteral("-") : languages.join(QLatin1Char(','))) << '\n';
    }
    io.out.flush();
    return 0;
}
