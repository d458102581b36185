#include "FontconfigNames.h"

#include <QSet>

#include <fontconfig/fontconfig.h>

#include <cstring>

QStringList fontconfigFamilyNames(bool scalableOnly)
{
    // A null configuration makes fontconfig look for fonts added since the last scan.
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return {};
    if (scalableOnly)
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // File and index keep every face apart: fontconfig merges listed faces whose family names
    // differ only in letter case, and each spelling is a name of its own here.
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = objects ? FcFontList(nullptr, pattern, objects) : nullptr;

    QStringList names;
    QSet<QString> seen;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *face = set->fonts[i];
        FcChar8 *family = nullptr;
        FcChar8 *lang = nullptr;
        bool english = false;
        for (int k = 0; FcPatternGetString(face, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            if (FcPatternGetString(face, FC_FAMILYLANG, k, &lang) != FcResultMatch
                || std::strcmp(reinterpret_cast<const char *>(lang), "en") != 0)
                continue;
            english = true;
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
        if (!english && FcPatternGetString(face, FC_FAMILY, 0, &family) == FcResultMatch) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return names;
}
