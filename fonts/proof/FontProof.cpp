#include "FontProof.h"

#include "CharacterSet.h"
#include "FontDetails.h"
#include "FontSample.h"
#include "TextShaper.h"

#include <QHash>
#include <QSet>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/uset.h>

#include <algorithm>
#include <mutex>

namespace {

QString tagText(hb_tag_t tag)
{
    char text[5] = {};
    hb_tag_to_string(tag, text);
    return QString::fromLatin1(text, 4);
}

QString nameOf(hb_face_t *face, hb_ot_name_id_t id)
{
    if (id == HB_OT_NAME_ID_INVALID)
        return {};
    unsigned length = hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr);
    if (length == 0)
        return {};
    QList<uint16_t> text(qsizetype(length) + 1);
    unsigned size = length + 1;
    hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, &size, text.data());
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.constData()), qsizetype(size)).trimmed();
}

QString formatText(const FontFace &face, bool variable)
{
    QString format;
    switch (face.format()) {
    case FontFace::Format::TrueType: format = QStringLiteral("TrueType"); break;
    case FontFace::Format::Cff: format = QStringLiteral("OpenType (CFF)"); break;
    case FontFace::Format::Type1: format = QStringLiteral("Type 1"); break;
    case FontFace::Format::Other: format = QStringLiteral("other (FreeType)"); break;
    }
    if (variable)
        format += QStringLiteral(", variable");
    if (face.hasColour())
        format += QStringLiteral(", colour");
    return format;
}

// A text the feature shows itself in, tried before the waterfall's sample.
QStringList featureTexts(const QString &tag)
{
    static const QString figures = QStringLiteral("0123456789");
    static const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    static const QString upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (tag == QLatin1String("onum") || tag == QLatin1String("lnum") || tag == QLatin1String("tnum")
        || tag == QLatin1String("pnum") || tag == QLatin1String("zero") || tag == QLatin1String("sups")
        || tag == QLatin1String("subs") || tag == QLatin1String("sinf") || tag == QLatin1String("numr")
        || tag == QLatin1String("dnom"))
        return {figures + QStringLiteral(" 1.5 2,017"), figures};
    if (tag == QLatin1String("frac") || tag == QLatin1String("afrc"))
        return {QStringLiteral("1/2 3/4 5/8 7/16")};
    if (tag == QLatin1String("smcp") || tag == QLatin1String("pcap") || tag == QLatin1String("unic"))
        return {QStringLiteral("Small capitals ") + lower, lower};
    if (tag == QLatin1String("c2sc") || tag == QLatin1String("c2pc"))
        return {upper};
    if (tag == QLatin1String("liga") || tag == QLatin1String("dlig") || tag == QLatin1String("clig")
        || tag == QLatin1String("hlig") || tag == QLatin1String("rlig"))
        return {QStringLiteral("fi fl ff ffi ffl ft Th st ct")};
    if (tag == QLatin1String("kern") || tag == QLatin1String("cpsp"))
        return {QStringLiteral("AV AW Ta Te To Wa Yo LT P. F,"), upper};
    if (tag == QLatin1String("case"))
        return {QStringLiteral("(H-[O]) {H\u00b7O} H:O \u00bfH\u00a1")};
    if (tag == QLatin1String("ordn"))
        return {QStringLiteral("1a 2o No 3rd")};
    if (tag == QLatin1String("swsh") || tag == QLatin1String("titl") || tag == QLatin1String("salt"))
        return {upper + lower};
    return {};
}

bool coversText(const FontFace &face, const QString &text)
{
    const ShapedLine line = face.shape(text);
    return std::none_of(line.glyphs.begin(), line.glyphs.end(), [](const ShapedGlyph &g) { return g.glyph == 0; });
}

bool sameShaping(const ShapedLine &a, const ShapedLine &b)
{
    if (a.glyphs.size() != b.glyphs.size())
        return false;
    for (qsizetype i = 0; i < a.glyphs.size(); ++i) {
        const ShapedGlyph &x = a.glyphs.at(i), &y = b.glyphs.at(i);
        if (x.glyph != y.glyph || qAbs(x.xAdvance - y.xAdvance) > 1e-9 || qAbs(x.xOffset - y.xOffset) > 1e-9
            || qAbs(x.yOffset - y.yOffset) > 1e-9)
            return false;
    }
    return true;
}

