#include "BlockProducer.h"

#include <QThread>

#include <atomic>
#include <limits>

namespace {

// Fonts per piece of work. The first pieces are small, so that the first screenful is made by
// several workers at once and shown while the rest is being made.
constexpr int kFirstChunk = 4;
constexpr int kFirstChunks = 8;
constexpr int kChunk = 32;
constexpr int kCountChunk = 64;

} // namespace

struct BlockProducer::Build
{
    struct Chunk
    {
        size_t begin = 0;                // into order
        size_t end = 0;
        bool others = false;             // fonts only counted
        std::vector<ProducedBlock> made; // in order; taken from the front
        size_t taken = 0;
        bool done = false;
        std::exception_ptr failure;
        int drawing = 0;
    };

    Request request;
    std::vector<int> order;              // the positions, then the others to count
    std::atomic<bool> dropped{false};
    // A chunk failed: the chunks after it stop (those before it are still handed over).
    std::atomic<size_t> failedChunk{std::numeric_limits<size_t>::max()};
    std::mutex mutex;
    std::vector<Chunk> chunks;           // made at the start, never resized
    size_t next = 0;                     // the chunk take() reads
    bool notified = false;
    bool ended = false;
    int othersDrawing = 0;
};

BlockProducer::BlockProducer(FontSource &fonts, std::function<void(quint64 build)> notify)
    : m_fonts(fonts)
    , m_notify(std::move(notify))
{
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

BlockProducer::~BlockProducer()
{
    stop();
    m_pool.waitForDone();
}

void BlockProducer::setThreadCount(int threads)
{
    m_pool.setMaxThreadCount(std::max(1, threads));
}

int BlockProducer::threadCount() const
{
    return m_pool.maxThreadCount();
}

void BlockProducer::stop()
{
    // Work not yet begun is dropped at once; work in hand ends after its font.
    m_pool.clear();
    if (m_build)
        m_build->dropped = true;
    m_build.reset();
}

void BlockProducer::start(Request request)
{
    stop();
    auto build = std::make_shared<Build>();
    build->order.reserve(size_t(request.names.size()));
    build->order.assign(request.positions.begin(), request.positions.end());
    const size_t shown = build->order.size();
    if (request.countOthers) {
        size_t p = 0;
        for (int i = 0; i < request.names.size(); ++i) {
            if (p < shown && build->order[p] == i) {
                ++p;
                continue;
            }
            build->order.push_back(i);
        }
    }
    for (size_t begin = 0; begin < build->order.size();) {
        Build::Chunk chunk;
        chunk.begin = begin;
        chunk.others = begin >= shown;
        const size_t size = chunk.others ? kCountChunk
            : build->chunks.size() < kFirstChunks ? kFirstChunk : kChunk;
        chunk.end = std::min(begin + size, chunk.others ? build->order.size() : shown);
        begin = chunk.end;
        build->chunks.push_back(std::move(chunk));
    }
    build->request = std::move(request);
    m_build = build;
    for (size_t k = 0; k < build->chunks.size(); ++k)
        m_pool.start([this, build, k] { work(build, k); });
    if (build->chunks.empty() && m_notify)
        m_notify(build->request.build);   // nothing to make: the end is there at once
}

void BlockProducer::work(const std::shared_ptr<Build> &build, size_t k)
{
    Build::Chunk &chunk = build->chunks[k];
    const Request &request = build->request;
    for (size_t i = chunk.begin; i < chunk.end; ++i) {
        if (build->dropped || k > build->failedChunk)
            break;
        SampleSettings settings = request.settings;
        if (request.live) {
            // The look of the block as the controls stand now.
            const SampleSettings now = request.live->get();
            settings.size = now.size;
            settings.color = now.color;
            settings.styleChoice = now.styleChoice;
            settings.text = now.text;
        }
        settings.detailsLines = false;   // the sheet tells a font's details in its tooltip
        std::optional<FontBlock> block;
        std::exception_ptr failure;
        try {
            block = fontBlock(request.names.at(build->order[i]), settings, m_fonts, request.facets.get());
        } catch (...) {
            failure = std::current_exception();
        }
        bool notify = false;
        {
            const std::lock_guard lock(build->mutex);
            if (failure) {
                chunk.failure = failure;
                size_t failed = build->failedChunk;
                while (k < failed && !build->failedChunk.compare_exchange_weak(failed, k)) {
                }
            } else if (chunk.others) {
                chunk.drawing += block ? 1 : 0;
            } else {
                chunk.made.push_back({std::move(block), settings});
            }
            if (failure || i + 1 == chunk.end)
                chunk.done = true;
            notify = k == build->next && !build->notified && (!chunk.others || chunk.done);
            build->notified = build->notified || notify;
        }
        if (notify && m_notify)
            m_notify(request.build);
        if (failure)
            return;
    }
    const std::lock_guard lock(build->mutex);
    if (!chunk.done) {
        // Dropped, or stopped by an earlier chunk's failure.
        chunk.done = true;
    }
}

BlockProducer::Taken BlockProducer::take(quint64 number, int max)
{
    Taken taken;
    if (!m_build || m_build->request.build != number)
        return taken;
    Build &build = *m_build;
    const std::lock_guard lock(build.mutex);
    build.notified = false;
    while (build.next < build.chunks.size() && int(taken.blocks.size()) < max) {
        Build::Chunk &chunk = build.chunks[build.next];
        while (chunk.taken < chunk.made.size() && int(taken.blocks.size()) < max)
            taken.blocks.push_back(std::move(chunk.made[chunk.taken++]));
        if (chunk.taken < chunk.made.size() || !chunk.done)
            break;
        chunk.made = {};
        if (chunk.failure) {
            taken.failure = chunk.failure;
            build.next = build.chunks.size();
            break;
        }
        build.othersDrawing += chunk.drawing;
        ++build.next;
    }
    // Past the last chunk every block has been handed over.
    if (build.next == build.chunks.size() && !build.ended) {
        build.ended = true;
        taken.ended = true;
        taken.othersDrawing = build.othersDrawing;
    }
    return taken;
}
