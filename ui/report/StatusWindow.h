#pragma once

#include "BaseReport.h"

#include <QWidget>

#include <atomic>

class QLabel;
class QPushButton;

// The status window of generation: one bold centred line of status text and "Cancel".
// Not modal: the windows behind it stay usable while pages are generated and written. Closing
// it counts as "Cancel". cancelled() may be read from any thread (the writer's included).
class TStatusWindow : public QWidget, public GenerationMonitor
{
public:
    TStatusWindow(const QString &caption, QWidget *parent = nullptr);

    void pageStarted(int pageNumber, const QString &statusText) override;
    void processEvents() override;
    bool cancelled() const override { return m_cancelled.load(); }

    QString statusText() const;
    void setStatusText(const QString &text);
    // A line under the status that stays while the output is written (fonts that cannot be
    // drawn); hidden while empty.
    QString noteText() const;
    void setNoteText(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_status;
    QLabel *m_note;
    QPushButton *m_cancel;
    std::atomic<bool> m_cancelled{false};
};
