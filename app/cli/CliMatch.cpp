#include "Cli.h"

#include "FontFilter.h"
#include "FontNameList.h"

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
