#include "PdfWriterLinePlan.h"

#include "ReportDocument.h"

#include <QHash>

#include <cmath>

PageDirection pageDirection(const ReportPage &page)
{
    qsizetype letters = 0, balance = 0;
    for (const DrawnText &text : page.texts) {
        for (const QChar c : text.text) {
            if (c.isSurrogate())
                continue;
            const QChar::Direction direction = c.direction();
            if (direction == QChar::DirL) {
                ++letters;
                ++balance;
            } else if (direction == QChar::DirR || direction == QChar::DirAL) {
                ++letters;
                --balance;
            }
        }
    }
    // As many of each (none at all included) is left to right to poppler; the count of its own
    // tables may differ from ours by a little.
    const qsizetype margin = letters / 20;
    return letters == 0 || balance > margin ? PageDirection::LeftToRight
        : balance < -margin ? PageDirection::RightToLeft
                            : PageDirection::Both;
}

QChar closingMark(const QString &text, bool rightToLeft, PageDirection page)
{
    if (page == (rightToLeft ? PageDirection::RightToLeft : PageDirection::LeftToRight))
        return {};
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return {};
    const QChar last = text.at(end - 1);
    if (!last.isSurrogate()) {
        const QChar::Direction direction = last.direction();
        // Digits end a left-to-right line as well as letters do: poppler keeps them in place.
        if (rightToLeft ? direction == QChar::DirR || direction == QChar::DirAL
                        : direction == QChar::DirL || direction == QChar::DirEN || direction == QChar::DirAN)
            return {};
    }
    return QChar(rightToLeft ? 0x200F : 0x200E);
}

QList<double> penPositions(const ShapedLine &line)
{
    QList<double> pens(line.glyphs.size());
    double pen = 0;
    for (qsizetype i = 0; i < line.glyphs.size(); ++i) {
        pens[i] = pen;
        pen += line.glyphs.at(i).xAdvance;
    }
    return pens;
}