bool changes(const FontFace &face, const QString &text, const ProofFeature &feature)
{
    return !sameShaping(face.shape(text, false, feature.off()), face.shape(text, false, feature.on()));
}

// The characters the face maps, from FreeType's charmap (a symbol face's own, when it has no
// Unicode one), in code order, handed to visit one by one.
template<typename Visit>
void forEachMapped(const FontFace &face, Visit visit)
{
    FT_Face ft = face.ftFace();
    if (ft) {
        if (!ft->charmap && ft->num_charmaps > 0)
            FT_Set_Charmap(ft, ft->charmaps[0]);
        FT_UInt glyph = 0;
        for (FT_ULong code = FT_Get_First_Char(ft, &glyph); glyph != 0; code = FT_Get_Next_Char(ft, code, &glyph)) {
            if (code > 0x10ffff)
                break;
            if (!visit(char32_t(code), quint32(glyph)))
                return;
        }
        return;
    }
    if (hb_face_t *hb = face.hbFace()) {
        hb_set_t *codes = hb_set_create();
        hb_face_collect_unicodes(hb, codes);
        hb_font_t *font = hb_font_create(hb);
        hb_codepoint_t code = HB_SET_VALUE_INVALID;
        while (hb_set_next(codes, &code)) {
            hb_codepoint_t glyph = 0;
            hb_font_get_nominal_glyph(font, code, &glyph);
            if (!visit(char32_t(code), quint32(glyph)))
                break;
        }
        hb_font_destroy(font);
        hb_set_destroy(codes);
    }
}

// One language's letters from CLDR (ICU), main and auxiliary, without spaces and sequences.
struct Exemplars
{
    QString tag;
    QString name;
    QList<char32_t> main, auxiliary;
};

QList<char32_t> exemplarSet(ULocaleData *data, ULocaleDataExemplarSetType type)
{
    QList<char32_t> codes;
    UErrorCode status = U_ZERO_ERROR;
    USet *set = ulocdata_getExemplarSet(data, nullptr, USET_ADD_CASE_MAPPINGS, type, &status);
    if (!set)
        return codes;
    if (U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING && status != U_USING_FALLBACK_WARNING) {
        const int32_t items = uset_getItemCount(set);
        for (int32_t i = 0; i < items; ++i) {
            UChar32 start = 0, end = 0;
            UErrorCode itemStatus = U_ZERO_ERROR;
            if (uset_getItem(set, i, &start, &end, nullptr, 0, &itemStatus) != 0 || U_FAILURE(itemStatus))
                continue;
            for (UChar32 c = start; c <= end; ++c) {
                if (!needsNoGlyph(char32_t(c)))
                    codes.append(char32_t(c));
            }
        }
    }
    uset_close(set);
    return codes;
}

