#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The status window of a run: one bold centred line of status text and "Cancel".
// Not modal: the windows behind it stay usable while pages are generated and written. Closing
// it counts as "Cancel"; the run it belongs to hears cancelRequested() and stops its producer
// or its writer.
class TStatusWindow : public QWidget
{
    Q_OBJECT

public:
    TStatusWindow(const QString &caption, QWidget *parent = nullptr);

    bool cancelled() const { return m_cancelled; }

    QString statusText() const;
    void setStatusText(const QString &text);
    // A line under the status that stays while the output is written (fonts that cannot be
    // drawn); hidden while empty.
    QString noteText() const;
    void setNoteText(const QString &text);

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void requestCancel();

    QLabel *m_status;
    QLabel *m_note;
    QPushButton *m_cancel;
    bool m_cancelled = false;
};
