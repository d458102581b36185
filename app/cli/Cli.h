#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>

// Where a command writes: results to out, one error line (sentence case, after
// "typeshelf-cli: ") to err. Exit status: 0 done, 1 failed (file not written, no such printer,
// print system silent), 2 wrong usage.
struct CliStreams
{
    QTextStream &out;
    QTextStream &err;
};

// One error line of a failed command; returns 1.
int cliFailure(CliStreams io, const QString &message);

// One verb's command line: its options, the help generated from them, and one usage-error
// line. Every verb parses through one of these.
class VerbParser
{
public:
    // syntax follows the verb on the usage line ("[--printer INDEX | --covering TEXT]").
    VerbParser(const QString &verb, const QString &syntax, const QString &description);

    void addOption(const QCommandLineOption &option);
    void addOptions(const QList<QCommandLineOption> &options);
    void addPositional(const QString &name, const QString &description, const QString &syntax);

    // Reads args (after the verb). Nothing when the command goes on; otherwise its exit status,
    // after the help (0, for --help) or one usage-error line (2).
    std::optional<int> parse(const QStringList &args, CliStreams io);
    // One usage-error line naming the verb's usage; returns 2.
    int usageError(CliStreams io, const QString &message) const;

    const QCommandLineParser &values() const { return *m_parser; }
    QString usageLine() const;
    QString help() const;   // usage line, description, options, arguments

private:
    QString m_verb, m_syntax;
    std::unique_ptr<QCommandLineParser> m_parser;
    bool m_takesArguments = false;
};

// The verbs. args excludes the program and verb names; the result is the exit status.
int runFontsCommand(const QStringList &args, CliStreams io);
int runPrintersCommand(const QStringList &args, CliStreams io);
int runProbeCommand(const QStringList &args, CliStreams io);
int runReportCommand(const QStringList &args, CliStreams io);
int runPrintCommand(const QStringList &args, CliStreams io);
int runVersionCommand(const QStringList &args, CliStreams io);
int runInfoCommand(const QStringList &args, CliStreams io);

// Each verb's parser, for its own run and for the program's --help.
VerbParser fontsVerb();
VerbParser printersVerb();
VerbParser probeVerb();
VerbParser reportVerb();
VerbParser printVerb();
VerbParser versionVerb();
VerbParser infoVerb();

class FacetTable;
class FontNameList;
class FontSource;
struct SampleSettings;

// The sample options that report and print share: --size (within the window's size range),
// --style, --text, --missing, and the choice of fonts (selectionOptions()).
QList<QCommandLineOption> sampleOptions();
// Reads them into settings (the match words into settings.filter). Nothing when they are
// sound; otherwise 2, after one usage-error line.
std::optional<int> readSampleOptions(const VerbParser &verb, SampleSettings &settings, CliStreams io);

// --layout catalogue|proof|compare, which report and print share (ReportLayout.h).
QCommandLineOption layoutOption();
// Reads it into layout (left as it is when not given). Nothing when sound; otherwise 2, after
// one usage-error line.
enum class ReportLayout;
std::optional<int> readLayoutOption(const VerbParser &verb, ReportLayout &layout, CliStreams io);
// --sizes N,N,...: the Compare layout's sizes (SampleSettings::compareSizes), each 6 to 72.
QCommandLineOption sizesOption();
std::optional<int> readSizesOption(const VerbParser &verb, SampleSettings &settings, CliStreams io);

QCommandLineOption matchOption();
// The choice of fonts that fonts, report and print share: --match WORDS, --where FACETS,
// --families, --names-from FILE.
QList<QCommandLineOption> selectionOptions();
// Reads them into settings.filter, .where (as FacetQuery::text() writes it), .families and
// .namesFrom. Nothing when they are sound; otherwise 2, after one usage-error line (facets that
// do not read).
std::optional<int> readSelectionOptions(const VerbParser &verb, SampleSettings &settings, CliStreams io);
// The list's names that the settings' choice keeps, in list order (in the families view, the
// families with a face chosen); the facets read for it go to facets when given. Nothing when
// read; otherwise 1 after one error line (a names file that cannot be read).
std::optional<int> selectNames(const FontNameList &list, const SampleSettings &settings, FontSource &fonts,
                               QStringList &names, CliStreams io, std::shared_ptr<FacetTable> *facets = nullptr);
// The screen list the settings show: every name, or the typographic families (--families).
void fillScreenList(FontNameList &list, FontSource &fonts, const SampleSettings &settings);
// Whether the settings narrow the list at all.
bool selectionActive(const SampleSettings &settings);

// A name as one unambiguous piece of a line: a backslash becomes "\\", a tab "\t", a line
// feed "\n", a carriage return "\r", every other control character (C0, DEL, C1) and the line
// and paragraph separators and the bidirectional controls (U+061C, U+200E/F, U+202A–202E,
// U+2066–2069) "\xHH" or "\uHHHH". Everything else stays as it is.
QString cliEscaped(const QString &name);

// Reads the fonts of the printer at the index given as text, exactly as the window's printer
// reload does. Nothing when read; otherwise the exit status after one error line.
std::optional<int> readPrinterFonts(const VerbParser &verb, const QString &indexText, CliStreams io,
                                    FontSource &fonts, FontNameList &list, QString *printerName = nullptr);

// The list's names that WORDS match by the find field's rule (FontFilter), in list order;
// every name when WORDS holds no word.
QStringList matchingNames(const FontNameList &list, const QString &words);
