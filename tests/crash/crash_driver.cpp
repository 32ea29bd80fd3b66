// Kills a child process that sells, enters, edits, deletes, strikes out, renames categories, backs up
// and restores through the core, at the calls of the file module, and checks after the next
// start-up's recovery that the data folder is whole and holds every acknowledged change.
//
//   skladix_crash_driver [--kills N] [--seed S] [--ops M]
//
// First every call of one receipt's commit and of one restore is killed in turn, then N kills fall
// at random calls of seeded streams of M operations each, over one data folder that lives on from
// kill to kill.

#include "backup/backup_command.h"
#include "backup/backup_copy.h"
#include "backup/kept_links.h"
#include "backup/restore_command.h"
#include "backup/restore_intent.h"
#include "catalog/category_commands.h"
#include "catalog/goods_commands.h"
#include "files/file_storage.h"
#include "sales/receipt_commit.h"
#include "sales/receipt_number.h"
#include "sales/sale_intent.h"
#include "settings/settings_file.h"
#include "startup/start_recovery.h"
#include "stock/movement_log.h"
#include "stock/receiving.h"
#include "stock/receiving_file.h"
#include "stock/return_command.h"
#include "stock/stock_intent.h"
#include "stock/stock_taking.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/clock.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/goods_file.h"
#include "store/numbers.h"
#include "store/sales_journal.h"
#include "support/journal_sales.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Date = QStringLiteral("21.12.2024");
const QString Stock = QStringLiteral("100");
const QString AckFile = QStringLiteral("acks.txt"); // beside the data folder, never in it
const QString ClockFile = QStringLiteral("clock.txt");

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

// Every reading a second later than the one before, across children, so that no backup folder is
// ever written over by a later backup of the same second.
class SteppingClock : public Clock
{
public:
    explicit SteppingClock(const QString& path) : m_path(path) {}
    QDateTime now() const override
    {
        QFile file(m_path);
        qint64 seconds = 0;
        if (file.open(QIODevice::ReadOnly))
            seconds = file.readAll().toLongLong();
        file.close();
        const QByteArray next = QByteArray::number(seconds + 1);
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A kill keeps what was written; no crash of the machine is tried.
        if (fd < 0 || ::write(fd, next.constData(), size_t(next.size())) != next.size())
            _exit(4);
        ::close(fd);
        return QDateTime(QDate(2024, 12, 21), QTime(9, 0)).addSecs(seconds);
    }

private:
    QString m_path;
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
    // A journal of one line that sold nothing, so that every backup holds a journal it can restore.
    QFile journal(dataDir + u'/' + salesjournal::FileName);
    const QByteArray first = salesjournal::encodeRecord(
        {Date, QStringLiteral("Молоко"), newItem(1).Name, QStringLiteral("0"), QStringLiteral("12,5"),
         QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("9")});
    if (!journal.open(QIODevice::WriteOnly) || journal.write(first) != first.size())
        _exit(5);
    // An empty movement log and no receivings yet, so that every backup carries both and a restore
    // brings back the ones that go with its goods.
    for (const QString& name : {movementlog::FileName, receivingfile::FileName}) {
        QFile empty(dataDir + u'/' + name);
        if (!empty.open(QIODevice::WriteOnly))
            _exit(5);
    }
}

constexpr int InitialJournalLines = 1;

constexpr int ReceiptKind = 13;
constexpr int BackupKind = 5;
constexpr int RestoreKind = 6;
constexpr int ReturnKind = 10;
constexpr int ReceivingKind = 11;
constexpr int StockTakingKind = 14;

