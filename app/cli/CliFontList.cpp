#include "Cli.h"

#include "Catalogue.h"
#include "FontChoice.h"
#include "FontconfigFontSource.h"
#include "FontconfigListingSource.h"
#include "SampleSettings.h"

VerbParser fontsVerb()
{
    VerbParser verb(QStringLiteral("fonts"),
                    QStringLiteral("[--printer INDEX | --covering TEXT] [--match WORDS] [--where FACETS] "
                                   "[--families] [--names-from FILE]"),
                    QCoreApplication::translate("typeshelf-cli", "The screen font list: \"Default\" and every font family of the display, one "
                                   "name a line, in list order (locale collation, letter case ignored, each name "
                                   "once). Names are written one a line with \\\\, \\t, \\n, \\r and \\xHH for a "
                                   "backslash and control characters, so a line is always one name."));
    verb.addOptions({
        QCommandLineOption(QStringLiteral("printer"),
                           QCoreApplication::translate("typeshelf-cli", "Selects the printer at INDEX (0 = the first line of 'printers') and "
                                          "lists its fonts instead: its resident fonts and the system's "
                                          "scalable families, sorted the same way."),
                           QStringLiteral("INDEX")),
        QCommandLineOption(QStringLiteral("covering"),
                           QCoreApplication::translate("typeshelf-cli", "Only the screen fonts whose face has a glyph for every character of "
                                          "TEXT (spaces and controls need none)."),
                           QStringLiteral("TEXT")),
    });
    verb.addOptions(selectionOptions());
    return verb;
}

// One name a line: the same escaping as a saved name list, so `fonts` output reads back
// through --names-from; the bidirectional controls too, which would turn the terminal's line
// around ("\u202e"), read back the same way.
QString cliEscaped(const QString &name)
{
    const QString escaped = escapedName(name);
    QString out;
    out.reserve(escaped.size());
    for (const QChar c : escaped) {
        const char16_t code = c.unicode();
        const bool bidi = (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069)
            || code == 0x200e || code == 0x200f || code == 0x061c;
        if (bidi)
            out += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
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

// The screen list from the listing source. Of names that collate alike the spelling that
// fontconfig's own list gives first stays, and the listing source has another order: a list
// that met such names is made again from fontconfig's list.
void fillListedScreen(FontNameList &list, FontconfigListingSource &fonts, const SampleSettings &choice)
{
    if (choice.families) {
        fillFamilyList(list, fonts);
    } else if (fillScreenFontList(list, fonts) > 0) {
        list.clear();
        fillScreenFontList(list, fonts.full());
    }
}

} // namespace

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
    if (printer && covering)
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "--printer and --covering cannot be combined"));
    if (printer && choice.families)
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "--printer and --families cannot be combined: a printer's fonts are names, not faces"));

    // A listing needs names and faces alone: the listing source reads them from fontconfig's
    // own patterns, and leaves probes, families and facet tables to a full source.
    FontconfigListingSource fonts;
    FontNameList list;
    if (printer) {
        if (const auto status = readPrinterFonts(verb, values.value(QStringLiteral("printer")), io, fonts, list))
            return *status;
        return printList(list, choice, fonts, io);
    }
    fillListedScreen(list, fonts, choice);
    if (!covering)
        return printList(list, choice, fonts, io);
    const QString text = values.value(QStringLiteral("covering"));
    QStringList names;
    if (const auto status = selectNames(list, choice, fonts, names, io))
        return *status;
    // The fonts a report of that text with the "hide" choice shows: fontBlock's first step,
    // taken alone, since naming a font needs none of its block (probe, style faces).
    for (const QString &name : std::as_const(names)) {
        if (drawsWholeText(fonts.coverage(name), text))
            io.out << cliEscaped(name) << '\n';
    }
    io.out.flush();
    return 0;
}
