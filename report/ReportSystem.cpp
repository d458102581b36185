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

TRvSystem::~TRvSystem() = default;

void TRvSystem::setRun(std::unique_ptr<ReportRun> run)
{
    m_run = std::move(run);
}

namespace {

// Marks the run as under way for as long as it lives, whatever way it ends.
class RunningRun
{
public:
    explicit RunningRun(ReportSession &session) : m_session(session) { m_session.setRunning(true); }
    ~RunningRun() { m_session.setRunning(false); }

private:
    ReportSession &m_session;
};

} // namespace

void TRvSystem::RunReport()
{
    // Generation lets the windows run, so "Print" may be clicked again meanwhile.
    if (!m_run || m_session.running())
        return;
    RunningRun running(m_session);
    m_run->run(*this);
}
