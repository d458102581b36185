#include "Cli.h"

#include "FontDetails.h"
#include "FontFacets.h"
#include "FontconfigFontSource.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

VerbParser infoVerb()
{
    VerbParser verb(QStringLiteral("info"), QStringLiteral("NAME [--json]"),
                    QCoreApplication::translate("typeshelf-cli", "The details of the face that stands for NAME: family and style, file, face "
                                   "index, format, kind, version, foundry, designer, licence summary and URL, "
                                   "glyph count, languages, scripts, OpenType features, variation axes and named "
                                   "instances; one \"Field: value\" a line ('-' for none). Status 1 when nothing "
                                   "stands for NAME."));
    verb.addOption(QCommandLineOption(QStringLiteral("json"), QCoreApplication::translate("typeshelf-cli", "The details as one JSON object.")));
    verb.addPositional(QStringLiteral("NAME"), QCoreApplication::translate("typeshelf-cli", "A font name, as the lists show it."),
                       QStringLiteral("NAME"));
    return verb;
}

namespace {

// Empty strings and lists stay as they are here, without the dash of the text form, and
// cliEscaped() is not applied since QJsonDocument does its own escaping. QJsonObject keeps its
// keys sorted, so the order of the entries below does not set the order in the output.
QJsonObject toJson(const FontDetails &d)
{
    QJsonArray axes;
    for (const AxisDetails &axis : d.axes)
        axes.append(QJsonObject{{"tag", axis.tag}, {"name", axis.name}, {"minimum", axis.minimum},
                                {"default", axis.defaultValue}, {"maximum", axis.maximum}});
    return QJsonObject{
        {"name", d.name},
        {"family", d.family},
        {"style", d.style},
        {"file", d.file},
        {"faceIndex", d.index},
        {"formats", QJsonArray::fromStringList(d.formats)},
        {"kinds", QJsonArray::fromStringList(d.kinds)},
        {"version", d.version},
        {"foundry", d.foundry},
        {"designer", d.designer},
        {"licence", d.licence},
        {"licenceUrl", d.licenceUrl},
        {"glyphCount", d.glyphCount},
        {"languages", QJsonArray::fromStringList(d.languages)},
        {"scripts", QJsonArray::fromStringList(d.scripts)},
        {"features", QJsonArray::fromStringList(d.features)},
        {"axes", axes},
        {"namedInstances", QJsonArray::fromStringList(d.namedInstances)},
    };
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : cliEscaped(text);
}

// Joins first and escapes the whole: "pl" and "el" become "pl, el", and a line feed inside an item
// cannot break the line.
QString listOrDash(const QStringList &items)
{
    return items.isEmpty() ? QStringLiteral("-") : cliEscaped(items.join(QStringLiteral(", ")));
}

} // namespace

int runInfoCommand(const QStringList &args, CliStreams io)
{
    VerbParser verb = infoVerb();
    if (const auto status = verb.parse(args, io))
        return *status;
    const QStringList names = verb.values().positionalArguments();
    if (names.size() != 1)
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Give one font name"));
    const bool json = verb.values().isSet(QStringLiteral("json"));
    const QString name = names.first();
    FontconfigFontSource fonts;
    const FaceLocation location = fonts.faceLocation(name);
    const std::shared_ptr<FacetTable> table = fonts.buildFacets();
    const FaceFacets *face = table ? table->find(location.file, location.index) : nullptr;
    if (!face)
        return cliFailure(io, QCoreApplication::translate("typeshelf-cli", "No installed face stands for '%1'").arg(cliEscaped(name)));
    const FontDetails d = readFontDetails(name, *face, *table);
    if (json) {
        io.out << QJsonDocument(toJson(d)).toJson(QJsonDocument::Indented);
        io.out.flush();
        return 0;
    }
    QStringList axes;
    for (const AxisDetails &axis : d.axes)
        axes.append(QStringLiteral("%1 %2 to %3, default %4%5")
                        .arg(axis.tag.trimmed())
                        .arg(axis.minimum)
                        .arg(axis.maximum)
                        .arg(axis.defaultValue)
                        .arg(axis.name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(axis.name)));
    io.out << "Name: " << orDash(d.name) << '\n'
           << "Family: " << orDash(d.family) << '\n'
           << "Style: " << orDash(d.style) << '\n'
           << "File: " << orDash(d.file) << '\n'
           << "Face index: " << d.index << '\n'
           << "Format: " << listOrDash(d.formats) << '\n'
           << "Kind: " << listOrDash(d.kinds) << '\n'
           << "Version: " << orDash(d.version) << '\n'
           << "Foundry: " << orDash(d.foundry) << '\n'
           << "Designer: " << orDash(d.designer) << '\n'
           << "Licence: " << orDash(d.licence) << '\n'
           << "Licence URL: " << orDash(d.licenceUrl) << '\n'
           << "Glyphs: " << d.glyphCount << '\n'
           << "Languages: " << listOrDash(d.languages) << '\n'
           << "Scripts: " << listOrDash(d.scripts) << '\n'
           << "Features: " << listOrDash(d.features) << '\n'
           << "Axes: " << (axes.isEmpty() ? QStringLiteral("-") : cliEscaped(axes.join(QStringLiteral("; ")))) << '\n'
           << "Named instances: " << listOrDash(d.namedInstances) << '\n';
    io.out.flush();
    return 0;
}
