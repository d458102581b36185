#pragma once

#include <QString>

#include <optional>

// A PostScript font name ("Times-Roman", "Helvetica-Narrow-BoldOblique", "NewCenturySchlbk-
// Italic") read as the family and style that fontconfig matches by: the family's words split
// where a lower-case letter meets a capital, with the standard abbreviations of such names
// written out; the style words as fontconfig weight, slant and width.
struct PostScriptName
{
    QString family;       // "Times", "Helvetica Narrow", "New Century Schoolbook"
    QString compactFamily;// the family as the name writes it ("NewCenturySchlbk")
    int weight = -1;      // FC_WEIGHT_*, -1 when the name gives none
    int slant = -1;       // FC_SLANT_*, -1 when the name gives none
    int width = -1;       // FC_WIDTH_*, -1 when the name gives none
};

// Empty for a name that is not shaped like a PostScript name (spaces, empty parts).
std::optional<PostScriptName> parsePostScriptName(const QString &name);
