#pragma once

#include "BaseReport.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The status window of generation: one bold centred line of status text and "Cancel".
// Not modal: the windows behind it stay usable while pages are generated. Closing it counts
// as "Cancel".
class TStatusWindow : public QWidget, public GenerationMonitor
{
public:
    TStatusWindow(const QString &caption, QWidget *parent = nullptr);

    void pageStarted(int pageNumber, const QString &statusText) override;
    void processEvents() override;
    bool cancelled() const override { return m_cancelled; }

    QString statusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_status;
    QPushButton *m_cancel;
    bool m_cancelled = false;
};
