#include "store/goods_reading.h"

#include "store/field_texts.h"
#include "store/file_io.h"
#include "store/goods_file.h"
#include "store/goods_record.h"
#include "store/processors.h"
#include "store/text_field.h"
#include "store/work_progress.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace goodsfile {

namespace {

using goodsrecord::Field;
using goodsrecord::Fields;

// Records read at once: the items they fill stay in the processor's cache while every field is filled.
constexpr qsizetype PieceRecords = 512;
// Pieces read ahead of the slowest thread.
constexpr qsizetype RingPieces = 8;
// A smaller file is read on one thread: more threads would cost more than they save.
constexpr qsizetype MinThreadedRecords = 8192;
constexpr size_t MinThreads = 4;
// One thread for each field and one that reads: more could not share out the dearest field.
constexpr size_t MaxThreads = std::size(Fields) + 1;

// Codes are the item's own; every other field is shared where it repeats.
bool isOwn(const Field& field)
{
    return field.slot == &GoodsItem::Code;
}

// Room in a field's map: a quarter of the records for texts that repeat, little when none does. Names
// repeat least (the same goods in several categories, goods entered anew), so theirs is smaller still.
qsizetype maxTexts(const Field& field, qsizetype count)
{
    return std::max<qsizetype>(64, field.slot == &GoodsItem::Name ? count / 16 : count / 4);
}

// What filling a field of a million varied goods takes on a thread of its own, in tens of
// milliseconds: a name is found among many long texts, a price among many short ones, a code made
// anew, a category, showcase or supplier found among a few, a number among fewer still.
int cost(const Field& field)
{
    if (field.slot == &GoodsItem::Name)
        return 12;
    if (field.chars() == goodsrecord::PriceChars || field.slot == &GoodsItem::Code)
        return 9;
    if (field.slot == &GoodsItem::Qty || field.slot == &GoodsItem::MinStock)
        return 6;
    return 8;
}
// Reading the file and making the items, which the first thread does besides its fields.
constexpr int ReadingCost = 8;

// Each thread fills some of the fields of every item, so that each field has one map of its texts.
using FieldSet = std::vector<Field>;

std::vector<FieldSet> fieldSets(unsigned threads)
{
    std::vector<Field> fields(std::begin(Fields), std::end(Fields));
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return cost(a) > cost(b); });
    std::vector<FieldSet> sets(threads);
    std::vector<int> load(threads, 0);
    load[0] = threads > 1 ? ReadingCost : 0;
    for (const Field& field : fields) {
        const size_t t = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        sets[t].push_back(field);
        load[t] += cost(field);
    }
    return sets;
}

// Four threads even on fewer processors: the fields' costs never split evenly in two, and the system
// shares out four threads' time more evenly than the split could (measured on two processors). More
// where there are processors for them, up to the point where the dearest field alone is the longest part.
unsigned threadsFor(qsizetype count)
{
    return count < MinThreadedRecords ? 1 : unsigned(std::max<size_t>(MinThreads, partsFor(MaxThreads)));
}

// Faults the pages of the table's new items in on several threads before they are made: the first
// thread makes the items, and alone it would spend longer on the faults of a million items than on
// anything else. Only a hint: nothing changes when the system cannot do it.
void populate(GoodsItem* items, qsizetype count, size_t threads)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    char* const start = reinterpret_cast<char*>(items);
    char* const stop = reinterpret_cast<char*>(items + count);
    char* const begin = start + (page - reinterpret_cast<uintptr_t>(start) % page) % page;
    char* const end = stop - reinterpret_cast<uintptr_t>(stop) % page;
    if (end <= begin)
        return;
    const size_t pages = size_t(end - begin) / page;
    onThreads(threads, [&](size_t part) {
        char* const from = begin + pages * part / threads * page;
        char* const to = begin + pages * (part + 1) / threads * page;
        if (to > from)
            madvise(from, size_t(to - from), MADV_POPULATE_WRITE);
    });
}

