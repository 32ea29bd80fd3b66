// Kills a child process that sells, enters, edits and strikes out through the core, at the calls of
// the file module, and checks after the next start-up's recovery that the data folder is whole and
// holds every acknowledged change.
//
//   skladix_crash_driver [--kills N] [--seed S] [--ops M]
//
// First every call of one receipt's commit is killed in turn, then N kills fall at random calls
// of seeded streams of M operations each, over one data folder that lives on from kill to kill.

#include "sales/receipt_commit.h"
#include "sales/sale_intent.h"
#include "sales/start_recovery.h"
#include "settings/settings_file.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/goods_file.h"
#include "store/numbers.h"
#include "store/sales_journal.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Date = QStringLiteral("21.12.2024");
const QString Stock = QStringLiteral("100");
const QString AckFile = QStringLiteral("acks.txt"); // beside the data folder, never in it

struct Options
{
    int kills = 30;
    unsigned seed = 1;
    int ops = 20;
};

// --- the child ------------------------------------------------------------------------------

// Acknowledgements go straight to disk, outside the file module, so they are never killed half-way.
class Acks
{
public:
    explicit Acks(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644))
    {
    }
    ~Acks() { ::close(m_fd); }
    void line(const QByteArray& text)
    {
        const QByteArray bytes = text + '\n';
        if (::write(m_fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(m_fd) != 0)
            _exit(4);
    }

private:
    int m_fd;
};

GoodsItem newItem(qint32 code)
{
    GoodsItem item;
    item.Category = QStringLiteral("Молоко");
    item.Name = QStringLiteral("Товар %1").arg(code);
    item.Qty = Stock;
    item.RetailPrice = QStringLiteral("12,5");
    item.WholesalePrice = QStringLiteral("11");
    item.PurchasePrice = QStringLiteral("9");
    item.Code = QString::number(code);
    item.MinStock = QStringLiteral("1");
    return item;
}

void writeInitialFolder(const QString& dataDir)
{
    QByteArray goods;
    for (qint32 code = 1; code <= 4; ++code)
        goods += goodsfile::encodeRecord(newItem(code), 5);
    QFile file(dataDir + u'/' + goodsfile::FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(goods) != goods.size())
        _exit(5);
    file.close();
    categoryfile::write(dataDir + u'/' + categoryfile::FileName, {{0, QStringLiteral("Молоко")}});
}

constexpr int ReceiptKind = 9;

// Set once a write was torn: the kill falls on the next call, or where the command gives up.
bool killPending = false;

[[noreturn]] void commandFailed(const char* what)
{
    if (killPending)
        ::raise(SIGKILL);
    std::fprintf(stderr, "child: %s\n", what);
    _exit(3);
}

// One seeded operation; its description is acknowledged before and after.
void runOperation(AppState& state, std::mt19937& random, int serial, Acks& acks, int kind = -1)
{
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int goodsCount = state.GoodsCount - 1;
    switch (kind >= 0 ? kind : pick(0, 9)) {
    case 0: { // new goods
        const qint32 code = state.GoodsCount;
        acks.line("B N " + QByteArray::number(code));
        state.GoodsTable.push_back(newItem(code));
        ++state.GoodsCount;
        if (!goodsfile::Save(state))
            commandFailed("new goods");
        break;
    }
    case 1: { // edit
        const qint32 code = pick(1, goodsCount);
        const QString name = QStringLiteral("Имя %1").arg(serial);
        acks.line("B E " + QByteArray::number(code) + ' ' + name.toUtf8());
        state.GoodsTable[size_t(code)].Name = name;
        state.EditCode = code;
        goodsfile::Reg(state);
        break;
    }
    case 2: { // strike-out
        const auto sales = salesjournal::ReadSales(state.dataDir);
        if (!sales || sales->empty())
            return;
        const auto& sale = (*sales)[size_t(pick(0, int(sales->size()) - 1))];
        acks.line("B X " + QByteArray::number(sale.position));
        SaleRecord record = sale.record;
        record.SaleDate = salesjournal::strikeOutMark(record.SaleDate);
        salesjournal::regsale(state.dataDir, sale.position, record);
        break;
    }
    case 3: { // tree save
        const int nodes = pick(1, 6);
        acks.line("B T " + QByteArray::number(nodes));
        categoryfile::Forest forest;
        for (int n = 0; n < nodes; ++n)
            forest.push_back({n == 0 ? 0 : pick(0, 1), QStringLiteral("Узел %1").arg(n)});
        if (!categoryfile::write(state.dataDir + u'/' + categoryfile::FileName, forest))
            commandFailed("tree save");
        break;
    }
    case 4: { // currency
        const QString currency = QStringLiteral("у.е.%1").arg(serial);
        acks.line("B C " + currency.toUtf8());
        if (!settingsfile::writeCurrency(state.dataDir, currency))
            commandFailed("currency");
        break;
    }
    default: { // a receipt of one to three lines
        QByteArray description = "B S";
        for (int n = pick(1, 3); n > 0; --n) {
            const qint32 code = pick(1, goodsCount);
            const int qty = pick(-1, 3);
            state.Receipt.push_back({QString::number(code), state.GoodsTable[size_t(code)].Name,
                                     QString::number(qty), QStringLiteral("12,5"),
                                     numbers::general(12.5 * qty)});
            description += ' ' + QByteArray::number(code) + ':' + QByteArray::number(qty);
        }
        acks.line(description);
        receipt::commit(state, Date);
        break;
    }
    }
    acks.line("OK");
}

