#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// What a modal box showed, recorded just before the watcher closed it.
struct ModalSeen
{
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool okIsDefault = false;
    bool okIsEscape = false;
    QRect geometry;
    QString className;
};

// Polls for modal windows and closes each one (its default button, else reject), recording
// it. Lives as long as the test that needs it; boxes shown before the event loop runs (from
// a constructor) are caught too, since they spin their own loop.
class ModalWatcher : public QObject
{
public:
    QList<ModalSeen> seen;
    std::function<void(QWidget *)> beforeClose;

    ModalWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
        m_timer.start(10);
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_closing)
            return;
        m_closing = modal;
        ModalSeen record;
        record.title = modal->windowTitle();
        record.geometry = modal->frameGeometry();
        record.className = QString::fromLatin1(modal->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            record.text = box->text();
            record.textFormat = box->textFormat();
            record.icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                record.buttons << b->text();
            if (box->buttons().size() == 1) {
                record.okIsDefault = box->defaultButton() == box->buttons().first();
                record.okIsEscape = box->escapeButton() == box->buttons().first();
            }
        }
        seen << record;
        if (beforeClose)
            beforeClose(modal);
        QPointer<QWidget> guard(modal);
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->defaultButton())
            box->defaultButton()->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_closing;
};