// The first thread reads the file piece by piece into a ring of pieces and makes the items; the
// others fill their fields of the items of each piece read, and give the piece back when done.
class Reading
{
public:
    Reading(const RecordSource& source, qsizetype count, std::vector<GoodsItem>& table, size_t followers,
            Faults faults)
        : m_source(source), m_count(count), m_pieces((count + PieceRecords - 1) / PieceRecords),
          m_table(table), m_first(table.size()),
          m_ring(size_t(RingPieces * PieceRecords * goodsrecord::Size)), m_followed(followers)
    {
        // Made in place from here on: the items never move while the threads fill them. Room is kept for
        // half as many again (no more than codes allow), so that new goods do not move the whole table;
        // the room is address space only until used.
        const size_t filled = m_first + size_t(count);
        m_table.reserve(std::max(filled, std::min(filled + filled / 2, size_t(GoodsCountLimit))));
        m_items = m_table.data() + m_first;
        if (followers > 0 && faults == Faults::Ahead)
            populate(m_items, count, followers + 1);
    }

    // The first thread's part. False on a read error, or when the file is shorter than it was.
    bool lead(const FieldSet& fields)
    {
        Filler filler(fields, m_count);
        for (qsizetype p = 0; p < m_pieces; ++p) {
            if (m_failed || !waitForFollowers(p - RingPieces + 1))
                return false;
            const qsizetype n = records(p);
            const qint64 size = qint64(n) * goodsrecord::Size;
            const auto read = m_source(qint64(p * PieceRecords) * goodsrecord::Size, piece(p), size);
            if (!read || *read != size)
                return false;
            m_table.resize(m_first + size_t(p * PieceRecords + n));
            m_read.store(p + 1, std::memory_order_release);
            m_read.notify_all();
            filler.fill(piece(p), n, m_items + p * PieceRecords);
            // Counted for the work in hand; reading the goods is never stopped part-way.
            work::advance(size);
        }
        return true;
    }

    void follow(size_t follower, const FieldSet& fields)
    {
        std::atomic<qsizetype>& followed = m_followed[follower];
        // However this thread ends, the first one no longer waits for it.
        const auto end = qScopeGuard([&] {
            followed = Ended;
            followed.notify_all();
        });
        Filler filler(fields, m_count);
        for (qsizetype p = 0; p < m_pieces && waitForPiece(p); ++p) {
            filler.fill(piece(p), records(p), m_items + p * PieceRecords);
            followed.store(p + 1, std::memory_order_release);
            followed.notify_all();
        }
    }

    // Lets every thread end: the first at its next piece, the others at once.
    void abandon()
    {
        m_failed = true;
        m_read = Abandoned;
        m_read.notify_all();
    }

private:
    static constexpr qsizetype Abandoned = -1;
    static constexpr qsizetype Ended = std::numeric_limits<qsizetype>::max();

    // Fills some fields of the items of a piece.
    class Filler
    {
    public:
        Filler(const FieldSet& fields, qsizetype count) : m_fields(fields), m_texts(fields.size())
        {
            for (size_t f = 0; f < fields.size(); ++f) {
                if (!isOwn(fields[f]))
                    m_texts[f].emplace(fields[f], maxTexts(fields[f], count));
            }
        }

        void fill(const char* records, qsizetype n, GoodsItem* items)
        {
            for (size_t f = 0; f < m_fields.size(); ++f) {
                if (m_texts[f]) {
                    m_texts[f]->fill(records, n, items);
                    continue;
                }
                const Field& field = m_fields[f];
                for (qsizetype r = 0; r < n; ++r)
                    items[r].*field.slot =
                        textfield::read(records + r * goodsrecord::Size + field.offset, field.width);
            }
        }

    private:
        const FieldSet& m_fields;
        std::vector<std::optional<FieldTexts>> m_texts;
    };

    qsizetype records(qsizetype p) const { return std::min(PieceRecords, m_count - p * PieceRecords); }

    char* piece(qsizetype p) { return m_ring.data() + (p % RingPieces) * PieceRecords * goodsrecord::Size; }

    // False when the first thread gave up before reading it.
    bool waitForPiece(qsizetype p)
    {
        for (;;) {
            const qsizetype read = m_read.load(std::memory_order_acquire);
            if (read == Abandoned)
                return false;
            if (read > p)
                return true;
            m_read.wait(read, std::memory_order_acquire);
        }
    }