// What a start-up does, then the stream. A kill of the seam ends it at any call of the file module.
[[noreturn]] void child(const QString& dataDir, const QString& ackPath, unsigned seed, int ops, int killAt,
                        bool tornWrite)
{
    int calls = 0;
    fileio::setFaultHook([&](fileio::Call call) -> std::optional<fileio::Fault> {
        if (killPending || ++calls == killAt) {
            if (tornWrite && call == fileio::Call::Write && !killPending) {
                // Half the bytes reach the file; the kill falls on the next call.
                killPending = true;
                return fileio::Fault{EIO, true};
            }
            ::raise(SIGKILL);
        }
        return std::nullopt;
    });
    try {
        Acks acks(ackPath);
        if (startrecovery::run(dataDir))
            _exit(2);
        AppState state(dataDir);
        if (!goodsfile::Open(state))
            _exit(2);
        std::mt19937 random(seed);
        // No stream: one receipt.
        if (ops == 0)
            runOperation(state, random, 0, acks, ReceiptKind);
        for (int serial = 0; serial < ops; ++serial)
            runOperation(state, random, serial, acks);
    } catch (const SkladixError& e) {
        commandFailed(e.what());
    }
    _exit(0);
}

// --- the checks -----------------------------------------------------------------------------

struct Ack
{
    QByteArrayList words;
    bool done;
};

std::vector<Ack> readAcks(const QString& path)
{
    std::vector<Ack> acks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return acks;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("B "))
            acks.push_back({line.mid(2).split(' '), false});
        else if (line == "OK" && !acks.empty())
            acks.back().done = true;
    }
    return acks;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyFolder(info.filePath(), to + u'/' + info.fileName());
        else
            QFile::copy(info.filePath(), to + u'/' + info.fileName());
    }
}