LinePlan planLine(const ShapedLine &line, const QString &text, const LinePlanFace &face, bool readBackFromGlyphs,
                  QChar mark)
{
    LinePlan plan;
    if (line.glyphs.isEmpty())
        return plan;
    const QList<GlyphText> texts = glyphTexts(text, line);
    const QList<double> pens = penPositions(line);
    // Glyphs are written in typed order (a right-to-left run from its right end), as readers
    // that do not reorder runs take them.
    QList<qsizetype> order;
    order.reserve(line.glyphs.size());
    for (qsizetype first = 0; first < line.glyphs.size();) {
        qsizetype end = first;
        while (end < line.glyphs.size() && line.glyphs.at(end).rightToLeft == line.glyphs.at(first).rightToLeft)
            ++end;
        for (qsizetype k = first; k < end; ++k)
            order.append(line.glyphs.at(first).rightToLeft ? end - 1 - (k - first) : k);
        first = end;
    }
    // A left-to-right cluster of several glyphs (a split vowel, a consonant with its marks)
    // is read back from one glyph, the others drawn as outlines: readers that find a glyph
    // standing for nothing give it some character, and one that finds a gap between glyphs (an
    // advance not drawn as text) a space. Where only one glyph of the cluster advances, it
    // carries the cluster's characters; where several do, all are drawn as outlines and the
    // widest glyph carries the characters as invisible text stretched over the cluster.
    QList<QString> characters(line.glyphs.size());
    QHash<qsizetype, double> carriers;   // first glyph of a cluster -> carrier's stretch
    QList<qsizetype> carrierGlyph(line.glyphs.size(), -1);
    for (qsizetype i = 0; i < line.glyphs.size(); ++i)
        characters[i] = text.mid(texts.at(i).from, texts.at(i).length);
    for (qsizetype first = 0; first < line.glyphs.size();) {
        qsizetype end = first + 1;
        while (end < line.glyphs.size() && line.glyphs.at(end).cluster == line.glyphs.at(first).cluster
               && line.glyphs.at(end).rightToLeft == line.glyphs.at(first).rightToLeft)
            ++end;
        if (end - first > 1 && !line.glyphs.at(first).rightToLeft) {
            QString clusterText;
            qsizetype widest = first, advancing = 0;
            for (qsizetype k = first; k < end; ++k) {
                clusterText += characters[k];
                characters[k].clear();
                if (line.glyphs.at(k).xAdvance > 1e-6)
                    ++advancing;
                if (line.glyphs.at(k).xAdvance > line.glyphs.at(widest).xAdvance)
                    widest = k;
            }
            const double own = face.advance(line.glyphs.at(widest).glyph);
            const double span = pens[end - 1] + line.glyphs.at(end - 1).xAdvance - pens[first];
            if (advancing <= 1) {
                characters[widest] = clusterText;
            } else if (own > 1e-6 && span > 1e-6) {
                characters[first] = clusterText;   // read at the cluster's start...
                carrierGlyph[first] = widest;      // ...from the widest glyph, stretched
                carriers.insert(first, span / own);
            }
        }
        first = end;
    }
    const bool freeCodes = face.freeCodes;
    const bool companions = face.companions;
    using Piece = LinePiece;
    const auto companionPiece = [](const QString &text, double from, double room) {
        Piece piece;
        piece.characters = text;
        piece.target = from;
        piece.keepRise = piece.invisible = piece.companion = true;
        piece.room = room;
        return piece;
    };
    QList<Piece> &pieces = plan.pieces;
    pieces.reserve(line.glyphs.size() + 2);
    // An invisible code of a glyph, as wide as the glyph's own advance and stretched (Tz) to the
    // room it fills: mupdf places a character by its glyph's own advance, whatever the font's
    // widths say, and starts a new line where a character reaches back over the last one.
    const auto invisiblePiece = [&](quint32 glyph, const QString &text, double from, double room) {
        const double own = face.advance(glyph);
        return Piece{glyph, text, from, 0, true, -1, true, own > 1e-6 ? std::max(room, 1e-4) / own : 0};
    };
    // A line read back from its glyphs (no ActualText) ends in the mark of its own direction
    // where its last character is not of that direction: an invisible code of next to no width
    // at its end as it stands, written first so that no reader joins it to the glyphs.
    if (readBackFromGlyphs && !mark.isNull() && (freeCodes || companions)) {
        const double end = line.rightToLeft ? -0.01 : line.width + 0.01;
        pieces.append(freeCodes ? invisiblePiece(0, mark, end, 0) : companionPiece(mark, end, 0));
    }
    for (const qsizetype i : order) {
        const ShapedGlyph &drawnGlyph = line.glyphs.at(i);
        const QString &glyphCharacters = characters.at(i);
        const double stretch = carriers.value(i, 0.0);
        const bool asText = !glyphCharacters.isEmpty();
        if (!asText || stretch > 0)
            plan.outlines.append({drawnGlyph.glyph, pens[i] + drawnGlyph.xOffset, drawnGlyph.yOffset});
        if (!asText)
            continue;
        // A code standing for several characters is read as garbage by Ghostscript, and
        // poppler gives those of a right-to-left glyph (a letter and its marks) in the wrong
        // order: where codes are free, each character of a glyph gets a code of its own.
        const QList<uint> units = glyphCharacters.size() > 1 && (freeCodes || (companions && !drawnGlyph.rightToLeft))
            ? glyphCharacters.toUcs4() : QList<uint>();
        const qsizetype count = units.size();
        const auto unitText = [&](qsizetype c) {
            const char32_t unit = units.at(c);
            return QString::fromUcs4(&unit, 1);
        };
        // The characters of a glyph drawn visibly after the first: each this wide, at its end.
        constexpr double kFollower = 0.005;   // ems
        const double own = face.advance(drawnGlyph.glyph);
        if (stretch > 0) {
            // A stretched carrier stands at the cluster's start on the baseline.
            const ShapedGlyph &carrier = line.glyphs.at(carrierGlyph.at(i));
            if (count > 1) {   // its characters share the cluster's room
                const double span = stretch * face.advance(carrier.glyph);
                for (qsizetype c = 0; c < count; ++c) {
                    const double from = pens[i] + span * double(c) / double(count);
                    pieces.append(companions ? companionPiece(unitText(c), from, span / double(count))
                                             : invisiblePiece(carrier.glyph, unitText(c), from, span / double(count)));
                }
            } else {
                pieces.append({carrier.glyph, glyphCharacters, pens[i], 0, true, -1, true, stretch});
            }
        } else if (count > 1 && drawnGlyph.rightToLeft) {
            // The glyph carries the first character and invisible codes just left of it (where a
            // right-to-left run goes on) the others; drawn as its outline where it is raised.
            const double start = pens[i] + drawnGlyph.xOffset;
            const bool raised = std::abs(drawnGlyph.yOffset) > 1e-6;
            if (raised)
                plan.outlines.append({drawnGlyph.glyph, start, drawnGlyph.yOffset});
            pieces.append({drawnGlyph.glyph, unitText(0), start, raised ? 0 : drawnGlyph.yOffset, false, -1, raised, 0});
            for (qsizetype c = 1; c < count; ++c)
                pieces.append(invisiblePiece(drawnGlyph.glyph, unitText(c), start - kFollower * double(c), kFollower));
        } else if (count > 1 && own > kFollower * double(count)) {
            // The glyph carries the first character, a little narrower (a face with a companion
            // font: as wide as it is), and invisible codes the others in the room left at its end.
            const double start = pens[i] + drawnGlyph.xOffset;
            const double first = own - kFollower * double(count - 1);
            pieces.append({drawnGlyph.glyph, unitText(0), start, drawnGlyph.yOffset, false,
                           companions ? -1 : int(std::lround(first * 1000)), false, 0});
            for (qsizetype c = 1; c < count; ++c) {
                const double from = start + first + kFollower * double(c - 1);
                pieces.append(companions ? companionPiece(unitText(c), from, kFollower)
                                         : invisiblePiece(drawnGlyph.glyph, unitText(c), from, kFollower));
            }
        } else if (count > 1) {
            // Next to no advance of its own (a mark of several characters): drawn as its outline.
            plan.outlines.append({drawnGlyph.glyph, pens[i] + drawnGlyph.xOffset, drawnGlyph.yOffset});
            for (qsizetype c = 0; c < count; ++c) {
                const double from = pens[i] + own * double(c) / double(count);
                pieces.append(companions ? companionPiece(unitText(c), from, own / double(count))
                                         : invisiblePiece(drawnGlyph.glyph, unitText(c), from, own / double(count)));
            }
        } else if (readBackFromGlyphs && (std::abs(drawnGlyph.yOffset) > 1e-6 || drawnGlyph.xAdvance < 1e-6)) {
            // A glyph raised or lowered in a line read back from its glyphs (a mark, a letter
            // of a cursive join): poppler and pdf.js take text off the baseline for a line of
            // its own. It is drawn as its outline, its text invisible on the baseline; a mark's
            // just left of its letter, where poppler, reading a right-to-left run from the
            // right, finds it after the letter.
            plan.outlines.append({drawnGlyph.glyph, pens[i] + drawnGlyph.xOffset, drawnGlyph.yOffset});
            const bool mark = drawnGlyph.xAdvance < 1e-6 && drawnGlyph.rightToLeft;
            pieces.append(invisiblePiece(drawnGlyph.glyph, glyphCharacters,
                                         mark ? pens[i] - 0.01 : pens[i] + drawnGlyph.xOffset,
                                         mark ? 0 : face.advance(drawnGlyph.glyph)));
        } else {
            pieces.append({drawnGlyph.glyph, glyphCharacters, pens[i] + drawnGlyph.xOffset, drawnGlyph.yOffset,
                           false, -1, false, 0});
        }
    }
    return plan;
}