// The backup folders a stream may restore from: the newest few, and older ones are removed between
// runs.
constexpr qsizetype KeptBackups = 6;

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
void runOperation(AppState& state, std::mt19937& random, int serial, Acks& acks, const Clock& clock,
                  int kind = -1)
{
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int goodsCount = state.GoodsCount - 1;
    switch (kind >= 0 ? kind : pick(0, 14)) {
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
        const auto sales = journalsales::read(state.dataDir);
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
        state.Categories = forest;
        if (!categoryfile::write(state.dataDir + u'/' + categoryfile::FileName, forest))
            commandFailed("tree save");
        break;
    }
    case BackupKind: {
        acks.line("B K");
        if (!backup::backUp(state.storage(), state.dataDir, state.Categories, clock, [](const QString&) {}))
            commandFailed("backup");
        break;
    }
    case RestoreKind: { // restore of a backup taken earlier in the stream, as the main window does it
        const QDir root(state.dataDir + u'/' + backup::RootFolder);
        QStringList backups;
        for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QFile::exists(root.filePath(folder) + u'/' + backup::MarkerFile))
                backups << root.filePath(folder);
        if (backups.isEmpty())
            return;
        const QString chosen = backups[pick(0, int(backups.size()) - 1)];
        acks.line("B R " + chosen.toUtf8());
        auto restore = backup::Restore::begin(state.storage(), chosen + u'/' + backup::MarkerFile, clock,
                                              [](const QString&) {});
        if (!restore)
            commandFailed("restore refused");
        acks.line("K " + restore->keptDir().toUtf8());
        backup::Restore::clearState(state);
        if (!restore->copyBack([](const QString&) {},
                               [&](const categoryfile::ReadResult& tree) { state.Categories = tree.nodes; }))
            commandFailed("restore");
        if (!goodsfile::Open(state))
            commandFailed("open after restore");
        if (!categoryfile::write(state.dataDir + u'/' + categoryfile::FileName, state.Categories))
            commandFailed("tree after restore");
        restore->finish();
        break;
    }
    case 7: { // category rename over the goods of one item's category
        const qint32 code = pick(1, goodsCount);
        const QString category = state.GoodsTable[size_t(code)].Category;
        if (category == GoodsItem::DeletedMark)
            return;
        qsizetype node = categorycommands::NoNode;
        for (size_t n = 0; n < state.Categories.size(); ++n)
            if (state.Categories[n].text == category)
                node = qsizetype(n);
        const QString name = QStringLiteral("Кат %1").arg(serial);
        acks.line("B M " + name.toUtf8());
        state.CurrentCategory = category;
        categorycommands::renameCategory(state, node, name);
        if (!categoryfile::write(state.dataDir + u'/' + categoryfile::FileName, state.Categories))
            commandFailed("tree after rename");
        break;
    }
    case 8: { // deletion
        const qint32 code = pick(1, goodsCount);
        acks.line("B D " + QByteArray::number(code));
        goodscommands::deleteGoods(state, code);
        break;
    }
    case 9: { // a new stock typed into the editing dialog
        const qint32 code = pick(1, goodsCount);
        GoodsItem typed = state.GoodsTable[size_t(code)];
        typed.Qty = QString::number(pick(0, 200));
        if (typed.Qty == state.GoodsTable[size_t(code)].Qty)
            typed.Qty += u'1';
        acks.line("B Q " + QByteArray::number(code) + ' ' + typed.Qty.toUtf8());
        goodscommands::editGoods(state, code, typed, clock.now());
        break;
    }
    case 10: { // a return of part of a sale
        std::vector<returns::Sale> sales;
        for (const returns::Sale& sale : returns::findSales(state, QDate(2024, 12, 21), {}))
            if (sale.left() > 0)
                sales.push_back(sale);
        if (sales.empty())
            return;
        const returns::Sale& sale = sales[size_t(pick(0, int(sales.size()) - 1))];
        const qint64 qty = pick(1, int(sale.left()));
        acks.line("B V " + sale.record.Code.toUtf8() + ' ' + QByteArray::number(qty));
        returns::returnGoods(state, sale, qty, returns::moneyFor(sale.record, qty), clock.now());
        break;
    }
    case ReceivingKind: { // a receiving of one to three goods
        receiving::Document document{
            QStringLiteral("Поставщик %1").arg(serial), QStringLiteral("Н-%1").arg(serial), Date, {}};
        std::vector<qint32> live;
        for (qint32 code = 1; code <= goodsCount; ++code)
            if (state.GoodsTable[size_t(code)].Category != GoodsItem::DeletedMark)
                live.push_back(code);
        if (live.empty())
            return;
        QByteArray description = "B P " + QByteArray::number(serial);
        for (int n = pick(1, 3); n > 0; --n) {
            const qint32 code = live[size_t(pick(0, int(live.size()) - 1))];
            const int qty = pick(1, 20);
            document.lines.push_back(
                {QString::number(code), QString::number(qty), QString::number(pick(5, 9))});
            description += ' ' + QByteArray::number(code) + ':' + QByteArray::number(qty);
        }
        acks.line(description);
        receiving::post(state, document, clock.now());
        break;
    }
    case StockTakingKind: { // a count of one to three goods of a category or all, a sale during it
        std::vector<qint32> live;
        for (qint32 code = 1; code <= goodsCount; ++code)
            if (state.GoodsTable[size_t(code)].Category != GoodsItem::DeletedMark)
                live.push_back(code);
        if (live.empty())
            return;
        const QString category =
            pick(0, 1) ? state.GoodsTable[size_t(live[size_t(pick(0, int(live.size()) - 1))])].Category
                       : QString();
        const std::vector<qint32> goods = stocktaking::goodsOf(state, category);
        stocktaking::Count count{category, {}};
        std::map<qint32, qint64> counted;
        for (int n = pick(1, 3); n > 0; --n) {
            const qint32 code = goods[size_t(pick(0, int(goods.size()) - 1))];
            counted[code] = pick(0, 150);
            stocktaking::setCounted(count, state, code, counted[code]);
        }
        // Sold after it was counted: not on the shelf the count saw.
        const qint32 soldCode = std::next(counted.begin(), pick(0, int(counted.size()) - 1))->first;
        const int soldQty = pick(0, 2);
        if (soldQty > 0) {
            state.Receipt.push_back({QString::number(soldCode), state.GoodsTable[size_t(soldCode)].Name,
                                     QString::number(soldQty), QStringLiteral("12,5"),
                                     numbers::general(12.5 * soldQty)});
            acks.line("B S " + QByteArray::number(soldCode) + ':' + QByteArray::number(soldQty));
            receipt::commit(state, Date, QStringLiteral("09:00:00"));
            acks.line("# " + QByteArray::number(state.lastSold.number));
            acks.line("OK");
        }
        QByteArray description = "B I " + stocktaking::nextNumber(state).toUtf8();
        for (const auto& [code, qty] : counted) {
            const QString after = QString::number(qty - (code == soldCode ? soldQty : 0));
            if (after != state.GoodsTable[size_t(code)].Qty)
                description += ' ' + QByteArray::number(code) + ':' + after.toUtf8();
        }
        acks.line(description);
        stocktaking::post(state, count, clock.now());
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
        receipt::commit(state, Date, QStringLiteral("09:00:00"));
        acks.line("# " + QByteArray::number(state.lastSold.number));
        break;
    }
    }
    acks.line("OK");
}