// Every problem found in a data folder after its start-up's recovery, given the acknowledgements.
QStringList check(const QString& dataDir, const std::vector<Ack>& acks)
{
    QStringList problems;
    if (const auto problem = startrecovery::run(dataDir))
        problems << QStringLiteral("recovery: ") + *problem;
    if (QFile::exists(dataDir + u'/' + saleintent::FileName))
        problems << QStringLiteral("intent left");

    const QByteArray goods = fileio::readAll(dataDir + u'/' + goodsfile::FileName).value_or(QByteArray());
    const QByteArray journal =
        fileio::readAll(dataDir + u'/' + salesjournal::FileName).value_or(QByteArray());
    if (journal.size() % salesjournal::RecordSize != 0)
        problems << QStringLiteral("Sale.db of %1 bytes").arg(journal.size());
    // A kill in the middle of a new item's record may leave a part of it after the last whole
    // record, which no reader takes for a record and the next new item writes over.
    const qsizetype records = goods.size() / goodsfile::RecordSize;
    std::vector<GoodsItem> items;
    for (qsizetype p = 0; p < records; ++p) {
        items.push_back(goodsfile::decodeRecord(goods.constData() + p * goodsfile::RecordSize));
        if (items.back().Code != QString::number(p + 1))
            problems << QStringLiteral("record %1 holds code %2").arg(p).arg(items.back().Code);
    }
    if (records > 0 &&
        goodsfile::storedCount(goods.constData() + (records - 1) * goodsfile::RecordSize) != records + 1)
        problems << QStringLiteral("stored count of the last record");

    // The stock of every item is its first stock less everything journaled of it.
    std::map<qint32, qint64> sold;
    std::vector<std::pair<qint32, qint32>> lines;
    std::vector<SaleRecord> sales;
    for (qsizetype p = 0; p < journal.size() / salesjournal::RecordSize; ++p) {
        const SaleRecord sale =
            salesjournal::decodeRecord(journal.constData() + p * salesjournal::RecordSize);
        sales.push_back(sale);
        const auto code = numbers::parseWhole(sale.Code);
        const auto qty = numbers::parseWhole(sale.Qty);
        if (!code || !qty || *code < 1 || *code > records) {
            problems << QStringLiteral("sale %1 is not whole").arg(p);
            continue;
        }
        sold[*code] += *qty;
        lines.push_back({*code, *qty});
    }
    for (qsizetype p = 0; p < records; ++p) {
        const qint64 expected = Stock.toLongLong() - sold[qint32(p + 1)];
        if (items[size_t(p)].Qty != QString::number(expected))
            problems << QStringLiteral("stock of code %1 is %2, the journal says %3")
                            .arg(p + 1)
                            .arg(items[size_t(p)].Qty)
                            .arg(expected);
    }

    // Nothing acknowledged is missing; what was in flight may be there or not.
    std::set<size_t> journalAt{0};
    QHash<qint32, QStringList> names;
    QStringList trees{QStringLiteral("1")}, currencies;
    for (const Ack& ack : acks) {
        const QByteArray kind = ack.words.value(0);
        const auto arg = [&](int i) { return QString::fromUtf8(ack.words.value(i)); };
        if (kind == "S") {
            // The journal is the lines of the acknowledged receipts in order, each receipt that was
            // cut off adding a beginning of its lines; every way of reading it so is followed.
            std::vector<std::pair<qint32, qint32>> receipt;
            for (int i = 1; i < ack.words.size(); ++i) {
                const QByteArrayList pair = ack.words[i].split(':');
                receipt.push_back({pair[0].toInt(), pair[1].toInt()});
            }
            std::set<size_t> next;
            for (size_t at : journalAt) {
                size_t matched = 0;
                while (matched < receipt.size() && at + matched < lines.size() &&
                       lines[at + matched] == receipt[matched])
                    ++matched;
                if (ack.done) {
                    if (matched == receipt.size())
                        next.insert(at + matched);
                } else {
                    for (size_t n = 0; n <= matched; ++n)
                        next.insert(at + n);
                }
            }
            if (next.empty() && !journalAt.empty())
                problems << QStringLiteral("acknowledged sale %1 missing")
                                .arg(QString::fromUtf8(ack.words.mid(1).join(' ')));
            journalAt = std::move(next);
        } else if (kind == "N") {
            if (ack.done && arg(1).toInt() > records)
                problems << QStringLiteral("acknowledged item %1 missing").arg(arg(1));
        } else if (kind == "E") {
            const qint32 code = arg(1).toInt();
            if (!names.contains(code))
                names[code] = {newItem(code).Name};
            QStringList& seen = names[code];
            const QString name = QString::fromUtf8(ack.words.mid(2).join(' '));
            if (ack.done)
                seen = {name};
            else
                seen << name;
        } else if (kind == "X") {
            const qsizetype p = arg(1).toLongLong();
            if (ack.done &&
                (p >= qsizetype(sales.size()) || !salesjournal::isStruckOut(sales[size_t(p)].SaleDate)))
                problems << QStringLiteral("acknowledged strike-out %1 missing").arg(p);
        } else if (kind == "T") {
            trees = ack.done ? QStringList{arg(1)} : trees << arg(1);
        } else if (kind == "C") {
            currencies = ack.done ? QStringList{arg(1)} : currencies << arg(1);
        }
    }
    if (!journalAt.empty() && !journalAt.count(lines.size()))
        problems << QStringLiteral("journal lines that were never sold");
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() <= records && !it.value().contains(items[size_t(it.key() - 1)].Name))
            problems << QStringLiteral("name of code %1 is %2")
                            .arg(it.key())
                            .arg(items[size_t(it.key() - 1)].Name);
    }
    const auto tree = categoryfile::read(dataDir + u'/' + categoryfile::FileName);
    if (!tree || !tree->complete)
        problems << QStringLiteral("List.db not whole");
    else if (!trees.contains(QString::number(tree->nodes.size())))
        problems << QStringLiteral("List.db of %1 nodes").arg(tree->nodes.size());
    const QString currency = settingsfile::readCurrency(dataDir);
    if (!currencies.isEmpty() && !currencies.contains(currency))
        problems << QStringLiteral("currency %1").arg(currency);
    return problems;
}

