#include "ProofReport.h"

#include "BaseReport.h"
#include "FontBlock.h"
#include "FontProof.h"
#include "FontReport.h"
#include "ReportWindow.h"
#include "TextShaper.h"


#include <cmath>

namespace {

constexpr double kCell = 0.5;             // inches: a character's cell on the characters pages
constexpr double kReachedCell = 1.0;      // a glyph reached through a feature: its name is longer
constexpr double kGlyphPoints = 16;
constexpr double kCodePoints = 6;
constexpr double kLabelWidth = 0.7;       // inches before a sample: "72 pt", "off", an instance's name
constexpr double kFeaturePoints = 18;

struct ProofCanvas
{
    TBaseReport &canvas;
    const FontProof &proof;
    StyledFace face() const { return {proof.face.file, proof.face.index, false, false}; }

    double right() const { return canvas.PaperWidth() - canvas.MarginRight(); }
    double band() const { return right() - canvas.MarginLeft(); }

    void useFrame(double points, bool bold = false)
    {
        canvas.UseFont(frameFace(), points, TextRole::Frame);
        canvas.UseBold(bold);
    }
    void useSample(double points, const StyledFace &file, const QByteArray &features = {})
    {
        canvas.UseFont(proof.name, points, TextRole::Sample);
        canvas.UseFaceFile(file);
        canvas.UseFeatures(features);
    }
    // The current font's line becomes the next line, on a new page when this one cannot hold it
    // (and room inches more below it, to keep what follows with it).
    template<typename Use>
    void nextLine(Use use, double room = 0)
    {
        use();
        canvas.FitLineToFont();
        if (canvas.y() + canvas.lineDescent() + room > canvas.BottomLimit() + 1e-9) {
            canvas.BreakPage();
            use();
            canvas.FitLineToFont();
        }
    }
    // Frame text over as many lines as it needs, broken at spaces.
    void frameText(const QString &text, double points, double indent = 0)
    {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        const auto flush = [&] {
            nextLine([&] { useFrame(points); });
            canvas.DrawLeftAligned(line, canvas.MarginLeft() + indent);
            canvas.AdvanceLine();
            line.clear();
        };
        useFrame(points);
        for (const QString &word : words) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && canvas.TextWidth(longer) > band() - indent) {
                flush();
                useFrame(points);
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.isEmpty())
            flush();
    }
    // Room of a line of the frame face at points, below the line drawn last.
    void gap(double points)
    {
        useFrame(points);
        canvas.FitLineToFont();
        canvas.AdvanceLine();
    }
    void section(const QString &title)
    {
        // Room above the title, then the title kept with at least a few lines of it.
        gap(8);
        nextLine([&] { useFrame(12, true); }, lineHeightInches(24) * 2);
        canvas.AddBookmark(title, 1);
        canvas.DrawLeftAligned(title, canvas.MarginLeft());
        canvas.AdvanceLine();
        gap(4);
    }
    // A sample line: a label in the frame face, then the text in the face.
    void sampleLine(const QString &label, const QString &text, double points, const StyledFace &file,
                    const QByteArray &features = {})
    {
        nextLine([&] { useSample(points, file, features); });
        const QString shown = fitToBand(canvas, text, band() - kLabelWidth);
        useFrame(8);
        canvas.DrawLeftAligned(label, canvas.MarginLeft());
        useSample(points, file, features);
        canvas.DrawLeftAligned(shown, canvas.MarginLeft() + kLabelWidth);
        canvas.AdvanceLine();
    }

    void details()
    {
        section(QStringLiteral("Details"));
        for (const ProofDetail &detail : proof.details)
            frameText(detail.label + QStringLiteral(": ") + detail.value, 10);
        frameText(QStringLiteral("Characters: %1").arg(proof.characterCount), 10);
    }

    void waterfall()
    {
        section(QStringLiteral("Waterfall"));
        for (const int size : kWaterfallSizes)
            sampleLine(QStringLiteral("%1 pt").arg(size), proof.sample, size, face());
    }

    void features()
    {
        section(QStringLiteral("Features"));
        if (proof.features.isEmpty())
            frameText(QStringLiteral("The face has no OpenType layout features."), 10);
        for (const ProofFeature &feature : proof.features) {
            gap(4);
            nextLine([&] { useFrame(10, true); }, lineHeightInches(kFeaturePoints) * 2);
            const QString title = feature.name.isEmpty() ? feature.tag : feature.tag + QStringLiteral("  ") + feature.name;
            canvas.DrawLeftAligned(feature.changesSample ? title : title + QStringLiteral("  (no change seen in this text)"),
                                   canvas.MarginLeft());
            canvas.AdvanceLine();
            sampleLine(QStringLiteral("off"), feature.sample, kFeaturePoints, face(), feature.off());
            sampleLine(QStringLiteral("on"), feature.sample, kFeaturePoints, face(), feature.on());
        }
    }

    void instances()
    {
        if (proof.axes.isEmpty() && proof.instances.isEmpty())
            return;
        section(QStringLiteral("Instances"));
        for (const ProofAxis &axis : proof.axes)
            frameText(QStringLiteral("%1 %2: %3 to %4, default %5")
                          .arg(axis.tag, axis.name).arg(axis.minimum).arg(axis.maximum).arg(axis.defaultValue),
                      10);
        for (const ProofInstance &instance : proof.instances)
            sampleLine(instance.name, proof.sample, kFeaturePoints, {proof.face.file, instance.faceIndex, false, false});
    }

