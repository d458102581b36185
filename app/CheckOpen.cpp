#include "CheckOpen.h"

#include "AboutFM.h"
#include "MainFM.h"
#include "PreviewWindow.h"
#include "SetupDialog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

void announceOnStandardError(const QString &what)
{
    std::fprintf(stderr, "typeshelf-check: %s shown\n", qUtf8Printable(what));
    std::fflush(stderr);
}

// Mapped by the compositor, not only shown by Qt.
bool onScreen(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
}

void openWindowMenu(TFontsPrinterForm &window, bool byKey)
{
    if (byKey) {
        const QKeySequence altSpace(Qt::ALT | Qt::Key_Space);
        for (QShortcut *shortcut : window.findChildren<QShortcut *>()) {
            if (shortcut->key() == altSpace) {
                emit shortcut->activated();
                return;
            }
        }
        std::fprintf(stderr, "typeshelf-check: no Alt+Space command\n");
        return;
    }
    const QPoint inStrip(window.PanelTop->width() / 2, window.PanelTop->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inStrip, window.PanelTop->mapToGlobal(inStrip));
    QCoreApplication::sendEvent(window.PanelTop, &event);
}

} // namespace

bool isCheckSurface(const QString &what)
{
    static const QStringList known{QStringLiteral("window"), QStringLiteral("setup"),  QStringLiteral("preview"),
                                   QStringLiteral("about"),  QStringLiteral("menu"),   QStringLiteral("menu-key")};
    return known.contains(what);
}

void openForCheck(TFontsPrinterForm &window, const QString &what, std::function<void(const QString &)> announce)
{
    if (!announce)
        announce = announceOnStandardError;
    enum Stage { Start, SetupAsked, PreviewAsked, AboutAsked, MenuAsked, Done };
    auto stage = std::make_shared<Stage>(Start);
    auto *poll = new QTimer(&window);
    poll->setInterval(100);
    // A timer of its own keeps firing in the dialogs' own event loops.
    QObject::connect(poll, &QTimer::timeout, &window, [&window, what, poll, stage, announce] {
        if (!window.FontsShown || window.isBuilding())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        switch (*stage) {
        case Start:
            if (what == QLatin1String("setup") || what == QLatin1String("preview")) {
                *stage = SetupAsked;
                QTimer::singleShot(0, window.PrinTButton, &QPushButton::click);
            } else if (what == QLatin1String("about")) {
                *stage = AboutAsked;
                QTimer::singleShot(0, window.AbouTButton, &QPushButton::click);
            } else if (what == QLatin1String("menu") || what == QLatin1String("menu-key")) {
                *stage = MenuAsked;
                openWindowMenu(window, what == QLatin1String("menu-key"));
            } else if (onScreen(&window)) {
                *stage = Done;
                announce(QStringLiteral("window"));
            }
            break;
        case SetupAsked:
            if (dynamic_cast<TSetupDialog *>(modal) && onScreen(modal)) {
                announce(QStringLiteral("report set-up"));
                if (what == QLatin1String("preview")) {
                    *stage = PreviewAsked;
                    QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
                } else {
                    *stage = Done;
                }
            }
            break;
        case PreviewAsked:
            if (dynamic_cast<TPreviewWindow *>(modal) && onScreen(modal)) {
                *stage = Done;
                announce(QStringLiteral("preview"));
            }
            break;
        case AboutAsked:
            if (dynamic_cast<TAboutForm *>(modal) && onScreen(modal)) {
                *stage = Done;
                announce(QStringLiteral("About window"));
            }
            break;
        case MenuAsked:
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); onScreen(menu)) {
                *stage = Done;
                QStringList commands;
                for (const QAction *action : menu->actions())
                    commands << (action->isSeparator() ? QStringLiteral("-") : action->text());
                announce(QStringLiteral("window menu (%1)").arg(commands.join(QStringLiteral(" | "))));
            }
            break;
        case Done:
            break;
        }
        if (*stage == Done)
            poll->stop();
    });
    poll->start();
}
