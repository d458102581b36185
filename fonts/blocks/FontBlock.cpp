#include "FontBlock.h"

#include "FontChoice.h"
#include "FontDetails.h"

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

std::optional<FontBlock> fontBlock(const QString &name, const SampleSettings &settings, FontSource &source,
                                   const FacetTable *facets)
{
    FontBlock block;
    const FaceCoverage coverage = source.coverage(name);
    block.sample = chooseFontSample(coverage, settings.text, settings.missing);
    if (block.sample.kind == FontSample::Kind::Hidden)
        return std::nullopt;
    if (settings.scriptLine)
        addFaceScriptLine(block.sample, coverage, settings.text);
    block.name = name;
    block.probe = source.probe(name);
    block.header = {fontHeaderText(name, block.probe, block.sample), frameFace(), {}, {}, TextRole::Frame, false, {}};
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
