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
