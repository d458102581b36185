#pragma once

#include <QList>

// Bold and italic flags of one style variant.
struct StyleSet
{
    bool bold = false;
    bool italic = false;
    bool operator==(const StyleSet &) const = default;
};

// The variants that a style choice (item index of the styles selector) shows, in order:
// 0 All (regular, bold, bold italic, italic), 1 Regular, 2 Bold, 3 Bold Italic, 4 Italic,
// anything else none.
inline QList<StyleSet> styleVariants(int styleChoice)
{
    switch (styleChoice) {
    case 0: return {{false, false}, {true, false}, {true, true}, {false, true}};
    case 1: return {{false, false}};
    case 2: return {{true, false}};
    case 3: return {{true, true}};
    case 4: return {{false, true}};
    default: return {};
    }
}