    // Until every other thread is done with the pieces before this one.
    bool waitForFollowers(qsizetype pieces)
    {
        for (std::atomic<qsizetype>& followed : m_followed) {
            for (qsizetype done; (done = followed.load(std::memory_order_acquire)) < pieces;) {
                if (m_failed)
                    return false;
                followed.wait(done, std::memory_order_acquire);
            }
        }
        return true;
    }

    const RecordSource& m_source;
    const qsizetype m_count;
    const qsizetype m_pieces;
    std::vector<GoodsItem>& m_table;
    const size_t m_first;
    GoodsItem* m_items;
    std::vector<char> m_ring;
    std::atomic<qsizetype> m_read = 0;              // pieces read, or Abandoned
    std::vector<std::atomic<qsizetype>> m_followed; // pieces each other thread is done with, or Ended
    std::atomic<bool> m_failed = false;
};

// False also when a thread could not be started; the table then holds what it held before.
bool readOn(unsigned threads, const RecordSource& source, qsizetype count, std::vector<GoodsItem>& table,
            Faults faults, bool& started)
{
    const std::vector<FieldSet> sets = fieldSets(threads);
    const size_t before = table.size();
    Reading reading(source, count, table, sets.size() - 1, faults);
    // What a thread throws (memory running out) is thrown again here, once every thread has ended.
    std::vector<std::exception_ptr> thrown(sets.size());
    bool read = false;
    const auto run = [&](size_t t) {
        try {
            if (t == 0)
                read = reading.lead(sets[0]);
            else
                reading.follow(t - 1, sets[t]);
        } catch (...) {
            thrown[t] = std::current_exception();
        }
        if (thrown[t] || (t == 0 && !read))
            reading.abandon();
    };
    std::vector<std::thread> workers;
    started = true;
    for (size_t t = 1; t < sets.size() && started; ++t) {
        try {
            workers.emplace_back(run, t);
        } catch (const std::system_error&) {
            started = false;
            reading.abandon();
        }
    }
    if (started)
        run(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& e : thrown) {
        if (e)
            std::rethrow_exception(e);
    }
    if (!started)
        table.resize(before);
    return started && read;
}

} // namespace

bool everyItemCategorised(const QFile& file, qsizetype count)
{
    constexpr qsizetype ChunkRecords = 4096;
    const size_t parts = count < MinThreadedRecords ? 1 : partsFor(MaxThreads);
    std::atomic<bool> categorised = true;
    onThreads(parts, [&](size_t part) {
        std::vector<char> chunk(size_t(ChunkRecords * goodsrecord::Size));
        const qsizetype end = count * qsizetype(part + 1) / qsizetype(parts);
        for (qsizetype r = count * qsizetype(part) / qsizetype(parts); r < end && categorised;) {
            const qsizetype n = std::min(ChunkRecords, end - r);
            const qint64 size = qint64(n) * goodsrecord::Size;
            const auto read = fileio::readAt(file, qint64(r) * goodsrecord::Size, chunk.data(), size);
            if (!read || *read != size) {
                categorised = false;
                return;
            }
            for (qsizetype i = 0; i < n; ++i) {
                if (chunk[size_t(i * goodsrecord::Size + goodsrecord::Category.offset)] == 0)
                    categorised = false;
            }
            r += n;
        }
    });
    return categorised;
}

bool readRecords(const RecordSource& source, qsizetype count, std::vector<GoodsItem>& table, unsigned threads,
                 Faults faults)
{
    bool started = false;
    const bool read =
        readOn(threads > 0 ? threads : threadsFor(count), source, count, table, faults, started);
    if (started)
        return read;
    // No thread to spare: all on this one.
    return readOn(1, source, count, table, faults, started);
}

bool readRecords(const QFile& file, qsizetype count, std::vector<GoodsItem>& table, unsigned threads,
                 Faults faults)
{
    const RecordSource source = [&file](qint64 position, char* data, qint64 size) {
        return fileio::readAt(file, position, data, size);
    };
    return readRecords(source, count, table, threads, faults);
}

} // namespace goodsfile
