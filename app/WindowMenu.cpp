#include "WindowMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

TWindowMenu TWindowMenu::standard()
{
    TWindowMenu menu;
    menu.items = {
        {false, QCoreApplication::translate("TWindowMenu", "&Restore"), SC_RESTORE},
        {false, QCoreApplication::translate("TWindowMenu", "Mi&nimize"), SC_MINIMIZE},
        {false, QCoreApplication::translate("TWindowMenu", "Ma&ximize"), SC_MAXIMIZE},
        {false, QCoreApplication::translate("TWindowMenu", "&Close"), SC_CLOSE},
    };
    return menu;
}

void AddSystemMenuItem(TWindowMenu &menu, const QString &caption, unsigned id)
{
    WindowMenuItem item;
    item.separator = caption == QStringLiteral("-");
    item.caption = caption;
    item.id = id;
    menu.items.insert(menu.items.size(), item);   // at the position equal to the count: the end
}

QMenu *buildWindowMenu(const TWindowMenu &menu, QWidget *window, QWidget *parent,
                       const std::function<void(unsigned)> &dispatch)
{
    auto *popup = new QMenu(parent);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    for (const WindowMenuItem &item : menu.items) {
        if (item.separator) {
            popup->addSeparator();
            continue;
        }
        QAction *action = popup->addAction(item.caption);
        const unsigned id = item.id;
        if (id == SC_RESTORE)
            action->setEnabled(window->isMaximized() || window->isMinimized());
        else if (id == SC_MAXIMIZE)
            action->setEnabled(!window->isMaximized());
        // The lambda holds its own copies of dispatch and id, so a choice made after this function
        // has returned still finds both.
        QObject::connect(action, &QAction::triggered, popup, [dispatch, id] { dispatch(id); });
    }
    return popup;
}
