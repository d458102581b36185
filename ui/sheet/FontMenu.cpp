#include "FontMenu.h"

#include <QMenu>
#include <QMessageBox>

namespace {

void addCommand(QMenu *menu, const QString &caption, const std::function<void()> &command)
{
    if (!command)
        return;
    QAction *action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, menu->parent(), [command] { command(); }, Qt::QueuedConnection);
}

} // namespace

QMenu *buildFontMenu(const QString &name, bool marked, const FontMenuCommands &commands, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The font's name heads the menu, so it is plain which block it acts on.
    menu->addSection(name);
    addCommand(menu, QMenu::tr("Copy &Name"), commands.copyName);
    addCommand(menu, QMenu::tr("Copy File &Path"), commands.copyPath);
    menu->addSeparator();
    addCommand(menu, QMenu::tr("&Details..."), commands.showDetails);
    addCommand(menu, QMenu::tr("P&roof..."), commands.openProof);
    if (commands.toggleMark) {
        menu->addSeparator();
        addCommand(menu, marked ? QMenu::tr("&Unmark") : QMenu::tr("&Mark"), commands.toggleMark);
    }
    if (commands.compareView) {
        menu->addSeparator();
        addCommand(menu,
                   commands.comparing    ? QMenu::tr("Back to the &Sheet")
                   : commands.markedOnly ? QMenu::tr("&Compare the Marked Fonts")
                                         : QMenu::tr("&Compare the Fonts Shown"),
                   commands.compareView);
    }
    if (commands.windowMenu) {
        menu->addSeparator();
        addCommand(menu, QMenu::tr("&Window Menu"), commands.windowMenu);
    }
    return menu;
}

void showFontDetails(QWidget *parent, const QString &name, const QString &details)
{
    auto *box = new QMessageBox(QMessageBox::Information, name,
                                details.isEmpty() ? QMessageBox::tr("No details are known of this font.") : details,
                                QMessageBox::Close, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setWindowModality(Qt::NonModal);
    box->setObjectName(QStringLiteral("FontDetailsBox"));
    box->show();
}
