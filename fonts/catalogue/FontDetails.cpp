#include "FontDetails.h"

#include "FontFilePath.h"
#include "WebFontFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TYPE1_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <unistd.h>

namespace {

QString nameEntry(hb_face_t *face, hb_ot_name_id_t id)
{
    // English first, else whatever the table has.
    for (const char *language : {"en", static_cast<const char *>(nullptr)}) {
        const hb_language_t lang = language ? hb_language_from_string(language, -1) : HB_LANGUAGE_INVALID;
        unsigned int length = hb_ot_name_get_utf8(face, id, lang, nullptr, nullptr);
        if (length == 0)
            continue;
        QByteArray text(int(length) + 1, '\0');
        unsigned int size = length + 1;
        hb_ot_name_get_utf8(face, id, lang, &size, text.data());
        text.truncate(int(size));
        return QString::fromUtf8(text).trimmed();
    }
    return {};
}

} // namespace

QString licenceSummary(const QString &text, int limit)
{
    QString summary = text.simplified();
    // The first sentence: a full stop followed by a blank (not the one in "v1.1" or a URL).
    const qsizetype end = summary.indexOf(QStringLiteral(". "));
    if (end >= 0)
        summary.truncate(end + 1);
    if (summary.size() > limit) {
        summary.truncate(limit - 1);
        summary = summary.trimmed() + QChar(0x2026);
    }
    return summary;
}

FontDetails readFontDetails(const QString &name, const FaceFacets &face, const FacetTable &table)
{
    FontDetails details;
    details.name = name;
    details.family = face.family;
    details.style = face.style;
    details.file = face.file;
    details.index = face.index;
    details.foundry = face.foundry;
    for (quint16 bit = 1; bit <= FontFormat::Colour; bit <<= 1) {
        if (face.formats & bit)
            details.formats.append(formatName(bit));
    }
    for (quint16 bit = 1; bit <= FontKind::Symbol; bit <<= 1) {
        if (face.kinds & bit)
            details.kinds.append(kindName(bit));
    }
    if (details.kinds.isEmpty())
        details.kinds.append(kindName(0));
    for (const quint16 id : face.languages)
        details.languages.append(table.languageTags.value(id));
    details.languages.sort();
    for (const quint16 script : face.scripts)
        details.scripts.append(scriptCode(script));
    for (const quint32 tag : face.tables.features)
        details.features.append(tagText(tag));

    const QByteArray path = fontPathBytes(face.file);
    // The libraries below open the file themselves: only a regular file goes to them.
    const Result<OpenedFontFile> opened = openFontFile(face.file);
    if (!opened)
        return details;
    ::close(opened->fd);
    if (face.tables.read) {
        hb_blob_t *blob = faceFileBlob(face.file);
        hb_face_t *hbFace = blob ? hb_face_create(blob, unsigned(face.index) & 0xffff) : nullptr;
        if (hbFace) {
            details.version = nameEntry(hbFace, HB_OT_NAME_ID_VERSION_STRING);
            details.designer = nameEntry(hbFace, HB_OT_NAME_ID_DESIGNER);
            const QString manufacturer = nameEntry(hbFace, HB_OT_NAME_ID_MANUFACTURER);
            if (!manufacturer.isEmpty())
                details.foundry = manufacturer;
            details.licence = licenceSummary(nameEntry(hbFace, HB_OT_NAME_ID_LICENSE));
            if (details.licence.isEmpty())
                details.licence = licenceSummary(nameEntry(hbFace, HB_OT_NAME_ID_COPYRIGHT));
            details.licenceUrl = nameEntry(hbFace, HB_OT_NAME_ID_LICENSE_URL);
            details.glyphCount = int(hb_face_get_glyph_count(hbFace));
            const unsigned axisCount = hb_ot_var_get_axis_count(hbFace);
            QList<hb_ot_var_axis_info_t> axes(axisCount);
            unsigned got = axisCount;
            hb_ot_var_get_axis_infos(hbFace, 0, &got, axes.data());
            for (unsigned i = 0; i < got; ++i) {
                const hb_ot_var_axis_info_t &axis = axes.at(i);
                details.axes.append({tagText(axis.tag), nameEntry(hbFace, axis.name_id), axis.min_value,
                                     axis.default_value, axis.max_value});
            }
            const unsigned instances = hb_ot_var_get_named_instance_count(hbFace);
            for (unsigned i = 0; i < instances; ++i)
                details.namedInstances.append(
                    nameEntry(hbFace, hb_ot_var_named_instance_get_subfamily_name_id(hbFace, i)));
            hb_face_destroy(hbFace);
        }
        if (blob)
            hb_blob_destroy(blob);
        return details;
    }
    // Not an OpenType file (Type 1, bitmap): what FreeType tells.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return details;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, path.constData(), face.index & 0xffff, &ftFace) == 0) {
        details.glyphCount = int(ftFace->num_glyphs);
        PS_FontInfoRec info{};
        if (FT_Get_PS_Font_Info(ftFace, &info) == 0) {
            if (info.version)
                details.version = QString::fromLatin1(info.version).trimmed();
            if (info.notice)
                details.licence = licenceSummary(QString::fromLatin1(info.notice));
        }
        FT_Done_Face(ftFace);
    }
    FT_Done_FreeType(library);
    return details;
}

