#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Modal windows block the test in their own event loop; these act on them from inside it.

namespace modaldriver {

// Watches the application's Show events for the first window of type T.
template <typename T>
class ShowWatcher : public QObject
{
public:
    // The application owns it, so a watcher whose window never came is freed with it.
    explicit ShowWatcher(std::function<void(T *)> action) : QObject(qApp), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = dynamic_cast<T *>(watched);
            if (window && window->isWindow()) {
                qApp->removeEventFilter(this);
                // Queued, so the action runs once the window's own event loop has started.
                QPointer<T> shown(window);
                QMetaObject::invokeMethod(
                    qApp,
                    [shown, action = std::move(m_action)] {
                        if (shown)
                            action(shown.data());
                    },
                    Qt::QueuedConnection);
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(T *)> m_action;
};

} // namespace modaldriver

// Runs action on the next window of type T once it is shown (and its event loop is running).
template <typename T>
void onModal(std::function<void(T *)> action)
{
    new modaldriver::ShowWatcher<T>(std::move(action));
}

// A modal window left open by a failed check would hold the test for ever: a few seconds after
// the last modal window appeared, every modal window still open is closed. The time counts from
// each window's appearance, so a slow test never has its windows closed under it by a clock that
// started with an earlier test.
class ModalWatchdog : public QObject
{
public:
    ModalWatchdog()
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(8000);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            while (QWidget *modal = QApplication::activeModalWidget()) {
                qWarning("closing a modal window left open: %s", qPrintable(modal->windowTitle()));
                modal->close();
                if (QApplication::activeModalWidget() == modal)
                    modal->hide();
            }
        });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && widget->isModal())
                m_timer.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_timer;
};
