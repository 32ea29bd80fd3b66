/*
 * Makes a change that spans several files recoverable through a small text file. The caller writes
 * the intent with the old goods records and file lengths, changes the files, then removes it. At
 * start-up settle() reads what is left and compares the log's length with the expected one: a
 * finished change only loses its intent, an unfinished one is undone by takeBack().
 */
#include "stock/stock_intent.h"

#include "stock/movement_log.h"
#include "stock/receiving_file.h"
#include "stock/record_file.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace stockintent {

namespace {

const QByteArray Magic("SKLXSTOCK 1");
const QByteArray End("end");
// A sound intent holds a few lines per goods item of one document.
constexpr qint64 MaxIntentBytes = 64 * 1024 * 1024;

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

bool restoreRecord(const QString& dataDir, const GoodsBefore& goods)
{
    // An empty record means the file held none for this code, so there is nothing to put back.
    if (goods.record.size() != goodsfile::RecordSize)
        return true;
    QFile file(dataDir + u'/' + goodsfile::FileName);
    const qint64 position = qint64(goods.code - 1) * goodsfile::RecordSize;
    if (!file.exists() || file.size() < position + goodsfile::RecordSize)
        return true;
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !file.seek(position))
        return false;
    const auto now = fileio::read(file, goodsfile::RecordSize);
    if (!now)
        return false;
    // A record that already matches is not written again, so repeating the restore does no harm.
    return *now == goods.record || fileio::rewrite(file, position, goods.record) == fileio::Written::Done;
}

bool restoreLength(const QString& filePath, qint64 length)
{
    return length == Untouched || recordfile::cutBack(filePath, length);
}

std::optional<Intent> readPending(const QString& dataDir)
{
    const auto bytes = fileio::readStart(path(dataDir), MaxIntentBytes);
    return bytes ? decode(*bytes) : std::nullopt;
}

} // namespace

QByteArray encode(const Intent& intent)
{
    QByteArray bytes =
        Magic + '\n' + QByteArray::number(intent.logLength) + '\n' + QByteArray::number(intent.logRecords) +
        '\n' + QByteArray::number(intent.journalLength) + '\n' + QByteArray::number(intent.receivingLength) +
        '\n' + QByteArray::number(qsizetype(intent.goods.size())) + '\n';
    // An item without an earlier record still gets the space after its code, so decode() finds two
    // parts on its line.
    for (const GoodsBefore& g : intent.goods)
        bytes += QByteArray::number(g.code) + ' ' + g.record.toHex() + '\n';
    return bytes + End + '\n';
}

std::optional<Intent> decode(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 8 || lines[0] != Magic)
        return std::nullopt;
    bool ok[5] = {};
    Intent intent{lines[1].toLongLong(&ok[0]),
                  lines[2].toInt(&ok[1]),
                  lines[3].toLongLong(&ok[2]),
                  lines[4].toLongLong(&ok[3]),
                  {}};
    const qsizetype count = lines[5].toLongLong(&ok[4]);
    for (const bool b : ok)
        if (!b)
            return std::nullopt;
    // Two goods make 10 lines: six of header, the goods at 6 and 7, the end mark at 8 and the
    // empty piece after the last newline at 9. Fewer than one movement is refused because done()
    // would then hold with nothing logged.
    if (count < 0 || lines.size() != 8 + count || lines[6 + count] != End || !lines[7 + count].isEmpty() ||
        intent.logLength < -1 || intent.logRecords < 1 || intent.journalLength < Untouched ||
        intent.receivingLength < Untouched)
        return std::nullopt;
    for (qsizetype i = 0; i < count; ++i) {
        const QList<QByteArray> parts = lines[6 + i].split(' ');
        bool codeOk = false;
        const qint32 code = parts.value(0).toInt(&codeOk);
        if (parts.size() != 2 || !codeOk || code < 1)
            return std::nullopt;
        // fromHex skips characters that are not hex digits, so it is the size check that catches a
        // damaged record.
        const QByteArray record = QByteArray::fromHex(parts[1]);
        if (!record.isEmpty() && record.size() != goodsfile::RecordSize)
            return std::nullopt;
        intent.goods.push_back({code, record});
    }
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

bool done(const QString& dataDir, const Intent& intent)
{
    // Appending starts at a record boundary, so a torn tail does not count: a log of 2 whole
    // records and a few bytes, with 3 movements to add, is done at 5 records. A missing log, -1,
    // counts as 0.
    const qint64 start =
        qMax<qint64>(intent.logLength, 0) / movementlog::RecordSize * movementlog::RecordSize;
    return recordfile::length(movementlog::path(dataDir)) >=
           start + qint64(intent.logRecords) * movementlog::RecordSize;
}

bool takeBack(const QString& dataDir, const Intent& intent)
{
    // The log first: until it is cut back, a start after a kill takes the document as done, which
    // every other file still agrees with.
    if (!restoreLength(movementlog::path(dataDir), intent.logLength) ||
        !restoreLength(dataDir + u'/' + salesjournal::FileName, intent.journalLength) ||
        !restoreLength(receivingfile::path(dataDir), intent.receivingLength))
        return false;
    for (const GoodsBefore& g : intent.goods)
        if (!restoreRecord(dataDir, g))
            return false;
    // Reached only when everything is back. The steps above can be repeated, so after a failure
    // the kept intent allows another try.
    return remove(dataDir);
}

std::optional<QString> settle(const QString& dataDir)
{
    if (!pending(dataDir))
        return std::nullopt;
    const QString cannot =
        QStringLiteral("Не удалось завершить прерванное изменение остатков: файл %1 %2").arg(FileName);
    if (!filekind::isRegular(path(dataDir)))
        return cannot.arg(QStringLiteral("не является обычным файлом"));
    // This read only tells a file that cannot be read from one that reads but does not decode.
    if (!fileio::readStart(path(dataDir), MaxIntentBytes))
        return cannot.arg(QStringLiteral("не читается"));
    const auto intent = readPending(dataDir);
    if (!intent)
        return cannot.arg(QStringLiteral("повреждён"));
    if (done(dataDir, *intent) ? remove(dataDir) : takeBack(dataDir, *intent))
        return std::nullopt;
    // A removal can report failure although the file is gone; then nothing is left to settle.
    if (!pending(dataDir))
        return std::nullopt;
    return cannot.arg(QStringLiteral("остался: базы не удалось привести в согласие"));
}

} // namespace stockintent
