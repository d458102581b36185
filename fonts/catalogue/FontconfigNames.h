#pragma once

#include <QStringList>

// Family names as fontconfig lists them: for every face, each family name whose language is
// English, or its first family name when it has no English one. Exact repeats are left out
// (the lists that take these names drop equal names anyway); the order is fontconfig's.
// scalableOnly keeps the outline fonts, those a print path can embed.
// Reads the current fontconfig configuration, brought up to date first.
QStringList fontconfigFamilyNames(bool scalableOnly);