QString englishName(const QByteArray &locale)
{
    UChar display[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(locale.constData(), "en", display, 128, &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(display), std::min(length, int32_t(128)));
}

// Every language of ICU's data with its own letters, read once for the process.
const QList<Exemplars> &languageExemplars()
{
    static const QList<Exemplars> all = [] {
        QList<Exemplars> list;
        const int32_t count = uloc_countAvailable();
        for (int32_t i = 0; i < count; ++i) {
            const QByteArray locale(uloc_getAvailable(i));
            if (locale.contains('_'))
                continue;   // a region's or script's variant: the language's own set stands for it
            UErrorCode status = U_ZERO_ERROR;
            ULocaleData *data = ulocdata_open(locale.constData(), &status);
            if (U_FAILURE(status) || !data)
                continue;
            Exemplars exemplars;
            exemplars.tag = QString::fromLatin1(locale);
            exemplars.name = englishName(locale);
            exemplars.main = exemplarSet(data, ULOCDATA_ES_STANDARD);
            exemplars.auxiliary = exemplarSet(data, ULOCDATA_ES_AUXILIARY);
            ulocdata_close(data);
            if (!exemplars.main.isEmpty())
                list.append(std::move(exemplars));
        }
        return list;
    }();
    return all;
}

QString languageText(const QString &tag)
{
    // fontconfig spells "zh-cn", ICU "zh_CN".
    QByteArray locale = tag.toLatin1();
    locale.replace('-', '_');
    const QString name = englishName(locale);
    return name.isEmpty() || name == tag ? tag : tag + QLatin1Char(' ') + name;
}

void readDetails(FontProof &proof, const FontDetails &details, const FontFace *face)
{
    const auto add = [&proof](const QString &label, const QString &value) {
        if (!value.isEmpty())
            proof.details.append({label, value});
    };
    add(QStringLiteral("File"), proof.face.file);
    add(QStringLiteral("Face index"), QString::number(proof.face.index & 0xffff)
            + ((proof.face.index >> 16) > 0 ? QStringLiteral(" (named instance %1)").arg(proof.face.index >> 16)
                                            : QString()));
    if (!details.family.isEmpty())
        add(QStringLiteral("Family"), details.style.isEmpty() ? details.family : details.family + QStringLiteral(", ") + details.style);
    if (face)
        add(QStringLiteral("Format"), formatText(*face, !details.axes.isEmpty()));
    add(QStringLiteral("Version"), details.version);
    add(QStringLiteral("Designer"), details.designer);
    add(QStringLiteral("Foundry"), details.foundry);
    add(QStringLiteral("Licence"), details.licence);
    add(QStringLiteral("Licence URL"), details.licenceUrl);
    if (!face)
        return;
    hb_face_t *hb = face->hbFace();
    bool os2 = false;
    if (hb) {
        hb_blob_t *table = hb_face_reference_table(hb, HB_TAG('O', 'S', '/', '2'));
        unsigned length = 0;
        const char *data = hb_blob_get_data(table, &length);
        if (data && length >= 10) {
            os2 = true;
            add(QStringLiteral("Embedding"), embeddingRightsText(quint16((uchar(data[8]) << 8) | uchar(data[9]))));
        }
        hb_blob_destroy(table);
    }
    if (!os2)
        add(QStringLiteral("Embedding"), QStringLiteral("not stated (the face has no OS/2 table)"));
    add(QStringLiteral("Glyphs"), QString::number(face->glyphCount()));
    add(QStringLiteral("Units per em"), QString::number(face->unitsPerEm()));
    QStringList metrics;
    if (hb && face->format() != FontFace::Format::Type1) {
        hb_font_t *font = hb_font_create(hb);
        const auto metric = [&](hb_ot_metrics_tag_t tag, const QString &label) {
            hb_position_t value = 0;
            if (hb_ot_metrics_get_position(font, tag, &value))
                metrics << label + QStringLiteral(" ") + QString::number(value);
        };
        metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, QStringLiteral("ascender"));
        metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, QStringLiteral("descender"));
        // A face whose OS/2 table is too old to tell them: the heights of its "x" and "H".
        const auto height = [&](hb_ot_metrics_tag_t tag, char32_t letter, const QString &label) {
            hb_position_t value = 0;
            hb_codepoint_t glyph = 0;
            hb_glyph_extents_t extents{};
            if (hb_ot_metrics_get_position(font, tag, &value) && value != 0)
                metrics << label + QStringLiteral(" ") + QString::number(value);
            else if (hb_font_get_nominal_glyph(font, letter, &glyph) && hb_font_get_glyph_extents(font, glyph, &extents))
                metrics << label + QStringLiteral(" ") + QString::number(extents.y_bearing);
        };
        height(HB_OT_METRICS_TAG_X_HEIGHT, U'x', QStringLiteral("x-height"));
        height(HB_OT_METRICS_TAG_CAP_HEIGHT, U'H', QStringLiteral("cap height"));
        hb_font_destroy(font);
    } else if (FT_Face ft = face->ftFace()) {
        metrics << QStringLiteral("ascender %1").arg(ft->ascender) << QStringLiteral("descender %1").arg(ft->descender);
    }
    add(QStringLiteral("Metrics"), metrics.isEmpty() ? QString() : metrics.join(QStringLiteral(", ")) + QStringLiteral(" (font units)"));
}

