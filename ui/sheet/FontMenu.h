#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

// What a font's context menu on the sheet can do; an empty command is not offered.
struct FontMenuCommands
{
    std::function<void()> copyName;
    std::function<void()> copyPath;      // empty where the font has no file (a printer's font)
    std::function<void()> showDetails;
    std::function<void()> openProof;     // empty until a proof can be opened
    std::function<void()> toggleMark;    // empty where the sheet keeps no marks
    std::function<void()> windowMenu;    // the window's own menu, still one step away
    // The compare view of the fonts shown (or the marked ones) and back; comparing: it is shown.
    std::function<void()> compareView;
    bool comparing = false;
    bool markedOnly = false;
};

// The context menu of one font's block, named after it. Every command runs queued, once the
// menu has finished closing, so no command runs while its menu is still handling the click.
// The menu deletes itself when closed.
QMenu *buildFontMenu(const QString &name, bool marked, const FontMenuCommands &commands, QWidget *parent);

// The details of a font in a box of their own, not modal (the sheet stays usable beside it).
void showFontDetails(QWidget *parent, const QString &name, const QString &details);
