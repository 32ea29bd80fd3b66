#include "sales/sale_intent.h"

#include "stock/movement_log.h"
#include "stock/record_file.h"
#include "store/cp1251.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace saleintent {

namespace {

const QByteArray Magic("SKLXSALE 1");
// A sound intent is a few short lines; no more than this is ever read of one.
constexpr qint64 MaxIntentBytes = 4096;
const QByteArray End("end");

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

QString journalPath(const QString& dataDir)
{
    return dataDir + u'/' + salesjournal::FileName;
}

bool restoreRecord(const QString& dataDir, const Intent& intent)
{
    // A goods file without the item's record holds nothing of the sale.
    QFile file(dataDir + u'/' + goodsfile::FileName);
    const qint64 position = qint64(intent.code - 1) * goodsfile::RecordSize;
    if (!file.exists() || file.size() < position + goodsfile::RecordSize)
        return true;
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !file.seek(position))
        return false;
    const auto record = fileio::read(file, goodsfile::RecordSize);
    if (!record || record->size() != goodsfile::RecordSize)
        return false;
    GoodsItem item = goodsfile::decodeRecord(record->constData());
    item.Qty = intent.stockBefore;
    const QByteArray former = goodsfile::encodeRecord(item, intent.storedCountBefore);
    if (goodsfile::decodeRecord(former.constData()) == goodsfile::decodeRecord(record->constData()) &&
        goodsfile::storedCount(record->constData()) == intent.storedCountBefore)
        return true;
    return fileio::rewrite(file, position, former) == fileio::Written::Done;
}

bool restoreJournal(const QString& dataDir, const Intent& intent)
{
    const QString journal = journalPath(dataDir);
    const QFileInfo info(journal);
    if (!info.exists())
        return true;
    if (intent.journalLength < 0)
        return fileio::remove(journal);
    if (info.size() <= intent.journalLength)
        return true;
    return fileio::truncate(journal, intent.journalLength);
}

} // namespace

QByteArray encode(const Intent& intent)
{
    return Magic + '\n' + QByteArray::number(intent.code) + '\n' + cp1251::encode(intent.stockBefore) + '\n' +
           cp1251::encode(intent.stockAfter) + '\n' + QByteArray::number(intent.journalLength) + '\n' +
           QByteArray::number(intent.storedCountBefore) + '\n' + QByteArray::number(intent.logLength) + '\n' +
           End + '\n';
}

std::optional<Intent> decode(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // An intent left by a program that kept no movement log has no line for it.
    if (lines.size() == 8)
        lines.insert(6, "-2");
    if (lines.size() != 9 || lines[0] != Magic || lines[7] != End || !lines[8].isEmpty())
        return std::nullopt;
    bool codeOk = false, lengthOk = false, countOk = false, logOk = false;
    Intent intent{lines[1].toInt(&codeOk),        cp1251::decode(lines[2]), cp1251::decode(lines[3]),
                  lines[4].toLongLong(&lengthOk), lines[5].toInt(&countOk), lines[6].toLongLong(&logOk)};
    if (!codeOk || !lengthOk || !countOk || !logOk || intent.code < 1 || intent.journalLength < -1 ||
        intent.logLength < -2)
        return std::nullopt;
    return intent;
}

bool pending(const QString& dataDir)
{
    return QFileInfo::exists(path(dataDir));
}

bool write(const QString& dataDir, const Intent& intent)
{
    return fileio::replace(path(dataDir), encode(intent));
}

bool remove(const QString& dataDir)
{
    return fileio::remove(path(dataDir));
}

bool takeBack(const QString& dataDir, const Intent& intent)
{
    // The journal goes back first. Until it does, a start-up after a kill finds its record whole and
    // takes the line as sold, which the still lowered stock in Base.db agrees with.
    return restoreJournal(dataDir, intent) &&
           (intent.logLength == -2 || recordfile::cutBack(movementlog::path(dataDir), intent.logLength)) &&
           restoreRecord(dataDir, intent) && remove(dataDir);
}

namespace {

// The intent on disk, and whether its line was sold: its journal record is whole.
std::optional<std::pair<Intent, bool>> readPending(const QString& dataDir)
{
    const auto bytes = fileio::readStart(path(dataDir), MaxIntentBytes);
    if (!bytes)
        return std::nullopt;
    const auto intent = decode(*bytes);
    if (!intent)
        return std::nullopt;
    const qint64 recordEnd =
        qMax<qint64>(intent->journalLength, 0) / salesjournal::RecordSize * salesjournal::RecordSize +
        salesjournal::RecordSize;
    const QFileInfo journal(journalPath(dataDir));
    return std::pair{*intent, journal.exists() && journal.size() >= recordEnd};
}

} // namespace

std::optional<QString> settle(const QString& dataDir)
{
    if (!pending(dataDir))
        return std::nullopt;
    const QString cannot =
        QStringLiteral("Не удалось завершить прерванную продажу: файл %1 %2").arg(FileName);
    if (!filekind::isRegular(path(dataDir)))
        return cannot.arg(QStringLiteral("не является обычным файлом"));
    if (!fileio::readStart(path(dataDir), MaxIntentBytes))
        return cannot.arg(QStringLiteral("не читается"));
    const auto found = readPending(dataDir);
    if (!found)
        return cannot.arg(QStringLiteral("повреждён"));
    const auto& [intent, sold] = *found;
    if (sold ? remove(dataDir) : takeBack(dataDir, intent))
        return std::nullopt;
    // The files agree and the intent is gone, but the folder's sync failed: the removal may be lost
    // in a power cut, and then the next start settles the same line again, to the same end.
    if (!pending(dataDir))
        return (sold ? QStringLiteral("Прерванная продажа проведена")
                     : QStringLiteral("Прерванная продажа отменена")) +
               QStringLiteral(", но удаление файла %1, возможно, не записано на диск").arg(FileName);
    return cannot.arg(QStringLiteral("остался: базы не удалось привести в согласие"));
}

bool clearSold(const QString& dataDir)
{
    const auto found = readPending(dataDir);
    return found && found->second && remove(dataDir);
}

} // namespace saleintent