void readFeatures(FontProof &proof, const FontFace &face)
{
    hb_face_t *hb = face.hbFace();
    if (!hb || face.format() == FontFace::Format::Type1)
        return;
    QSet<QString> seen;
    for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        const unsigned count = hb_ot_layout_table_get_feature_tags(hb, table, 0, nullptr, nullptr);
        QList<hb_tag_t> tags(count);
        unsigned got = count;
        hb_ot_layout_table_get_feature_tags(hb, table, 0, &got, tags.data());
        for (unsigned i = 0; i < got; ++i) {
            const QString tag = tagText(tags.at(i));
            if (seen.contains(tag))
                continue;
            seen.insert(tag);
            ProofFeature feature;
            feature.tag = tag;
            hb_ot_name_id_t label = HB_OT_NAME_ID_INVALID;
            if (table == HB_OT_TAG_GSUB
                && hb_ot_layout_feature_get_name_ids(hb, table, i, &label, nullptr, nullptr, nullptr, nullptr))
                feature.name = nameOf(hb, label);
            if (feature.name.isEmpty())
                feature.name = registeredFeatureName(tag);
            proof.features.append(feature);
        }
    }
    for (ProofFeature &feature : proof.features) {
        QStringList texts = featureTexts(feature.tag);
        texts << proof.sample;
        for (const QString &text : std::as_const(texts)) {
            if (text.isEmpty() || !coversText(face, text))
                continue;
            if (changes(face, text, feature)) {
                feature.sample = text;
                feature.changesSample = true;
                break;
            }
        }
        if (feature.sample.isEmpty())
            feature.sample = proof.sample;
    }
    // Features no ready text shows: a few of the face's characters that it changes.
    QList<ProofFeature *> unshown;
    for (ProofFeature &feature : proof.features) {
        if (!feature.changesSample)
            unshown.append(&feature);
    }
    if (unshown.isEmpty())
        return;
    QHash<ProofFeature *, QString> found;
    int tried = 0;
    forEachMapped(face, [&](char32_t code, quint32) {
        if (needsNoGlyph(code))
            return true;
        const QString text = QString::fromUcs4(&code, 1);
        for (ProofFeature *feature : std::as_const(unshown)) {
            QString &chars = found[feature];
            if (chars.size() < 16 && changes(face, text, *feature))
                chars += text;
        }
        // Bounded: a face of tens of thousands of characters is not shaped whole for this.
        return ++tried < 4096;
    });
    for (ProofFeature *feature : std::as_const(unshown)) {
        const QString chars = found.value(feature);
        if (!chars.isEmpty()) {
            feature->sample = chars;
            feature->changesSample = true;
        }
    }
}

void readVariations(FontProof &proof, const FontFace &face)
{
    hb_face_t *hb = face.hbFace();
    if (!hb || !hb_ot_var_has_data(hb))
        return;
    const unsigned axisCount = hb_ot_var_get_axis_count(hb);
    QList<hb_ot_var_axis_info_t> axes(axisCount);
    unsigned got = axisCount;
    hb_ot_var_get_axis_infos(hb, 0, &got, axes.data());
    for (unsigned i = 0; i < got; ++i) {
        const hb_ot_var_axis_info_t &axis = axes.at(i);
        proof.axes.append({tagText(axis.tag), nameOf(hb, axis.name_id), axis.min_value, axis.default_value, axis.max_value});
    }
    const unsigned instances = hb_ot_var_get_named_instance_count(hb);
    for (unsigned i = 0; i < instances; ++i) {
        ProofInstance instance;
        instance.name = nameOf(hb, hb_ot_var_named_instance_get_subfamily_name_id(hb, i));
        instance.faceIndex = (proof.face.index & 0xffff) | int((i + 1) << 16);
        QList<float> coords(got);
        unsigned coordCount = got;
        hb_ot_var_named_instance_get_design_coords(hb, i, &coordCount, coords.data());
        QByteArrayList parts;
        for (unsigned a = 0; a < coordCount && a < got; ++a)
            parts << proof.axes.at(a).tag.toLatin1() + '=' + QByteArray::number(coords.at(a), 'g', 6);
        instance.variations = parts.join(',');
        proof.instances.append(instance);
    }
}