struct Tally
{
    int kills = 0;
    int disagreements = 0;
};

// Runs one child to its end or its kill, then checks a copy of the folder as the next start finds it.
void runAndCheck(const QString& dataDir, const QString& ackPath, unsigned seed, int ops, int killAt,
                 bool torn, Tally& tally, const QString& what)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        child(dataDir, ackPath, seed, ops, killAt, torn);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    QStringList problems;
    if (killed)
        ++tally.kills;
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problems << QStringLiteral("child ended with status %1").arg(status);
    const QTemporaryDir copy;
    copyFolder(dataDir, copy.path());
    problems << check(copy.path(), readAcks(ackPath));
    if (!problems.isEmpty()) {
        ++tally.disagreements;
        std::fprintf(stderr, "%s: %s\n", qPrintable(what),
                     qPrintable(problems.mid(0, 4).join(QStringLiteral("; "))));
    }
}

// The number of module calls a child makes in its whole stream.
int callsOf(const QString& dataDir, const QString& ackPath, unsigned seed, int ops)
{
    const QTemporaryDir copy;
    copyFolder(dataDir, copy.path());
    int fd[2];
    if (::pipe(fd) != 0)
        return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        int calls = 0;
        fileio::setFaultHook([&](fileio::Call) -> std::optional<fileio::Fault> {
            ++calls;
            return std::nullopt;
        });
        AppState state(copy.path());
        Acks acks(ackPath + QStringLiteral(".dry"));
        startrecovery::run(copy.path());
        goodsfile::Open(state);
        const int before = calls;
        std::mt19937 random(seed);
        for (int serial = 0; serial < ops; ++serial)
            runOperation(state, random, serial, acks);
        calls -= before;
        if (::write(fd[1], &calls, sizeof calls) != sizeof calls)
            _exit(1);
        _exit(0);
    }
    ::close(fd[1]);
    int calls = 0;
    if (::read(fd[0], &calls, sizeof calls) != sizeof calls)
        calls = 0;
    ::close(fd[0]);
    ::waitpid(pid, nullptr, 0);
    QFile::remove(ackPath + QStringLiteral(".dry"));
    return calls;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray name(argv[i]);
        const int value = std::atoi(argv[i + 1]);
        if (name == "--kills")
            options.kills = value;
        else if (name == "--seed")
            options.seed = unsigned(value);
        else if (name == "--ops")
            options.ops = value;
    }
    Tally tally;

    // Every call of one line's commit, killed plainly and, at writes, after half the bytes.
    for (int k = 1;; ++k) {
        bool stepKilled = false;
        for (const bool torn : {false, true}) {
            const QTemporaryDir root;
            const QString dataDir = root.filePath(QStringLiteral("data"));
            QDir().mkpath(dataDir);
            writeInitialFolder(dataDir);
            const int before = tally.kills;
            runAndCheck(dataDir, root.filePath(AckFile), 3, 0, k, torn, tally,
                        QStringLiteral("commit step %1%2").arg(k).arg(torn ? " torn" : ""));
            stepKilled = stepKilled || tally.kills > before;
        }
        if (!stepKilled)
            break;
    }
    const int stepKills = tally.kills;

    // Seeded streams killed at random calls, the folder living on from kill to kill.
    const QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    const QString ackPath = root.filePath(AckFile);
    QDir().mkpath(dataDir);
    writeInitialFolder(dataDir);
    std::mt19937 random(options.seed);
    for (int run = 0; tally.kills - stepKills < options.kills; ++run) {
        const unsigned seed = random();
        const int calls = callsOf(dataDir, ackPath, seed, options.ops);
        if (calls <= 0) {
            ++tally.disagreements;
            std::fprintf(stderr, "stream %d makes no calls\n", run);
            break;
        }
        const int killAt = std::uniform_int_distribution<int>(1, calls)(random);
        runAndCheck(dataDir, ackPath, seed, options.ops, killAt, random() % 2 == 0, tally,
                    QStringLiteral("stream %1 killed at call %2 of %3").arg(run).arg(killAt).arg(calls));
    }

    std::printf("kills: %d (%d at the steps of a commit), disagreements: %d\n", tally.kills, stepKills,
                tally.disagreements);
    return tally.disagreements == 0 ? 0 : 1;
}
