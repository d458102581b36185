#pragma once

#include "FontBlock.h"
#include "SampleSettings.h"

#include <QList>
#include <QStringList>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class FacetTable;

// The controls' current values, shared by the window's handlers, which set them as the user
// changes a control, and the sheet's producer, which reads them font by font on its threads.
class SharedSettings
{
public:
    void set(const SampleSettings &settings)
    {
        const std::lock_guard lock(m_mutex);
        m_settings = settings;
    }
    SampleSettings get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_settings;
    }

private:
    mutable std::mutex m_mutex;
    SampleSettings m_settings;
};

// One font of a build as the producer made it: its block (none when "hide" leaves it out) and
// the settings it was made for.
struct ProducedBlock
{
    std::optional<FontBlock> block;
    SampleSettings settings;
};

// Makes the blocks of one sheet build on a pool of worker threads and hands them over in list
// order. A build is a list of names (a copy: the window may reload its lists meanwhile), the
// positions to make blocks for, and a build number; starting another build drops the one
// before. Each block is made for the build's settings with the look of a block (size, colour,
// style choice, text) read from the shared settings when the font is reached, so a control
// changed during a build shows in the fonts still to come.
//
// With "hide" and a narrowed list the producer also counts, after the blocks, how many fonts
// outside the positions draw the text (the count panel's "N of M Fonts draw the text").
class BlockProducer
{
public:
    struct Request
    {
        quint64 build = 0;
        QStringList names;
        QList<int> positions;          // into names, in the order the blocks are shown
        bool countOthers = false;      // count the drawing fonts of names outside positions
        SampleSettings settings;       // as read at the build's start
        std::shared_ptr<const SharedSettings> live;   // the look of each block, read per font
        std::shared_ptr<const FacetTable> facets;
    };

    // What take() hands over: blocks in order, then, once, the end of the build.
    struct Taken
    {
        std::vector<ProducedBlock> blocks;
        bool ended = false;
        std::exception_ptr failure;   // what stopped the build, at its end
        int othersDrawing = 0;        // with countOthers, at its end
    };

    // notify runs on a worker thread whenever take() may have something new for the build: at
    // most once until the next take().
    BlockProducer(FontSource &fonts, std::function<void(quint64 build)> notify);
    ~BlockProducer();   // drops the running build and waits for the workers
    BlockProducer(const BlockProducer &) = delete;
    BlockProducer &operator=(const BlockProducer &) = delete;

    void start(Request request);
    void stop();   // drops the running build
    // Up to max of the build's next blocks; none for a build that is no longer the current one.
    Taken take(quint64 build, int max);

    // Worker threads; the machine's cores unless set.
    void setThreadCount(int threads);
    int threadCount() const;

private:
    struct Build;
    void work(const std::shared_ptr<Build> &build, size_t chunk);

    FontSource &m_fonts;
    std::function<void(quint64)> m_notify;
    QThreadPool m_pool;
    std::shared_ptr<Build> m_build;
};