void readCoverage(FontProof &proof, const FaceCoverage &coverage, const FontFace *face)
{
    QSet<char32_t> mapped;
    const bool fromSource = coverage.known;
    if (!fromSource && face) {
        forEachMapped(*face, [&](char32_t code, quint32) {
            mapped.insert(code);
            return true;
        });
    }
    const auto has = [&](char32_t code) { return fromSource ? coverage.characters.contains(code) : mapped.contains(code); };
    proof.characterCount = fromSource ? coverage.characters.count() : int(mapped.size());
    const QStringList covered = coverage.languageTags();
    for (const QString &tag : covered)
        proof.languages.append(languageText(tag));
    const auto isCovered = [&](const QString &tag) {
        return std::any_of(covered.begin(), covered.end(), [&](const QString &fc) {
            return fc == tag || fc.startsWith(tag + QLatin1Char('-'));
        });
    };
    for (const Exemplars &language : languageExemplars()) {
        if (isCovered(language.tag))
            continue;
        ProofLanguage nearly;
        for (const char32_t code : language.main) {
            if (!has(code))
                nearly.lacking.append(code);
        }
        // Nearly: a few of its letters missing, at most a tenth of them.
        const qsizetype limit = std::max<qsizetype>(2, language.main.size() / 10);
        if (nearly.lacking.isEmpty() || nearly.lacking.size() > limit)
            continue;
        for (const char32_t code : language.auxiliary) {
            if (!has(code))
                nearly.lackingAuxiliary.append(code);
        }
        nearly.tag = language.tag;
        nearly.name = language.name;
        proof.nearlyCovered.append(std::move(nearly));
    }
}

} // namespace

FontProof readFontProof(const QString &name, FontSource &source, const QString &text)
{
    return readFontProof(name, source.faceLocation(name), source.coverage(name), text);
}

FontProof readFontProof(const QString &name, const FaceLocation &location, const FaceCoverage &coverage,
                        const QString &text)
{
    FontProof proof;
    proof.name = name;
    proof.face = location;
    const FontDetails details = readFontDetails(name, location, nullptr);
    FaceLibrary library(1);
    const std::unique_ptr<FontFace> face = location.file.isEmpty() ? nullptr : library.open(location.file, location.index);
    proof.readable = face != nullptr;
    readDetails(proof, details, face.get());
    proof.sample = chooseFontSample(coverage, text, MissingGlyphs::OwnScript).lineText(text);
    if (proof.sample.trimmed().isEmpty())
        proof.sample = text;
    if (face) {
        readFeatures(proof, *face);
        readVariations(proof, *face);
    }
    readCoverage(proof, coverage, face.get());
    return proof;
}

void forEachCharacterBlock(const FontFace &face, const std::function<bool(const ProofCharacterBlock &)> &visit)
{
    ProofCharacterBlock block;
    int current = -1;
    bool going = true;
    forEachMapped(face, [&](char32_t code, quint32) {
        const int code32 = int(code);
        const int value = u_getIntPropertyValue(code32, UCHAR_BLOCK);
        if (value != current) {
            if (!block.characters.isEmpty() && !(going = visit(block)))
                return false;
            block.characters.clear();
            current = value;
            block.name = characterBlockName(code);
            block.first = block.last = code;
            if (value != UBLOCK_NO_BLOCK) {
                // The block's range, from ICU's property (it has no call that gives it).
                UChar32 first = code32, last = code32;
                while (first > 0 && u_getIntPropertyValue(first - 1, UCHAR_BLOCK) == value)
                    --first;
                while (last < 0x10ffff && u_getIntPropertyValue(last + 1, UCHAR_BLOCK) == value)
                    ++last;
                block.first = char32_t(first);
                block.last = char32_t(last);
            }
        }
        block.characters.append(code);
        if (value == UBLOCK_NO_BLOCK)
            block.last = code;
        return true;
    });
    if (going && !block.characters.isEmpty())
        visit(block);
}

