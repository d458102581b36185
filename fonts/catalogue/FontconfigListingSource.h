#pragma once

#include "FontSource.h"

#include <memory>

class FontconfigFontSource;

// The screen fonts for a listing: the names, and for each the face that stands for it with its
// fontconfig pattern, read in one pass over the configuration's own patterns (nothing copied,
// no Qt container per face, no font file opened). The names and faces are those a
// FontconfigFontSource gives (the same family -> face rule: the face nearest the regular upright
// one, then the smaller file and index); what a listing does not need (probes, styles, families,
// facet tables, printers' families) is handed to a FontconfigFontSource made when first asked.
//
// displayFamilies() gives the names in the order of fontconfig's cache, not of FcFontList: of
// names that collate alike, another spelling may come first. full() lists them as FcFontList
// does, for a list that met such names.
//
// Not thread-safe: use it from one thread.
class FontconfigListingSource : public FontSource
{
public:
    FontconfigListingSource();
    ~FontconfigListingSource() override;
    FontconfigListingSource(const FontconfigListingSource &) = delete;
    FontconfigListingSource &operator=(const FontconfigListingSource &) = delete;

    QStringList displayFamilies() override;
    FaceCoverage coverage(const QString &name) override;
    FaceLocation faceLocation(const QString &name) override;

    QStringList scalableFamilies() override;
    FaceInfo faceInfo(const QString &name) override;
    QString qtFamilyFor(const QString &name) override;
    StyledFace styledFace(const QString &name, StyleSet style) override;
    QStringList typographicFamilies() override;
    QList<FamilyFace> familyFaces(const QString &family) override;
    std::shared_ptr<FacetTable> buildFacets() override;

    // The source everything else is asked of, made on first use.
    FontconfigFontSource &full();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
