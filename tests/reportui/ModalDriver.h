#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Modal windows block the test in their own event loop; these act on them from inside it.

// Runs action on the next modal window of type T once it is shown.
template <typename T>
void onModal(std::function<void(T *)> action)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (auto *window = dynamic_cast<T *>(QApplication::activeModalWidget())) {
            if (!window->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            action(window);
        }
    });
    poll->start();
}

// A modal window left open by a failed check would hold the test for ever: after a few
// seconds every modal window still open is closed.
class ModalWatchdog
{
public:
    ModalWatchdog()
    {
        m_timer.setInterval(8000);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            while (QWidget *modal = QApplication::activeModalWidget()) {
                qWarning("closing a modal window left open: %s", qPrintable(modal->windowTitle()));
                modal->close();
                if (QApplication::activeModalWidget() == modal)
                    modal->hide();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};
