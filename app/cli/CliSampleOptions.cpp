#include "Cli.h"

#include "SampleSettings.h"

namespace {

int styleIndex(const QString &name)
{
    static const QStringList names{"all", "regular", "bold", "bold-italic", "italic"};
    return int(names.indexOf(name.toLower()));
}

} // namespace

QString sampleOptionsHelp()
{
    return QStringLiteral(
        "                     --size N      sample size in points, %1 to %2 (default %3)\n"
        "                     --style STYLE all, regular, bold, bold-italic or italic (default all)\n"
        "                     --text TEXT   sample text (default the alphabet and the digits)\n"
        "                     --missing own|text|hide\n"
        "                                   fonts lacking characters of the text: a sample in\n"
        "                                   their own script (own, the default), the text anyway\n"
        "                                   (text), or left out (hide)\n")
        .arg(SampleSettings::kMinSize)
        .arg(SampleSettings::kMaxSize)
        .arg(SampleSettings::kDefaultSize);
}

bool isSampleOption(const QString &option)
{
    return option == QLatin1String("--size") || option == QLatin1String("--style")
        || option == QLatin1String("--text") || option == QLatin1String("--missing");
}

int applySampleOption(const QString &option, const QString &value, SampleSettings &settings, CliStreams io)
{
    if (option == QLatin1String("--text")) {
        settings.text = value;
    } else if (option == QLatin1String("--size")) {
        bool ok = false;
        const int size = value.toInt(&ok);
        if (!ok) {
            io.err << "typeshelf-cli: size '" << value << "' is not a whole number\n";
            return 2;
        }
        if (!SampleSettings::sizeInRange(size)) {
            io.err << "typeshelf-cli: size " << size << " is outside " << SampleSettings::kMinSize
                   << " to " << SampleSettings::kMaxSize << " points\n";
            return 2;
        }
        settings.size = size;
    } else if (option == QLatin1String("--style")) {
        settings.styleChoice = styleIndex(value);
        if (settings.styleChoice < 0) {
            io.err << "typeshelf-cli: style '" << value
                   << "' is not one of all, regular, bold, bold-italic, italic\n";
            return 2;
        }
    } else if (option == QLatin1String("--missing")) {
        const std::optional<MissingGlyphs> missing = missingGlyphsFromName(value);
        if (!missing) {
            io.err << "typeshelf-cli: missing '" << value << "' is not one of own, text, hide\n";
            return 2;
        }
        settings.missing = *missing;
    } else {
        return 2;
    }
    return 0;
}
