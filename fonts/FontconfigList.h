#pragma once

#include <fontconfig/fontconfig.h>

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
