#include "StatusWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TStatusWindow::TStatusWindow(const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setWindowTitle(caption);
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusText"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(tr("Writing page 00000 of 00000")) + 40);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("NoteText"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->hide();

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &TStatusWindow::requestCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_note);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
}

void TStatusWindow::requestCancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    emit cancelRequested();
}

void TStatusWindow::setStatusText(const QString &text)
{
    m_status->setText(text);
}

void TStatusWindow::setNoteText(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

QString TStatusWindow::noteText() const
{
    return m_note->text();
}

QString TStatusWindow::statusText() const
{
    return m_status->text();
}

void TStatusWindow::closeEvent(QCloseEvent *event)
{
    // The window goes when the run ends; closing it earlier asks for that.
    requestCancel();
    event->ignore();
}