// What a start-up does, then the stream. A kill of the seam ends it at any call of the file module.
QString clockPath(const QString& ackPath)
{
    return QFileInfo(ackPath).absolutePath() + u'/' + ClockFile;
}

void loadTree(AppState& state)
{
    if (const auto tree = categoryfile::read(state.dataDir + u'/' + categoryfile::FileName))
        state.Categories = tree->nodes;
}

[[noreturn]] void child(const QString& dataDir, const QString& ackPath, unsigned seed, int ops, int killAt,
                        bool tornWrite, int single)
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
        if (const auto said = startrecovery::run(dataDir);
            said && said->contains(QStringLiteral("Не удалось")))
            _exit(2);
        AppState state(dataDir, fileStorage(dataDir));
        if (!goodsfile::Open(state))
            _exit(2);
        loadTree(state);
        const SteppingClock clock(clockPath(ackPath));
        std::mt19937 random(seed);
        // No stream: one operation of that kind.
        if (ops == 0)
            runOperation(state, random, 0, acks, clock, single);
        for (int serial = 0; serial < ops; ++serial)
            runOperation(state, random, serial, acks, clock);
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
    QString kept;        // of a restore: the backup of the former data, once made
    QByteArray resolved; // of a restore cut off: what the next start made of it
    qint64 receipt = 0;  // of a sale: the receipt's number
};

