#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// How many threads the report's writers make fonts on (subsets, compression, web fonts): the
// machine's cores, at most 8, unless set. One: everything on the calling thread, in order.
int writerWorkers();
// 0: the machine's cores again. For tests that compare one worker with several.
void setWriterWorkers(int count);

// A few threads that run tasks in the order given, each on whichever thread is free; with one
// worker every task runs at once on the caller's thread. Tasks must not throw.
class WriterPool
{
public:
    explicit WriterPool(int workers = writerWorkers());
    ~WriterPool();   // waits for every task
    WriterPool(const WriterPool &) = delete;
    WriterPool &operator=(const WriterPool &) = delete;

    void run(std::function<void()> task);
    bool runsInline() const { return m_threads.empty(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};
