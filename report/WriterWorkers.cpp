#include "WriterWorkers.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> g_workers{0};
}

int writerWorkers()
{
    if (const int set = g_workers.load(); set > 0)
        return set;
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

void setWriterWorkers(int count) { g_workers.store(std::max(0, count)); }

WriterPool::WriterPool(int workers)
{
    if (workers <= 1)
        return;
    for (int i = 0; i < workers; ++i) {
        m_threads.emplace_back([this] {
            for (;;) {
                std::function<void()> task;
                {
                    std::unique_lock lock(m_mutex);
                    m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                    if (m_tasks.empty())
                        return;
                    task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                }
                task();
            }
        });
    }
}

WriterPool::~WriterPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WriterPool::run(std::function<void()> task)
{
    if (m_threads.empty()) {
        task();
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}