std::vector<Ack> readAcks(const QString& path)
{
    std::vector<Ack> acks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return acks;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("B "))
            acks.push_back({line.mid(2).split(' '), false, {}, {}});
        else if (line == "OK" && !acks.empty())
            acks.back().done = true;
        else if (line.startsWith("K ") && !acks.empty())
            acks.back().kept = QString::fromUtf8(line.mid(2));
        else if (line.startsWith("= ") && !acks.empty())
            acks.back().resolved = line.mid(2);
        else if (line.startsWith("# ") && !acks.empty())
            acks.back().receipt = line.mid(2).toLongLong();
    }
    return acks;
}

// The data files as a restore brings them back: the goods file's whole records, the tree, the journal.
QList<QByteArray> dataOf(const QString& folder)
{
    const auto bytes = [&](const QString& name) {
        return fileio::readAll(folder + u'/' + name).value_or(QByteArray("(none)"));
    };
    QByteArray goods = bytes(goodsfile::FileName);
    goods.chop(goods.size() % goodsfile::RecordSize);
    return {goods, bytes(categoryfile::FileName), bytes(salesjournal::FileName),
            bytes(movementlog::FileName)};
}

// Files linked to each other stay so in the copy.
void copyFolder(const QString& from, const QString& to, std::map<std::pair<dev_t, ino_t>, QString>& copied)
{
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + info.fileName();
        struct stat st
        {
        };
        if (info.isDir()) {
            copyFolder(info.filePath(), target, copied);
        } else if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) == 0 && st.st_nlink > 1) {
            const auto [at, first] = copied.try_emplace({st.st_dev, st.st_ino}, target);
            if (first)
                QFile::copy(info.filePath(), target);
            else
                ::link(QFile::encodeName(at->second).constData(), QFile::encodeName(target).constData());
        } else {
            QFile::copy(info.filePath(), target);
        }
    }
}

void copyFolder(const QString& from, const QString& to)
{
    std::map<std::pair<dev_t, ino_t>, QString> copied;
    copyFolder(from, to, copied);
}

