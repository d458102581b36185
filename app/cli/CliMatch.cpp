#include "Cli.h"

#include "FontFilter.h"
#include "FontNameList.h"

int takeMatchOption(QStringList &args, QString &words, CliStreams io)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) != QLatin1String("--match"))
            continue;
        if (i + 1 >= args.size()) {
            io.err << "typeshelf-cli: --match needs the words to look for\n";
            return 2;
        }
        words = args.at(i + 1);
        args.remove(i, 2);
        --i;
    }
    return 0;
}

QStringList matchingNames(const FontNameList &list, const QString &words)
{
    const FontFilter filter(words);
    if (!filter.isActive())
        return list.names();
    QStringList names;
    for (const int i : matchingPositions(list.foldedNames(), filter))
        names.append(list.names().at(i));
    return names;
}

QString matchOptionHelp()
{
    return QStringLiteral(
        "  --match WORDS      (fonts, report, print) only the fonts whose name contains every\n"
        "                     word of WORDS, each anywhere in the name, letter case and accents\n"
        "                     ignored (\"noto mono\" finds \"Noto Sans Mono\"), as the window's\n"
        "                     find field; the report's title then ends in \"(filtered)\".\n"
        "                     report and print refuse to make a report of no fonts (status 1).\n");
}