    static QString listed(const QList<char32_t> &codes)
    {
        QStringList parts;
        for (const char32_t code : codes)
            parts << QStringLiteral("U+") + codePointText(code) + QLatin1Char(' ') + QString::fromUcs4(&code, 1);
        return parts.join(QStringLiteral(", "));
    }

    void coverage()
    {
        section(QStringLiteral("Coverage"));
        frameText(proof.languages.isEmpty() ? QStringLiteral("Covers no language (fontconfig).")
                                            : QStringLiteral("Covers %1 languages (fontconfig): %2")
                                                  .arg(proof.languages.size())
                                                  .arg(proof.languages.join(QStringLiteral(", "))),
                  10);
        for (const ProofLanguage &language : proof.nearlyCovered) {
            QString text = QStringLiteral("Nearly %1 %2: lacks %3").arg(language.tag, language.name, listed(language.lacking));
            if (!language.lackingAuxiliary.isEmpty())
                text += QStringLiteral("; of its auxiliary letters %1").arg(listed(language.lackingAuxiliary.mid(0, 40)))
                    + (language.lackingAuxiliary.size() > 40
                           ? QStringLiteral(" and %1 more").arg(language.lackingAuxiliary.size() - 40) : QString());
            frameText(text, 9);
        }
    }

    // One row of cells: the glyphs in the face, and under each its label in the frame face.
    struct Cell
    {
        QString text;
        QByteArray features;
        QString label;
    };
    void cellRow(const QList<Cell> &cells, double width)
    {
        const double rowRoom = lineHeightInches(kCodePoints) + 0.05;
        nextLine([&] { useSample(kGlyphPoints, face()); }, rowRoom);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (cells.at(i).text.isEmpty())
                continue;
            useSample(kGlyphPoints, face(), cells.at(i).features);
            canvas.DrawCentred(cells.at(i).text, canvas.MarginLeft() + (double(i) + 0.5) * width);
        }
        useSample(kGlyphPoints, face());
        canvas.AdvanceLine();
        nextLine([&] { useFrame(kCodePoints); });
        for (qsizetype i = 0; i < cells.size(); ++i)
            canvas.DrawCentred(cells.at(i).label, canvas.MarginLeft() + (double(i) + 0.5) * width);
        canvas.AdvanceLine();
        gap(3);
    }

    void characters(const FontFace &font)
    {
        section(QStringLiteral("Characters"));
        const int columns = std::max(1, int(std::floor(band() / kCell + 1e-9)));
        forEachCharacterBlock(font, [&](const ProofCharacterBlock &block) {
            // "Cancel" ends the walk at the next block, as at every drawn text.
            if (!canvas.Checkpoint())
                return false;
            nextLine([&] { useFrame(10, true); }, lineHeightInches(kGlyphPoints) + lineHeightInches(kCodePoints));
            canvas.DrawLeftAligned(QStringLiteral("%1  U+%2\u2013U+%3  (%4)")
                                       .arg(block.name, codePointText(block.first), codePointText(block.last))
                                       .arg(block.characters.size()),
                                   canvas.MarginLeft());
            canvas.AdvanceLine();
            QList<Cell> row;
            for (const char32_t code : block.characters) {
                row.append({needsNoGlyph(code) ? QString() : QString::fromUcs4(&code, 1), {}, codePointText(code)});
                if (row.size() == columns) {
                    cellRow(row, kCell);
                    row.clear();
                }
            }
            if (!row.isEmpty())
                cellRow(row, kCell);
            return !canvas.Stopped();
        });
        if (canvas.Stopped())
            return;
        const QList<ProofReachedGlyph> reached = featureOnlyGlyphs(font, proof.features);
        if (reached.isEmpty())
            return;
        section(QStringLiteral("Glyphs reached through features"));
        const int columns2 = std::max(1, int(std::floor(band() / kReachedCell + 1e-9)));
        QList<Cell> row;
        for (const ProofReachedGlyph &glyph : reached) {
            const QString name = glyph.glyphName.isEmpty() ? QStringLiteral("#%1").arg(glyph.glyph) : glyph.glyphName;
            const QByteArray on = (glyph.feature + QStringLiteral("=1")).toLatin1();
            row.append({glyph.text, on, glyph.feature + QLatin1Char(' ') + name.left(14)});
            if (row.size() == columns2) {
                cellRow(row, kReachedCell);
                row.clear();
            }
        }
        if (!row.isEmpty())
            cellRow(row, kReachedCell);
    }
};

} // namespace

void printProofPages(TBaseReport &canvas, ReportWindow &window)
{
    // A copy taken at the start, as the catalogue takes its own.
    const QStringList names = window.fontNames();
    FontSource &source = window.fontSource();
    FaceLibrary library(1);
    bool first = true;
    for (const QString &name : names) {
        if (!canvas.Checkpoint())
            return;
        if (!first)
            canvas.BreakPage();
        first = false;
        const FontProof proof = readFontProof(name, source, window.sampleSettings().text);
        ProofCanvas page{canvas, proof};
        page.useFrame(14, true);
        canvas.FitLineToFont();
        canvas.AddBookmark(name, 0);
        canvas.DrawLeftAligned(name, canvas.MarginLeft());
        canvas.AdvanceLine();
        const std::unique_ptr<FontFace> face = proof.readable ? library.open(proof.face.file, proof.face.index) : nullptr;
        if (!face) {
            page.frameText(QStringLiteral("[cannot be drawn: the face's file cannot be read as a font]"), 10);
            canvas.NoteFontNotDrawn(name);
            page.details();
            continue;
        }
        page.details();
        page.waterfall();
        page.features();
        page.instances();
        page.coverage();
        page.characters(*face);
    }
}
