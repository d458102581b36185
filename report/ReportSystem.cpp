#include "ReportSystem.h"

void TRvSystem::registerRenderer(TRvRenderer *renderer)
{
    if (!m_renderers.contains(renderer))
        m_renderers.append(renderer);
}

void TRvSystem::unregisterRenderer(TRvRenderer *renderer)
{
    m_renderers.removeAll(renderer);
}

TRvSystem::~TRvSystem()
{
    stopRun();
}

void TRvSystem::setRun(std::unique_ptr<ReportRun> run)
{
    m_run = std::move(run);
}

void TRvSystem::RunReport()
{
    // The windows stay usable while a run goes on, so "Print" may be clicked again meanwhile.
    if (!m_run || m_session.running())
        return;
    m_session.setRunning(true);
    m_run->run(*this, [this](const Outcome &outcome) {
        m_session.setRunning(false);
        m_lastOutcome = outcome;
        emit runEnded();
    });
}

void TRvSystem::stopRun()
{
    if (m_run && m_session.running()) {
        m_run->stop();
        m_session.setRunning(false);
    }
}

void TRvSystem::outputStarted()
{
    if (m_outputs++ == 0)
        emit outputRunningChanged(true);
}

void TRvSystem::outputEnded()
{
    if (m_outputs > 0 && --m_outputs == 0)
        emit outputRunningChanged(false);
}
