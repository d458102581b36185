#include "QtFontStart.h"

#include <QFontDatabase>
#include <QSet>

#include <fontconfig/fontconfig.h>

namespace {

bool narrowed = false;
QString widenWith;   // a face file Qt can add and take out again

// Every face file of the families, as the installed configuration lists them.
QStringList faceFiles(const QStringList &families)
{
    QStringList files;
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    for (const QString &family : families) {
        FcPattern *pattern = FcPatternCreate();
        const QByteArray utf8 = family.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
        FcFontSet *set = FcFontList(nullptr, pattern, objects);
        int found = 0;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8 *file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                const QString path = QString::fromUtf8(reinterpret_cast<const char *>(file));
                if (!files.contains(path))
                    files.append(path);
                ++found;
            }
        }
        if (set)
            FcFontSetDestroy(set);
        FcPatternDestroy(pattern);
        if (found == 0) {
            files.clear();
            break;
        }
    }
    FcObjectSetDestroy(objects);
    return files;
}

} // namespace

bool narrowQtFontDatabase(const QStringList &families)
{
    if (narrowed || families.isEmpty() || !FcInit())
        return false;
    const QStringList files = faceFiles(families);
    if (files.isEmpty())
        return false;
    FcConfig *installed = FcConfigReference(nullptr);
    FcConfig *narrow = FcConfigCreate();
    bool ok = installed && narrow;
    for (const QString &file : files)
        ok = ok && FcConfigAppFontAddFile(narrow, reinterpret_cast<const FcChar8 *>(file.toUtf8().constData()));
    if (ok && FcConfigSetCurrent(narrow)) {
        QFontDatabase::families();   // Qt reads its list now, from the narrow configuration
        FcConfigSetCurrent(installed);
        narrowed = true;
        widenWith = files.constFirst();
    }
    if (narrow)
        FcConfigDestroy(narrow);
    if (installed)
        FcConfigDestroy(installed);
    return narrowed;
}

bool qtFontDatabaseNarrowed()
{
    return narrowed;
}

void widenQtFontDatabase()
{
    if (!narrowed)
        return;
    narrowed = false;
    // Taking an application font out makes Qt drop its database and the fonts made from it;
    // the next lookup reads every installed face.
    const int id = QFontDatabase::addApplicationFont(widenWith);
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}
