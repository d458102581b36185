#pragma once

#include <QStringList>
#include <QTextStream>

// One subcommand of typeshelf-cli. args excludes the program and subcommand names.
// Results go to out, one clear error line to err; the return value is the exit status.
struct CliStreams
{
    QTextStream &out;
    QTextStream &err;
};

int runFontsCommand(const QStringList &args, CliStreams io);     // fonts [--printer INDEX]
int runPrintersCommand(const QStringList &args, CliStreams io);  // printers
int runProbeCommand(const QStringList &args, CliStreams io);     // probe NAME...
int runReportCommand(const QStringList &args, CliStreams io);    // report --pdf FILE | --html FILE ...
int runPrintCommand(const QStringList &args, CliStreams io);     // print [--copies N]
int runVersionCommand(const QStringList &args, CliStreams io);   // version [FILE]

class FontNameList;
struct SampleSettings;

// The sample options that report and print share: --size (within the window's size range),
// --style, --text, --missing. applySampleOption returns 0, or 2 after one error line.
bool isSampleOption(const QString &option);
int applySampleOption(const QString &option, const QString &value, SampleSettings &settings, CliStreams io);
QString sampleOptionsHelp();
class FontSource;

// A name as one unambiguous piece of a line: a backslash becomes "\\", a tab "\t", a line
// feed "\n", a carriage return "\r", every other control character (C0, DEL, C1) and the line
// and paragraph separators "\xHH" or "\uHHHH". Everything else stays as it is.
QString cliEscaped(const QString &name);

// Reads the fonts of the printer at the index given as text, exactly as the window's printer
// reload does. Returns 0, or the exit status after one error line has been written.
int readPrinterFonts(const QString &indexText, CliStreams io, FontSource &fonts, FontNameList &list,
                     QString *printerName = nullptr);

// Takes every "--match WORDS" out of args (the last one counts). Returns 0, or 2 after one
// usage error line.
int takeMatchOption(QStringList &args, QString &words, CliStreams io);
// The list's names that WORDS match by the find field's rule (FontFilter), in list order;
// every name when WORDS holds no word.
QStringList matchingNames(const FontNameList &list, const QString &words);

// Help text of each subcommand group, shown by --help.
QString fontsCommandHelp();
QString reportCommandHelp();
QString printCommandHelp();
QString versionCommandHelp();
QString matchOptionHelp();
