#include "LiveReportWindow.h"

#include <QMutexLocker>

LiveReportWindow::LiveReportWindow(ReportWindow &window)
    : m_window(window), m_home(QThread::currentThread()), m_names(window.fontNames()),
      m_facets(window.facetTable()), m_settings(window.sampleSettings())
{
    QObject::connect(&m_refresh, &QTimer::timeout, [this] { refresh(); });
}

LiveReportWindow::~LiveReportWindow() = default;

void LiveReportWindow::refresh()
{
    SampleSettings now = m_window.sampleSettings();
    const QMutexLocker locked(&m_lock);
    m_settings = std::move(now);
}

void LiveReportWindow::startRefreshing(int ms)
{
    refresh();
    m_refresh.start(ms);
}

void LiveReportWindow::stopRefreshing()
{
    m_refresh.stop();
}

SampleSettings LiveReportWindow::sampleSettings() const
{
    if (onWindowThread())
        return m_window.sampleSettings();
    const QMutexLocker locked(&m_lock);
    return m_settings;
}

QStringList LiveReportWindow::fontNames() const
{
    return onWindowThread() ? m_window.fontNames() : m_names;
}

const FacetTable *LiveReportWindow::facetTable() const
{
    return onWindowThread() ? m_window.facetTable() : m_facets;
}