QList<ProofReachedGlyph> featureOnlyGlyphs(const FontFace &face, const QList<ProofFeature> &features)
{
    QList<ProofReachedGlyph> reached;
    hb_face_t *hb = face.hbFace();
    if (!hb || face.format() == FontFace::Format::Type1 || !hb_ot_layout_has_substitution(hb))
        return reached;
    // The glyphs the characters map to, and a character for each.
    hb_set_t *mapped = hb_set_create();
    QHash<quint32, char32_t> characterOf;
    forEachMapped(face, [&](char32_t code, quint32 glyph) {
        hb_set_add(mapped, glyph);
        if (!characterOf.contains(glyph))
            characterOf.insert(glyph, code);
        return true;
    });
    hb_set_t *done = hb_set_copy(mapped);
    const unsigned featureCount = hb_ot_layout_table_get_feature_tags(hb, HB_OT_TAG_GSUB, 0, nullptr, nullptr);
    QList<hb_tag_t> tags(featureCount);
    unsigned got = featureCount;
    hb_ot_layout_table_get_feature_tags(hb, HB_OT_TAG_GSUB, 0, &got, tags.data());
    for (const ProofFeature &feature : features) {
        const hb_tag_t tag = hb_tag_from_string(feature.tag.toLatin1().constData(), 4);
        hb_set_t *lookups = hb_set_create();
        for (unsigned i = 0; i < got; ++i) {
            if (tags.at(i) != tag)
                continue;
            unsigned lookupCount = hb_ot_layout_feature_get_lookups(hb, HB_OT_TAG_GSUB, i, 0, nullptr, nullptr);
            QList<unsigned> indexes(lookupCount);
            hb_ot_layout_feature_get_lookups(hb, HB_OT_TAG_GSUB, i, 0, &lookupCount, indexes.data());
            for (unsigned l = 0; l < lookupCount; ++l)
                hb_set_add(lookups, indexes.at(l));
        }
        if (hb_set_is_empty(lookups)) {
            hb_set_destroy(lookups);
            continue;
        }
        hb_set_t *closure = hb_set_copy(mapped);
        hb_ot_layout_lookups_substitute_closure(hb, lookups, closure);
        hb_set_subtract(closure, done);
        if (!hb_set_is_empty(closure)) {
            const qsizetype start = reached.size();
            hb_codepoint_t glyph = HB_SET_VALUE_INVALID;
            hb_font_t *font = hb_font_create(hb);
            while (hb_set_next(closure, &glyph)) {
                ProofReachedGlyph entry;
                entry.glyph = glyph;
                entry.feature = feature.tag;
                char name[64] = {};
                if (hb_font_get_glyph_name(font, glyph, name, sizeof name))
                    entry.glyphName = QString::fromLatin1(name);
                reached.append(entry);
            }
            hb_font_destroy(font);
            hb_set_union(done, closure);
            // A character for each: those the feature's lookups take in, shaped with it on.
            QHash<quint32, qsizetype> wanted;
            for (qsizetype i = start; i < reached.size(); ++i)
                wanted.insert(reached.at(i).glyph, i);
            hb_set_t *inputs = hb_set_create();
            hb_codepoint_t lookup = HB_SET_VALUE_INVALID;
            while (hb_set_next(lookups, &lookup))
                hb_ot_layout_lookup_collect_glyphs(hb, HB_OT_TAG_GSUB, lookup, nullptr, inputs, nullptr, nullptr);
            hb_codepoint_t input = HB_SET_VALUE_INVALID;
            const QByteArray on = feature.on();
            while (!wanted.isEmpty() && hb_set_next(inputs, &input)) {
                const auto it = characterOf.constFind(input);
                if (it == characterOf.constEnd())
                    continue;
                const char32_t code = it.value();
                const QString text = QString::fromUcs4(&code, 1);
                for (const ShapedGlyph &shaped : face.shape(text, false, on).glyphs) {
                    if (const auto w = wanted.constFind(shaped.glyph); w != wanted.constEnd()) {
                        reached[w.value()].text = text;
                        wanted.erase(w);
                    }
                }
            }
            hb_set_destroy(inputs);
        }
        hb_set_destroy(closure);
        hb_set_destroy(lookups);
    }
    hb_set_destroy(done);
    hb_set_destroy(mapped);
    std::sort(reached.begin(), reached.end(), [](const ProofReachedGlyph &a, const ProofReachedGlyph &b) {
        return a.glyph < b.glyph;
    });
    return reached;
}

