#pragma once

#include "FontSource.h"

#include <memory>

// The face fontconfig matches for a name and a style, asked directly (no index, no cache): for
// texts that reach an output without a face file (made by hand, or by a font source that has
// none). Synthetic flags where the matched face lacks the style. Safe on any thread.
StyledFace matchStyledFace(const QString &name, StyleSet style);

// The display's fonts through fontconfig, each face read with FreeType.
//
// Families come from FcFontList. A name is resolved through a family -> face index built
// once from FcFontList (the family's regular upright face preferred); only a name the index
// lacks goes through FcFontMatch, so it gets the system's substitute. "Default" stands for
// what fontconfig matches for "sans-serif", the face Qt's own default UI font ("Sans Serif")
// resolves to on this system.
//
// What is read from a font file is cached per file and face index, and each resolved name is
// cached too, so a repeated probe costs a hash lookup. Files are read with pread, only the
// tables FreeType needs for the probe, never mapped whole. An unreadable or corrupt file gives an
// ANSI face with default metrics; nothing is thrown. One FreeType library and one reference
// to the fontconfig configuration serve every probe.
//
// Safe on several threads at once (the sheet's producer makes blocks on a pool of them): one
// lock guards the index and the caches, released while a font file is read, and each thread
// reads files with a FreeType library of its own.
class FontconfigFontSource : public FontSource
{
public:
    FontconfigFontSource();
    ~FontconfigFontSource() override;
    FontconfigFontSource(const FontconfigFontSource &) = delete;
    FontconfigFontSource &operator=(const FontconfigFontSource &) = delete;

    QStringList displayFamilies() override;
    QStringList scalableFamilies() override;
    FaceInfo faceInfo(const QString &name) override;
    QString qtFamilyFor(const QString &name) override;
    StyledFace styledFace(const QString &name, StyleSet style) override;
    // From the character set and language set fontconfig keeps for the face (no font file is
    // opened), cached per face; a face without them covers nothing.
    FaceCoverage coverage(const QString &name) override;
    // From the font index alone; only a name the index lacks is resolved in full.
    FaceLocation faceLocation(const QString &name) override;
    // From FcFontList: each face's English family and style names (the typographic ones, as
    // fontconfig lists them first); a variable font's faces are its named instances.
    QStringList typographicFamilies() override;
    QList<FamilyFace> familyFaces(const QString &family) override;
    // buildFacetTable() with the user's cache file.
    std::shared_ptr<FacetTable> buildFacets() override;

private:
    // The name as it is looked up: cut to the face-name limit unless listed whole.
    QString effectiveName(const QString &name);
    // faceInfo() and faceLocation() with the lock held.
    FaceInfo faceInfoLocked(const QString &name);
    FaceLocation faceLocationLocked(const QString &name);
    struct Private;
    std::unique_ptr<Private> d;
};
