#include "FontBlock.h"

#include "FontChoice.h"
#include "FacetQuery.h"
#include "FontDetails.h"
#include "TextShaper.h"

#include <fontconfig/fontconfig.h>

#include <cmath>

QList<BlockText> sampleLines(const QString &name, const FontSample &sample, const SampleSettings &settings,
                             FontSource &source, const FacetTable *facets)
{
    QList<BlockText> lines;
    const QString text = sample.lineText(settings.text);
    if (settings.families) {
        // Each face as it is: the style choice makes variants of one face, and here every
        // face of the family has a line of its own.
        for (const FamilyFace &face : chosenFamilyFaces(name, settings, source, facets))
            lines.append({faceLineText(face.style, text), name, {},
                          {face.location.file, face.location.index, false, false}, TextRole::Sample, false,
                          face.style});
    } else {
        for (const StyleSet &style : styleVariants(settings.styleChoice))
            lines.append({text, name, style, source.styledFace(name, style), TextRole::Sample, false, {}});
    }
    if (!sample.scriptLine.isEmpty() && !lines.isEmpty()) {
        BlockText script = lines.first();
        script.text = sample.scriptLine;
        script.scriptLine = true;
        lines.append(script);
    }
    return lines;
}

namespace {

// What the header adds for a face of monochrome bitmap strikes only: that it is one, and the
// strike its samples are drawn from on every output (nearestStrike); empty for any other face.
QString bitmapNote(const FaceCoverage &coverage, int points)
{
    const auto *pattern = const_cast<FcPattern *>(reinterpret_cast<const FcPattern *>(coverage.pattern));
    FcBool scalable = FcTrue, colour = FcFalse;
    if (!pattern || FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable
        || (FcPatternGetBool(pattern, FC_COLOR, 0, &colour) == FcResultMatch && colour))
        return {};
    QList<int> strikes;
    double pixels = 0;
    for (int k = 0; FcPatternGetDouble(pattern, FC_PIXEL_SIZE, k, &pixels) == FcResultMatch; ++k)
        strikes.append(int(std::lround(pixels)));
    const int strike = nearestStrike(strikes, points);
    return strike > 0 ? QStringLiteral("  [bitmap face, drawn at %1 px]").arg(strike) : QString();
}

// The languages a "lang:" facet of the choice asks for, in the order written.
QStringList chosenLanguages(const QString &where)
{
    QStringList languages;
    if (where.isEmpty())
        return languages;
    const std::optional<FacetQuery> query = FacetQuery::parse(where);
    if (!query)
        return languages;
    for (const FacetQuery::Term &term : query->terms()) {
        if (term.key == FacetQuery::Key::Lang && !term.negated)
            languages += term.words;
    }
    return languages;
}

} // namespace

std::optional<FontBlock> fontBlock(const QString &name, const SampleSettings &settings, FontSource &source,
                                   const FacetTable *facets)
{
    FontBlock block;
    const FaceCoverage coverage = source.coverage(name);
    block.sample = chooseFontSample(coverage, settings.text, settings.missing);
    if (block.sample.kind == FontSample::Kind::Hidden)
        return std::nullopt;
    // A language chosen among the facets is the sample's language, unless the user set a text
    // of their own: a face that draws it shows its sentence instead of the default alphabet.
    if (coverage.known && settings.text == defaultSampleText()) {
        if (const FontSample chosen = chosenLanguageSample(chosenLanguages(settings.where), coverage.characters);
            chosen.kind == FontSample::Kind::OwnScript)
            block.sample = chosen;
    }
    if (settings.scriptLine)
        addFaceScriptLine(block.sample, coverage, settings.text);
    block.name = name;
    block.probe = source.probe(name);
    block.header = {fontHeaderText(name, block.probe, block.sample) + bitmapNote(coverage, settings.size), frameFace(), {},
                    {}, TextRole::Frame, false, {}};
    block.lines = sampleLines(name, block.sample, settings, source, facets);
    if (settings.detailsLines)
        block.details = {fontDetailsLine(readFontDetails(name, source.faceLocation(name), facets)), frameFace(), {},
                         {}, TextRole::Frame, false, {}};
    return block;
}

FontBlockList fontBlocks(const QStringList &names, const SampleSettings &settings, FontSource &source,
                         const std::function<void()> &pace, const FacetTable *facets)
{
    FontBlockList list;
    list.settings = settings;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (pace && i % 64 == 63)
            pace();
        if (std::optional<FontBlock> block = fontBlock(names.at(i), settings, source, facets))
            list.blocks.append(std::move(*block));
        else
            ++list.hidden;
    }
    return list;
}
