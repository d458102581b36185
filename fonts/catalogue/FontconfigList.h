#pragma once

#include "CharacterSet.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>

struct FontSetDeleter {
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The faces of config that match pattern (every face when it is null), each holding only the
// given objects. The list owns its patterns, so the caller frees nothing else. Null when
// fontconfig fails (out of memory).
inline FontSetPtr listFonts(FcConfig *config, std::initializer_list<const char *> objects,
                            FcPattern *pattern = nullptr)
{
    FcObjectSet *wanted = FcObjectSetCreate();
    if (!wanted)
        return {};
    for (const char *object : objects)
        FcObjectSetAdd(wanted, object);
    FcPattern *every = pattern ? nullptr : FcPatternCreate();
    FcPattern *query = pattern ? pattern : every;
    FcFontSet *set = query ? FcFontList(config, query, wanted) : nullptr;
    if (every)
        FcPatternDestroy(every);
    FcObjectSetDestroy(wanted);
    return FontSetPtr(set);
}

// How far a face is from its family's regular upright face; smaller is better. The face that
// stands for a family name is the one nearest to it.
inline int regularDistance(FcPattern *face)
{
    const auto value = [face](const char *object, int fallback) {
        int v = 0;
        return FcPatternGetInteger(face, object, 0, &v) == FcResultMatch ? v : fallback;
    };
    const int weight = value(FC_WEIGHT, FC_WEIGHT_REGULAR);
    const int slant = value(FC_SLANT, FC_SLANT_ROMAN);
    const int width = value(FC_WIDTH, FC_WIDTH_NORMAL);
    return (slant == FC_SLANT_ROMAN ? 0 : 1000) + std::abs(width - FC_WIDTH_NORMAL) * 4
        + std::abs(weight - FC_WEIGHT_REGULAR);
}

// A known face's coverage as fontconfig caches it in the face's pattern: its character and
// language sets (none read from the file).
inline FaceCoverage patternCoverage(FcPattern *pattern)
{
    FaceCoverage result;
    result.known = true;
    if (!pattern)
        return result;
    result.pattern = pattern;
    FcCharSet *chars = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) == FcResultMatch)
        result.characters = CharacterSet::shared(chars);
    FcLangSet *langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch)
        result.languageSet = langs;
    return result;
}