// Every problem found in a data folder after its start-up's recovery, given the acknowledgements.
// Also what the start made of a restore cut off last, and the backup folder (in realDir) that the
// expectations start from, if a restore took effect.
QStringList check(const QString& dataDir, const QString& realDir, const std::vector<Ack>& acks,
                  QByteArray& resolved, QString& baselineIn)
{
    QStringList problems;
    // A restore finished or taken back is said; only what could not be put right is a problem.
    if (const auto said = startrecovery::run(dataDir))
        for (const QString& line : said->split(u'\n'))
            if (line.startsWith(QStringLiteral("Не удалось")))
                problems << QStringLiteral("recovery: ") + line;
    if (QFile::exists(dataDir + u'/' + saleintent::FileName))
        problems << QStringLiteral("intent left");
    if (QFile::exists(dataDir + u'/' + stockintent::FileName))
        problems << QStringLiteral("stock intent left");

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
    // The movement log: whole records only, each item's movements a chain from its first stock to the
    // stock it has now, the movements of sales and returns those of the journal, one per line.
    const QByteArray logBytes =
        fileio::readAll(dataDir + u'/' + movementlog::FileName).value_or(QByteArray());
    if (logBytes.size() % movementlog::RecordSize != 0)
        problems << QStringLiteral("Move.db of %1 bytes").arg(logBytes.size());
    const std::vector<Movement> movements = movementlog::decodeAll(logBytes);
    const QByteArray receivedBytes =
        fileio::readAll(dataDir + u'/' + receivingfile::FileName).value_or(QByteArray());
    if (receivedBytes.size() % receivingfile::RecordSize != 0)
        problems << QStringLiteral("Income.db of %1 bytes").arg(receivedBytes.size());
    const std::vector<ReceivingLine> received = receivingfile::decodeAll(receivedBytes);
    size_t receivingMovements = 0;
    std::map<qint32, QString> chain;
    std::map<qint32, qint64> adjusted, soldLogged;
    size_t saleMovements = 0;
    for (size_t m = 0; m < movements.size(); ++m) {
        const Movement& mv = movements[m];
        const qint32 code = mv.code.toInt();
        const QString was = chain.count(code) ? chain[code] : Stock;
        if (mv.before != was)
            problems << QStringLiteral("movement %1 of code %2 starts from %3, the stock was %4")
                            .arg(m)
                            .arg(code)
                            .arg(mv.before, was);
        chain[code] = mv.after;
        if (mv.kind == movementkind::Sale || mv.kind == movementkind::Return) {
            ++saleMovements;
            soldLogged[code] -= mv.change.toLongLong();
        } else {
            adjusted[code] += mv.change.toLongLong();
            receivingMovements += mv.kind == movementkind::Receiving;
        }
    }
    if (receivingMovements != received.size())
        problems << QStringLiteral("%1 receiving movements for %2 receiving lines")
                        .arg(receivingMovements)
                        .arg(received.size());
    if (saleMovements + InitialJournalLines != size_t(journal.size() / salesjournal::RecordSize))
        problems << QStringLiteral("%1 sale movements for %2 journal lines")
                        .arg(saleMovements)
                        .arg(journal.size() / salesjournal::RecordSize);
    for (qsizetype p = 0; p < records; ++p) {
        const qint32 code = qint32(p + 1);
        if (chain.count(code) && items[size_t(p)].Qty != chain[code])
            problems << QStringLiteral("stock of code %1 is %2, the log says %3")
                            .arg(code)
                            .arg(items[size_t(p)].Qty, chain[code]);
        if (soldLogged[code] != sold[code])
            problems << QStringLiteral("the log sold %1 of code %2, the journal %3")
                            .arg(soldLogged[code])
                            .arg(code)
                            .arg(sold[code]);
    }

    for (qsizetype p = 0; p < records; ++p) {
        const qint64 expected = Stock.toLongLong() - sold[qint32(p + 1)] + adjusted[qint32(p + 1)];
        if (items[size_t(p)].Qty != QString::number(expected))
            problems << QStringLiteral("stock of code %1 is %2, the journal says %3")
                            .arg(p + 1)
                            .arg(items[size_t(p)].Qty)
                            .arg(expected);
    }

    // Every backup folder is whole or empty (made by a backup killed before it wrote anything).
    const QDir backups(dataDir + u'/' + backup::RootFolder);
    for (const QString& folder : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QStringList inside = QDir(backups.filePath(folder)).entryList(QDir::Files | QDir::Hidden);
        if (!inside.isEmpty() &&
            (!inside.contains(backup::MarkerFile) || inside.contains(backup::InProgressFile)))
            problems << QStringLiteral("backup folder %1 half-made: %2").arg(folder, inside.join(u','));
        // A backup that shares a file with the data would change with them.
        for (const QString& name : keptlinks::recordFiles())
            if (keptlinks::sameFile(dataDir + u'/' + name, backups.filePath(folder) + u'/' + name))
                problems << QStringLiteral("backup folder %1 shares %2 with the data").arg(folder, name);
    }
    for (const QString& name : restoreintent::dataFiles())
        if (QFile::exists(restoreintent::stagedPath(dataDir, name)))
            problems << QStringLiteral("staged %1 left").arg(name);
    if (QFile::exists(dataDir + u'/' + restoreintent::FileName))
        problems << QStringLiteral("restore intent left");

    // A restore that took effect starts the expectations again from its backup: acknowledged
    // changes before it are gone with it. The data of a restore cut off equal the backup or the
    // kept copy of the former data.
    const auto here = [&](const QString& path) { return QString(path).replace(realDir, dataDir); };
    size_t since = 0;
    QString baseline;
    for (size_t i = 0; i < acks.size(); ++i) {
        const Ack& ack = acks[i];
        if (ack.words.value(0) != "R")
            continue;
        const QString from = here(QString::fromUtf8(ack.words.mid(1).join(' ')));
        QByteArray outcome = ack.done ? QByteArray("backup") : ack.resolved;
        if (outcome.isEmpty() && i + 1 == acks.size()) {
            const QList<QByteArray> now = dataOf(dataDir);
            if (now == dataOf(from))
                outcome = "backup";
            else if (ack.kept.isEmpty() || !QFileInfo::exists(here(ack.kept)))
                // Cut off before its commit, the restore's kept copy goes at the next start.
                outcome = "none";
            else if (now == dataOf(here(ack.kept)))
                outcome = "kept";
            else {
                outcome = "mixture";
                problems << QStringLiteral("restore from %1 left a mixture").arg(from);
            }
            resolved = outcome;
        }
        if (outcome == "backup") {
            since = i + 1;
            baseline = from;
            baselineIn = QString::fromUtf8(ack.words.mid(1).join(' '));
        }
    }

    // Nothing acknowledged is missing; what was in flight may be there or not.
    std::set<size_t> journalAt{InitialJournalLines};
    std::set<bool> lastSaleSold;
    QHash<qint32, QStringList> names;
    QStringList trees{QStringLiteral("1")}, currencies;
    if (!baseline.isEmpty()) {
        const QList<QByteArray> restored = dataOf(baseline);
        journalAt = {size_t(restored[2].size() / salesjournal::RecordSize)};
        for (qsizetype p = 0; p < restored[0].size() / goodsfile::RecordSize; ++p)
            names[qint32(p + 1)] = {
                goodsfile::decodeRecord(restored[0].constData() + p * goodsfile::RecordSize).Name};
        const auto tree = categoryfile::parse(restored[1]);
        trees = {QString::number(tree ? tree->nodes.size() : 0)};
    }
    for (const Ack& ack : acks)
        if (ack.words.value(0) == "C") {
            const QString currency = QString::fromUtf8(ack.words.value(1));
            currencies = ack.done ? QStringList{currency} : currencies << currency;
        }
    for (auto it = acks.begin() + qsizetype(since); it != acks.end(); ++it) {
        const Ack& ack = *it;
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
            // A receipt cut off last sold a line when the journal goes on past where it began.
            if (!ack.done && &ack == &acks.back())
                for (size_t at : journalAt)
                    lastSaleSold.insert(lines.size() > at);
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
        } else if (kind == "V") {
            // A return adds one line of a negative quantity.
            const std::pair<qint32, qint32> line{arg(1).toInt(), -arg(2).toInt()};
            std::set<size_t> next;
            for (size_t at : journalAt) {
                const bool there = at < lines.size() && lines[at] == line;
                if (there)
                    next.insert(at + 1);
                if (!ack.done)
                    next.insert(at);
            }
            if (next.empty() && !journalAt.empty())
                problems << QStringLiteral("acknowledged return of %1 missing").arg(arg(1));
            journalAt = std::move(next);
        } else if (kind == "P") {
            const QString supplier = QStringLiteral("Поставщик %1").arg(arg(1));
            if (ack.done && std::none_of(received.begin(), received.end(),
                                         [&](const ReceivingLine& l) { return l.supplier == supplier; }))
                problems << QStringLiteral("acknowledged receiving %1 missing").arg(arg(1));
        } else if (kind == "Q") {
            const qint32 code = arg(1).toInt();
            const bool logged = std::any_of(movements.begin(), movements.end(), [&](const Movement& mv) {
                return mv.kind == movementkind::Edit && mv.code == arg(1) && mv.after == arg(2);
            });
            if (ack.done && code <= records && !logged)
                problems << QStringLiteral("acknowledged stock %1 of code %2 not logged").arg(arg(2), arg(1));
        } else if (kind == "I") {
            // A count that was acknowledged logged every change it made under its number, and no other.
            std::set<QString> logged;
            for (const Movement& mv : movements)
                if (mv.kind == movementkind::Count && mv.document == arg(1))
                    logged.insert(mv.code + u':' + mv.after);
            std::set<QString> described;
            for (int i = 2; i < ack.words.size(); ++i)
                described.insert(arg(i));
            if (ack.done && logged != described)
                problems << QStringLiteral("acknowledged count %1 logged as %2")
                                .arg(arg(1), QStringList(logged.begin(), logged.end()).join(u' '));
        } else if (kind == "D") {
            const qint32 code = arg(1).toInt();
            if (ack.done && code <= records && items[size_t(code - 1)].Category != GoodsItem::DeletedMark)
                problems << QStringLiteral("acknowledged deletion of %1 missing").arg(code);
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
    // Receipt numbers go up by one a receipt; one cut off may have taken a number or not. A restore
    // leaves them alone: a number once given is never given again.
    qint64 lowest = 0, highest = 0;
    for (const Ack& ack : acks) {
        if (ack.words.value(0) != "S")
            continue;
        if (!ack.done && &ack == &acks.back() && lastSaleSold.size() == 1) {
            lowest += *lastSaleSold.begin();
            highest += *lastSaleSold.begin();
            continue;
        }
        if (!ack.done) {
            ++highest;
            continue;
        }
        if (ack.receipt <= lowest || ack.receipt > highest + 1)
            problems << QStringLiteral("receipt number %1 after %2 to %3")
                            .arg(ack.receipt)
                            .arg(lowest)
                            .arg(highest);
        lowest = highest = ack.receipt;
    }
    const auto receipt = receiptnumber::last(dataDir);
    if (!receipt || *receipt < lowest || *receipt > highest)
        problems << QStringLiteral("last receipt number %1, not %2 to %3")
                        .arg(receipt ? QString::number(*receipt) : QStringLiteral("unreadable"))
                        .arg(lowest)
                        .arg(highest);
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
// The backup folder the expectations start from, if any.
QString runAndCheck(const QString& dataDir, const QString& ackPath, unsigned seed, int ops, int killAt,
                    bool torn, Tally& tally, const QString& what, int single = ReceiptKind)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        child(dataDir, ackPath, seed, ops, killAt, torn, single);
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
    QByteArray resolved;
    QString baseline;
    problems << check(copy.path(), dataDir, readAcks(ackPath), resolved, baseline);
    if (!resolved.isEmpty()) {
        // What this start made of the restore cut off, for the checks after later kills.
        QFile acks(ackPath);
        if (!acks.open(QIODevice::Append) || acks.write("= " + resolved + '\n') != resolved.size() + 3)
            problems << QStringLiteral("acknowledgements not written");
    }
    if (!problems.isEmpty()) {
        ++tally.disagreements;
        std::fprintf(stderr, "%s: %s\n", qPrintable(what),
                     qPrintable(problems.mid(0, 4).join(QStringLiteral("; "))));
    }
    return baseline;
}

// The backup folders of a data folder, oldest first. Their names are readings of the stepping clock,
// a second apart, with "_2" and so on after a name already taken.
QFileInfoList backupFolders(const QString& dataDir)
{
    QFileInfoList folders = QDir(dataDir + u'/' + backup::RootFolder)
                                .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const auto made = [](const QFileInfo& info) {
        const QString name = info.fileName();
        const QDateTime at = QDateTime::fromString(name.left(19), QStringLiteral("dd.MM.yyyy_HH.mm.ss"));
        return std::pair{at, name.size() > 20 ? name.mid(20).toInt() : 1};
    };
    std::sort(folders.begin(), folders.end(),
              [&](const QFileInfo& a, const QFileInfo& b) { return made(a) < made(b); });
    return folders;
}

// Between runs only the newest backup folders stay, and the one the expectations start from: every
// run copies the folder twice and every start walks Back_UP, which would otherwise grow with each
// backup and restore of the streams.
void pruneBackups(const QString& dataDir, const QString& baseline, qsizetype keep)
{
    const QString pinned = baseline.isEmpty() ? QString() : QFileInfo(baseline).fileName();
    const QFileInfoList folders = backupFolders(dataDir);
    for (qsizetype i = 0; i + keep < folders.size(); ++i)
        if (folders[i].fileName() != pinned)
            QDir(folders[i].filePath()).removeRecursively();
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
        AppState state(copy.path(), fileStorage(copy.path()));
        Acks acks(ackPath + QStringLiteral(".dry"));
        startrecovery::run(copy.path());
        goodsfile::Open(state);
        loadTree(state);
        const QString dryClock = copy.path() + QStringLiteral(".clock");
        QFile::copy(clockPath(ackPath), dryClock);
        const SteppingClock clock(dryClock);
        const int before = calls;
        std::mt19937 random(seed);
        for (int serial = 0; serial < ops; ++serial)
            runOperation(state, random, serial, acks, clock);
        QFile::remove(dryClock);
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
    const int commitKills = tally.kills;

    // Every call of one restore, of a backup taken before a sale.
    const QTemporaryDir prepared;
    {
        const QString dataDir = prepared.filePath(QStringLiteral("data"));
        const QString ackPath = prepared.filePath(AckFile);
        QDir().mkpath(dataDir);
        writeInitialFolder(dataDir);
        runAndCheck(dataDir, ackPath, 3, 0, -1, false, tally, QStringLiteral("backup"), BackupKind);
        runAndCheck(dataDir, ackPath, 3, 0, -1, false, tally, QStringLiteral("sale"), ReceiptKind);
    }
    for (int k = 1;; ++k) {
        bool stepKilled = false;
        for (const bool torn : {false, true}) {
            const QTemporaryDir root;
            copyFolder(prepared.path(), root.path());
            const QString dataDir = root.filePath(QStringLiteral("data"));
            const QString ackPath = root.filePath(AckFile);
            const int before = tally.kills;
            runAndCheck(dataDir, ackPath, 3, 0, k, torn, tally,
                        QStringLiteral("restore step %1%2").arg(k).arg(torn ? " torn" : ""), RestoreKind);
            stepKilled = stepKilled || tally.kills > before;
        }
        if (!stepKilled)
            break;
    }
    // Every call of one document that changes the stock, after a sale it can take back.
    const QTemporaryDir sold;
    {
        const QString dataDir = sold.filePath(QStringLiteral("data"));
        QDir().mkpath(dataDir);
        writeInitialFolder(dataDir);
        runAndCheck(dataDir, sold.filePath(AckFile), 3, 0, -1, false, tally, QStringLiteral("sale"),
                    ReceiptKind);
    }
    for (const int kind : {ReturnKind, ReceivingKind, StockTakingKind}) {
        for (int k = 1;; ++k) {
            bool stepKilled = false;
            for (const bool torn : {false, true}) {
                const QTemporaryDir root;
                copyFolder(sold.path(), root.path());
                const int before = tally.kills;
                runAndCheck(
                    root.filePath(QStringLiteral("data")), root.filePath(AckFile), 3, 0, k, torn, tally,
                    QStringLiteral("document %1 step %2%3").arg(kind).arg(k).arg(torn ? " torn" : ""), kind);
                stepKilled = stepKilled || tally.kills > before;
            }
            if (!stepKilled)
                break;
        }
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
        const QString baseline =
            runAndCheck(dataDir, ackPath, seed, options.ops, killAt, random() % 2 == 0, tally,
                        QStringLiteral("stream %1 killed at call %2 of %3").arg(run).arg(killAt).arg(calls));
        pruneBackups(dataDir, baseline, KeptBackups);
    }

    std::printf(
        "kills: %d (%d at the steps of a commit, %d of a restore and the documents), disagreements: %d\n",
        tally.kills, commitKills, stepKills - commitKills, tally.disagreements);
    return tally.disagreements == 0 ? 0 : 1;
}
