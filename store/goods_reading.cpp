#include "store/goods_reading.h"

#include "store/field_texts.h"
#include "store/file_io.h"
#include "store/goods_record.h"
#include "store/text_field.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace goodsfile {

namespace {

using goodsrecord::Field;
using goodsrecord::Fields;

constexpr qsizetype PieceRecords = 2048;
// A smaller file is read on one thread: starting more would not repay.
constexpr qsizetype MinThreadedRecords = 8192;
constexpr unsigned MaxThreads = 4;

// Names and codes are the item's own; every other field is shared where it repeats.
bool isOwn(const Field& field)
{
    return field.slot == &GoodsItem::Name || field.slot == &GoodsItem::Code;
}

// What filling a field costs, roughly: an own text is always made anew, a price often.
int cost(const Field& field)
{
    if (isOwn(field))
        return 4;
    if (field.chars() == goodsrecord::PriceChars)
        return 3;
    return 1;
}
// Making the items, which the first thread does besides its fields.
constexpr int MakingCost = 4;

// Each thread fills some of the fields of every item, so that each field has one map of its texts.
using FieldSet = std::vector<Field>;

std::vector<FieldSet> fieldSets(unsigned threads)
{
    std::vector<Field> fields(std::begin(Fields), std::end(Fields));
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return cost(a) > cost(b); });
    std::vector<FieldSet> sets(threads);
    std::vector<int> load(threads, 0);
    load[0] = threads > 1 ? MakingCost : 0;
    for (const Field& field : fields) {
        const size_t t = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        sets[t].push_back(field);
        load[t] += cost(field);
    }
    return sets;
}

unsigned threadsFor(qsizetype count)
{
    if (count < MinThreadedRecords)
        return 1;
    return std::clamp(std::thread::hardware_concurrency(), 2u, MaxThreads);
}

// The table grows piece by piece on the first thread while the others fill the items made so far.
class Reading
{
public:
    Reading(const QFile& file, qsizetype count, std::vector<GoodsItem>& table)
        : m_file(file), m_count(count), m_table(table), m_first(table.size())
    {
        // Made in place from here on: the items never move while the threads fill them.
        m_table.reserve(m_first + size_t(count));
        m_items = m_table.data() + m_first;
    }

    // The first thread's part: makes the items and fills its fields.
    bool make(const FieldSet& fields)
    {
        const bool read = fill(fields, true);
        if (!read)
            abandon();
        return read;
    }

    // Lets every thread end at its next piece, and the first thread's followers stop waiting.
    void abandon()
    {
        m_failed = true;
        m_made = Abandoned;
        m_made.notify_all();
    }

    bool follow(const FieldSet& fields) { return fill(fields, false); }

private:
    static constexpr qsizetype Abandoned = -1;

    bool fill(const FieldSet& fields, bool making)
    {
        // A quarter of the records: room for texts that repeat, little when none does.
        const qsizetype maxTexts = std::max<qsizetype>(64, m_count / 4);
        std::vector<std::optional<FieldTexts>> texts(fields.size());
        for (size_t f = 0; f < fields.size(); ++f) {
            if (!isOwn(fields[f]))
                texts[f].emplace(fields[f], maxTexts);
        }
        const auto piece = std::make_unique<char[]>(size_t(PieceRecords * goodsrecord::Size));
        for (qsizetype first = 0; first < m_count; first += PieceRecords) {
            if (m_failed.load(std::memory_order_relaxed))
                return false;
            const qsizetype n = std::min(PieceRecords, m_count - first);
            const qint64 size = qint64(n) * goodsrecord::Size;
            const auto read = fileio::readAt(m_file, qint64(first) * goodsrecord::Size, piece.get(), size);
            if (!read || *read != size) {
                m_failed = true;
                return false;
            }
            if (making) {
                m_table.resize(m_first + size_t(first + n));
                m_made.store(first + n, std::memory_order_release);
                m_made.notify_all();
            } else if (!waitFor(first + n)) {
                return false;
            }
            for (size_t f = 0; f < fields.size(); ++f) {
                if (texts[f]) {
                    texts[f]->fill(piece.get(), n, m_items + first);
                    continue;
                }
                const Field& field = fields[f];
                for (qsizetype r = 0; r < n; ++r) {
                    const char* record = piece.get() + r * goodsrecord::Size;
                    m_items[first + r].*field.slot = textfield::read(record + field.offset, field.width);
                }
            }
        }
        return true;
    }

    // False when the first thread gave up before making them.
    bool waitFor(qsizetype items)
    {
        for (;;) {
            const qsizetype made = m_made.load(std::memory_order_acquire);
            if (made == Abandoned)
                return false;
            if (made >= items)
                return true;
            m_made.wait(made, std::memory_order_acquire);
        }
    }

    const QFile& m_file;
    const qsizetype m_count;
    std::vector<GoodsItem>& m_table;
    const size_t m_first;
    GoodsItem* m_items;
    std::atomic<qsizetype> m_made = 0;
    std::atomic<bool> m_failed = false;
};

} // namespace

bool readRecords(const QFile& file, qsizetype count, std::vector<GoodsItem>& table)
{
    const std::vector<FieldSet> sets = fieldSets(threadsFor(count));
    Reading reading(file, count, table);
    // What a thread throws (memory running out) is thrown again here, once every thread has ended.
    std::vector<std::exception_ptr> thrown(sets.size());
    std::vector<char> done(sets.size(), false);
    const auto run = [&](size_t t) {
        try {
            done[t] = t == 0 ? reading.make(sets[t]) : reading.follow(sets[t]);
        } catch (...) {
            thrown[t] = std::current_exception();
            reading.abandon();
        }
    };
    std::vector<std::thread> workers;
    std::vector<size_t> left; // sets no thread could be started for
    for (size_t t = 1; t < sets.size(); ++t) {
        try {
            workers.emplace_back(run, t);
        } catch (const std::system_error&) {
            left.push_back(t);
        }
    }
    run(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const size_t t : left)
        run(t);
    for (const std::exception_ptr& e : thrown) {
        if (e)
            std::rethrow_exception(e);
    }
    return std::all_of(done.begin(), done.end(), [](char d) { return d; });
}

} // namespace goodsfile