QString characterName(char32_t code)
{
    char name[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(code), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    if (U_SUCCESS(status) && length > 0)
        return QString::fromLatin1(name, std::min<int32_t>(length, 255));
    return QStringLiteral("U+") + codePointText(code);
}

QString characterBlockName(char32_t code)
{
    const int value = u_getIntPropertyValue(UChar32(code), UCHAR_BLOCK);
    const char *name = u_getPropertyValueName(UCHAR_BLOCK, value, U_LONG_PROPERTY_NAME);
    QString text = name ? QString::fromLatin1(name) : QStringLiteral("No Block");
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

QString codePointText(char32_t code)
{
    return QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

QString embeddingRightsText(quint16 fsType)
{
    QString rights;
    // Bits 0-3: the usage permission; the lowest restrictive bit set counts.
    if (fsType & 0x0002)
        rights = QStringLiteral("restricted licence: may not be embedded");
    else if (fsType & 0x0004)
        rights = QStringLiteral("preview and print: may be embedded to view and print only");
    else if (fsType & 0x0008)
        rights = QStringLiteral("editable: may be embedded in documents that are edited");
    else
        rights = QStringLiteral("installable: may be embedded and installed");
    if (fsType & 0x0100)
        rights += QStringLiteral("; no subsetting");
    if (fsType & 0x0200)
        rights += QStringLiteral("; bitmaps only");
    return rights + QStringLiteral(" (fsType %1)").arg(fsType);
}

QString registeredFeatureName(const QString &tag)
{
    static const QHash<QString, QString> names{
        {"aalt", "Access All Alternates"}, {"abvf", "Above-base Forms"}, {"abvm", "Above-base Mark Positioning"},
        {"abvs", "Above-base Substitutions"}, {"afrc", "Alternative Fractions"}, {"akhn", "Akhand"},
        {"blwf", "Below-base Forms"}, {"blwm", "Below-base Mark Positioning"}, {"blws", "Below-base Substitutions"},
        {"c2pc", "Petite Capitals From Capitals"}, {"c2sc", "Small Capitals From Capitals"},
        {"calt", "Contextual Alternates"}, {"case", "Case-Sensitive Forms"}, {"ccmp", "Glyph Composition / Decomposition"},
        {"cfar", "Conjunct Form After Ro"}, {"cjct", "Conjunct Forms"}, {"clig", "Contextual Ligatures"},
        {"cpct", "Centered CJK Punctuation"}, {"cpsp", "Capital Spacing"}, {"cswh", "Contextual Swash"},
        {"curs", "Cursive Positioning"}, {"dist", "Distances"}, {"dlig", "Discretionary Ligatures"},
        {"dnom", "Denominators"}, {"dtls", "Dotless Forms"}, {"expt", "Expert Forms"}, {"falt", "Final Glyph on Line Alternates"},
        {"fin2", "Terminal Forms #2"}, {"fin3", "Terminal Forms #3"}, {"fina", "Terminal Forms"},
        {"flac", "Flattened Accent Forms"}, {"frac", "Fractions"}, {"fwid", "Full Widths"}, {"half", "Half Forms"},
        {"haln", "Halant Forms"}, {"halt", "Alternate Half Widths"}, {"hist", "Historical Forms"},
        {"hkna", "Horizontal Kana Alternates"}, {"hlig", "Historical Ligatures"}, {"hngl", "Hangul"},
        {"hojo", "Hojo Kanji Forms"}, {"hwid", "Half Widths"}, {"init", "Initial Forms"}, {"isol", "Isolated Forms"},
        {"ital", "Italics"}, {"jalt", "Justification Alternates"}, {"jp78", "JIS78 Forms"}, {"jp83", "JIS83 Forms"},
        {"jp90", "JIS90 Forms"}, {"jp04", "JIS2004 Forms"}, {"kern", "Kerning"}, {"lfbd", "Left Bounds"},
        {"liga", "Standard Ligatures"}, {"ljmo", "Leading Jamo Forms"}, {"lnum", "Lining Figures"},
        {"locl", "Localized Forms"}, {"ltra", "Left-to-right Alternates"}, {"ltrm", "Left-to-right Mirrored Forms"},
        {"mark", "Mark Positioning"}, {"med2", "Medial Forms #2"}, {"medi", "Medial Forms"},
        {"mgrk", "Mathematical Greek"}, {"mkmk", "Mark to Mark Positioning"}, {"mset", "Mark Positioning via Substitution"},
        {"nalt", "Alternate Annotation Forms"}, {"nlck", "NLC Kanji Forms"}, {"nukt", "Nukta Forms"},
        {"numr", "Numerators"}, {"onum", "Oldstyle Figures"}, {"opbd", "Optical Bounds"}, {"ordn", "Ordinals"},
        {"ornm", "Ornaments"}, {"palt", "Proportional Alternate Widths"}, {"pcap", "Petite Capitals"},
        {"pkna", "Proportional Kana"}, {"pnum", "Proportional Figures"}, {"pref", "Pre-base Forms"},
        {"pres", "Pre-base Substitutions"}, {"pstf", "Post-base Forms"}, {"psts", "Post-base Substitutions"},
        {"pwid", "Proportional Widths"}, {"qwid", "Quarter Widths"}, {"rand", "Randomize"}, {"rclt", "Required Contextual Alternates"},
        {"rkrf", "Rakar Forms"}, {"rlig", "Required Ligatures"}, {"rphf", "Reph Form"}, {"rtbd", "Right Bounds"},
        {"rtla", "Right-to-left Alternates"}, {"rtlm", "Right-to-left Mirrored Forms"}, {"ruby", "Ruby Notation Forms"},
        {"rvrn", "Required Variation Alternates"}, {"salt", "Stylistic Alternates"}, {"sinf", "Scientific Inferiors"},
        {"size", "Optical size"}, {"smcp", "Small Capitals"}, {"smpl", "Simplified Forms"}, {"ssty", "Math Script Style Alternates"},
        {"stch", "Stretching Glyph Decomposition"}, {"subs", "Subscript"}, {"sups", "Superscript"}, {"swsh", "Swash"},
        {"titl", "Titling"}, {"tjmo", "Trailing Jamo Forms"}, {"tnam", "Traditional Name Forms"}, {"tnum", "Tabular Figures"},
        {"trad", "Traditional Forms"}, {"twid", "Third Widths"}, {"unic", "Unicase"}, {"valt", "Alternate Vertical Metrics"},
        {"vatu", "Vattu Variants"}, {"vchw", "Vertical Contextual Half-width Spacing"}, {"vert", "Vertical Writing"},
        {"vhal", "Alternate Vertical Half Metrics"}, {"vjmo", "Vowel Jamo Forms"}, {"vkna", "Vertical Kana Alternates"},
        {"vkrn", "Vertical Kerning"}, {"vpal", "Proportional Alternate Vertical Metrics"}, {"vrt2", "Vertical Alternates and Rotation"},
        {"vrtr", "Vertical Alternates for Rotation"}, {"zero", "Slashed Zero"},
    };
    if (const auto it = names.constFind(tag); it != names.constEnd())
        return it.value();
    if (tag.size() == 4 && tag.startsWith(QLatin1String("ss")) && tag.at(2).isDigit() && tag.at(3).isDigit())
        return QStringLiteral("Stylistic Set %1").arg(tag.mid(2).toInt());
    if (tag.size() == 4 && tag.startsWith(QLatin1String("cv")) && tag.at(2).isDigit() && tag.at(3).isDigit())
        return QStringLiteral("Character Variant %1").arg(tag.mid(2).toInt());
    return {};
}
