#include "Cli.h"

#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrinterSource.h"
#include "Failure.h"
#include "FontconfigFontSource.h"

VerbParser printersVerb()
{
    return VerbParser(QStringLiteral("printers"), QString(),
                      QCoreApplication::translate("typeshelf-cli", "The printer names, one a line, in the print system's order."));
}

VerbParser probeVerb()
{
    VerbParser verb(QStringLiteral("probe"), QStringLiteral("NAME..."),
                    QCoreApplication::translate("typeshelf-cli", "Per NAME one line: NAME, a tab, 'TrueType' or '-', a tab, the character-set "
                                   "code in decimal (0 ANSI, 2 symbol, 128 Shift-JIS...), a tab, the languages the "
                                   "face covers as fontconfig's tags joined by commas ('-' for none: symbol and "
                                   "private-use faces). A name the system lacks is measured through its "
                                   "substitute."));
    verb.addPositional(QStringLiteral("NAME"), QCoreApplication::translate("typeshelf-cli", "A font name, as the lists show it."),
                       QStringLiteral("NAME..."));
    return verb;
}

namespace {

// The printer names; false, after an error line, when the print system could not be asked.
bool listPrinters(const CupsClient &cups, CupsPrinterSource &printers, QStringList &names, CliStreams io)
{
    const Result<QStringList> listed = printers.printerNames();
    if (listed) {
        names = *listed;
        return true;
    }
    cliFailure(io, QStringLiteral("%1 (%2)").arg(listed.failure().message(), cliEscaped(cups.serverName())));
    return false;
}

} // namespace

std::optional<int> readPrinterFonts(const VerbParser &verb, const QString &indexText, CliStreams io,
                                    FontSource &fonts, FontNameList &list, QString *printerName)
{
    bool ok = false;
    const int index = indexText.toInt(&ok);
    if (!ok)
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Printer index '%1' is not a whole number").arg(indexText));
    CupsClient cups;
    CupsPrinterSource printers(cups);
    QStringList names;
    if (!listPrinters(cups, printers, names, io))
        return 1;
    if (index < 0 || index >= names.size())
        return cliFailure(io, (names.size() == 1
                                   ? QCoreApplication::translate("typeshelf-cli", "No printer at index %1 (%2 printer found)")
                                   : QCoreApplication::translate("typeshelf-cli", "No printer at index %1 (%2 printers found)"))
                                  .arg(index)
                                  .arg(names.size()));
    if (const Outcome reloaded = reloadPrinterFonts(list, printers, fonts, index); !reloaded)
        return cliFailure(io, QStringLiteral("%1 (%2)").arg(reloaded.failure().message(), cliEscaped(names.at(index))));
    if (printerName)
        *printerName = names.at(index);
    return std::nullopt;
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
    if (names.isEmpty())
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Probe needs at least one NAME"));
    FontconfigFontSource fonts;
    for (const QString &name : names) {
        const ProbeResult result = fonts.probe(name);
        QStringList languages = fonts.coverage(name).languageTags();
        languages.sort();
        io.out << cliEscaped(name) << '\t' << (result.trueType ? "TrueType" : "-") << '\t'
               << int(result.charSet) << '\t'
               << (languages.isEmpty() ? QStringLiteral("-") : languages.join(QLatin1Char(','))) << '\n';
    }
    io.out.flush();
    return 0;
}
