#include "Cli.h"

#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrinterSource.h"
#include "Failure.h"
#include "FontconfigFontSource.h"

QString fontsCommandHelp()
{
    return QStringLiteral(
        "  fonts              the screen font list: \"Default\" and every font family of the\n"
        "                     display, one name a line, in list order (locale collation,\n"
        "                     letter case ignored, each name once)\n"
        "  fonts --covering TEXT\n"
        "                     the screen fonts whose face has a glyph for every character of\n"
        "                     TEXT (spaces and controls need none), in list order\n"
        "  fonts --printer INDEX\n"
        "                     selects the printer at INDEX (0 = first line of 'printers') and\n"
        "                     prints its font list: its resident fonts and the system's\n"
        "                     scalable families, sorted the same way\n"
        "  printers           the printer names, one a line, in the print system's order\n"
        "  probe NAME...      per NAME one line: NAME, a tab, 'TrueType' or '-', a tab, the\n"
        "                     character-set code in decimal (0 ANSI, 2 symbol, 128 Shift-JIS...),\n"
        "                     a tab, the languages the face covers as fontconfig's tags joined\n"
        "                     by commas ('-' for none: symbol and private-use faces);\n"
        "                     a name the system lacks is measured through its substitute\n"
        "                     Names are written one a line with \\\\, \\t, \\n, \\r and \\xHH for a\n"
        "                     backslash and control characters, so a line is always one name.\n"
        "                     Errors: one line on standard error and a non-zero status\n"
        "                     (1: no such printer, print system unreachable; 2: wrong usage).\n");
}

QString cliEscaped(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (code == u'\\')
            out += QLatin1String("\\\\");
        else if (code == u'\t')
            out += QLatin1String("\\t");
        else if (code == u'\n')
            out += QLatin1String("\\n");
        else if (code == u'\r')
            out += QLatin1String("\\r");
        else if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            out += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (code == 0x2028 || code == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

namespace {

void printList(const FontNameList &list, const QString &match, CliStreams io)
{
    for (const QString &name : matchingNames(list, match))
        io.out << cliEscaped(name) << '\n';
    io.out.flush();
}

// The printer names; false, after an error line, when the print system does not answer.
bool listPrinters(const CupsClient &cups, CupsPrinterSource &printers, QStringList &names, CliStreams io)
{
    names = printers.printerNames();
    if (printers.serverAnswered())
        return true;
    io.err << "typeshelf-cli: the print system at " << cups.serverName() << " does not answer\n";
    return false;
}

} // namespace

int readPrinterFonts(const QString &indexText, CliStreams io, FontSource &fonts, FontNameList &list,
                     QString *printerName)
{
    bool ok = false;
    const int index = indexText.toInt(&ok);
    if (!ok) {
        io.err << "typeshelf-cli: printer index '" << indexText << "' is not a whole number\n";
        return 2;
    }
    CupsClient cups;
    CupsPrinterSource printers(cups);
    QStringList names;
    if (!listPrinters(cups, printers, names, io))
        return 1;
    if (index < 0 || index >= names.size()) {
        io.err << "typeshelf-cli: no printer at index " << index << " (" << names.size()
               << (names.size() == 1 ? " printer" : " printers") << " found)\n";
        return 1;
    }
    try {
        reloadPrinterFonts(list, printers, fonts, index);
    } catch (const Failure &failure) {
        io.err << "typeshelf-cli: " << failure.message() << " (" << cliEscaped(names.at(index)) << ")\n";
        return 1;
    }
    if (printerName)
        *printerName = names.at(index);
    return 0;
}

int runFontsCommand(const QStringList &options, CliStreams io)
{
    QStringList args = options;
    QString match;
    if (const int status = takeMatchOption(args, match, io))
        return status;
    if (args.isEmpty()) {
        FontconfigFontSource fonts;
        FontNameList list;
        fillScreenFontList(list, fonts);
        printList(list, match, io);
        return 0;
    }
    if (args.size() == 2 && args.first() == QLatin1String("--covering")) {
        FontconfigFontSource fonts;
        FontNameList list;
        fillScreenFontList(list, fonts);
        for (const QString &name : matchingNames(list, match)) {
            if (fonts.coverage(name).characters.containsAll(args.at(1)))
                io.out << cliEscaped(name) << '\n';
        }
        io.out.flush();
        return 0;
    }
    if (args.size() != 2 || args.first() != QLatin1String("--printer")) {
        io.err << "typeshelf-cli: usage: fonts [--printer INDEX | --covering TEXT] [--match WORDS]\n";
        return 2;
    }
    FontconfigFontSource fonts;
    FontNameList list;
    if (const int status = readPrinterFonts(args.at(1), io, fonts, list))
        return status;
    printList(list, match, io);
    return 0;
}

int runPrintersCommand(const QStringList &args, CliStreams io)
{
    if (!args.isEmpty()) {
        io.err << "typeshelf-cli: 'printers' takes no arguments\n";
        return 2;
    }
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
    if (args.isEmpty()) {
        io.err << "typeshelf-cli: usage: probe NAME...\n";
        return 2;
    }
    FontconfigFontSource fonts;
    for (const QString &name : args) {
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
