#pragma once

#include <QString>

// The main window's settings at start, which runs without a window use as well.
constexpr int kDefaultFontSize = 12;
constexpr int kDefaultStyleChoice = 0;   // "All"

inline QString defaultSampleText()
{
    // Two spaces before the digits.
    return QStringLiteral("Aa Bb Cc Dd Ee Ff Gg Hh Ii Jj Kk Ll Mm Nn Oo Pp Qq Rr Ss Tt Uu Vv Ww Xx Yy Zz  1234567890");
}