FontDetails readFontDetails(const QString &name, const FaceLocation &location, const FacetTable *table)
{
    if (table) {
        if (const FaceFacets *face = table->find(location.file, location.index))
            return readFontDetails(name, *face, *table);
    }
    FaceFacets face;
    face.file = location.file;
    face.index = location.index;
    if (!location.file.isEmpty())
        face.tables = readFaceTables(location.file, location.index);
    static const FacetTable none;
    FontDetails details = readFontDetails(name, face, table ? *table : none);
    details.kinds.clear();   // not known without the facets, rather than "Unclassified"
    return details;
}

QString fontDetailsLine(const FontDetails &details)
{
    QStringList parts;
    if (!details.file.isEmpty())
        parts << QFileInfo(details.file).fileName();
    if (!details.formats.isEmpty())
        parts << details.formats.join(QStringLiteral(", "));
    if (!details.version.isEmpty())
        parts << details.version;
    if (!details.licence.isEmpty())
        parts << details.licence;
    return parts.join(QStringLiteral(" \u00b7 "));
}

QStringList fontDetailsSummary(const FontDetails &details)
{
    QStringList lines;
    const auto add = [&lines](const QString &label, const QString &value) {
        if (!value.isEmpty())
            lines << label + QStringLiteral(": ") + value;
    };
    QString title = details.family.isEmpty() ? details.name : details.family;
    if (!details.style.isEmpty())
        title += QLatin1Char(' ') + details.style;
    lines << title;
    add(QCoreApplication::translate("FontDetails", "File"), details.file.isEmpty() ? QString()
        : details.index == 0 ? details.file
                             : QCoreApplication::translate("FontDetails", "%1 (face %2)").arg(details.file).arg(details.index));
    add(QCoreApplication::translate("FontDetails", "Format"), details.formats.join(QStringLiteral(", ")));
    add(QCoreApplication::translate("FontDetails", "Kind"), details.kinds.join(QStringLiteral(", ")));
    add(QCoreApplication::translate("FontDetails", "Version"), details.version);
    add(QCoreApplication::translate("FontDetails", "Designer"), details.designer);
    add(QCoreApplication::translate("FontDetails", "Foundry"), details.foundry);
    add(QCoreApplication::translate("FontDetails", "Licence"), details.licence);
    QStringList covers;
    if (details.glyphCount > 0)
        covers << QCoreApplication::translate("FontDetails", "%1 glyphs").arg(details.glyphCount);
    if (!details.languages.isEmpty())
        covers << (details.languages.size() == 1 ? QCoreApplication::translate("FontDetails", "1 language")
                                                 : QCoreApplication::translate("FontDetails", "%1 languages").arg(details.languages.size()));
    if (!details.scripts.isEmpty()) {
        QStringList names;
        for (const QString &code : details.scripts) {
            const int script = scriptFromCode(code);
            names << (script < 0 ? code : scriptName(quint16(script)));
        }
        covers << names.join(QStringLiteral(", "));
    }
    add(QCoreApplication::translate("FontDetails", "Covers"), covers.join(QStringLiteral("; ")));
    add(QCoreApplication::translate("FontDetails", "Features"), details.features.join(QLatin1Char(' ')));
    QStringList axes;
    for (const AxisDetails &axis : details.axes)
        axes << QStringLiteral("%1 %2\u2013%3").arg(axis.tag).arg(axis.minimum).arg(axis.maximum);
    add(QCoreApplication::translate("FontDetails", "Axes"), axes.join(QStringLiteral(", ")));
    return lines;
}
