#pragma once

#include "ReportWindow.h"

#include <QMutex>
#include <QThread>
#include <QTimer>

// The main window as a report's producer thread reads it. Made on the window's thread when
// generation starts: the list and its facets are taken then (a list reloaded meanwhile is not
// walked), and the settings are copied again every few milliseconds while generation runs
// (refresh() on the window's thread), so a change made during the run applies to what is drawn
// after it. On the window's own thread every call goes to the window as it stands.
class LiveReportWindow : public ReportWindow
{
public:
    explicit LiveReportWindow(ReportWindow &window);
    ~LiveReportWindow() override;

    // Copies the window's settings now (its thread only).
    void refresh();
    // Refreshes every `ms` milliseconds until stopRefreshing().
    void startRefreshing(int ms = 10);
    void stopRefreshing();

    SampleSettings sampleSettings() const override;
    QStringList fontNames() const override;
    FontSource &fontSource() override { return m_window.fontSource(); }
    const FacetTable *facetTable() const override;

private:
    bool onWindowThread() const { return QThread::currentThread() == m_home; }

    ReportWindow &m_window;
    QThread *m_home;
    const QStringList m_names;
    const FacetTable *const m_facets;
    mutable QMutex m_lock;
    SampleSettings m_settings;   // under m_lock
    QTimer m_refresh;
};
