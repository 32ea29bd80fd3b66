/*
 * Keeps a small text record on disk that lets an interrupted import be finished or undone. settle
 * reads it back and compares Base.db with the recorded size and hash: a match means the import
 * took effect and only the record goes, otherwise the movement log is cut to its recorded length
 * first. When the record can't be read or decoded, settle changes nothing and returns a message.
 */
#include "import/import_intent.h"

#include "stock/movement_log.h"
#include "stock/record_file.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace importintent {

namespace {

const QByteArray Magic("SKLXIMPORT 1");
// A whole record is far shorter: 12 characters of magic, two numbers, 64 hex digits and four line
// feeds.
constexpr qint64 MaxIntentBytes = 4096;

QString path(const QString& dataDir)
{
    return dataDir + u'/' + FileName;
}

std::optional<QByteArray> fileHash(const QString& filePath)
{
    QFile file(filePath);
    if (!filekind::isRegular(filePath) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash sha(QCryptographicHash::Sha256);
    if (!sha.addData(&file))
        return std::nullopt;
    return sha.result();
}

} // namespace

QByteArray encode(const Intent& intent)
{
    return Magic + '\n' + QByteArray::number(intent.logLength) + '\n' + QByteArray::number(intent.goodsSize) +
           '\n' + intent.goodsHash.toHex() + '\n';
}

std::optional<Intent> decode(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // The line feed that encode puts last makes split give a fifth, empty part. A record cut off
    // anywhere, even just before that line feed, has fewer parts and is refused.
    if (lines.size() != 5 || lines[0] != Magic || !lines[4].isEmpty())
        return std::nullopt;
    bool ok[2] = {};
    Intent intent{lines[1].toLongLong(&ok[0]), lines[2].toLongLong(&ok[1]), QByteArray::fromHex(lines[3])};
    // fromHex skips characters that are not hex digits, so a damaged hash shows as a length other
    // than the 32 bytes of SHA-256.
    if (!ok[0] || !ok[1] || intent.logLength < -1 || intent.goodsSize < 0 || intent.goodsHash.size() != 32)
        return std::nullopt;
    return intent;
}

QByteArray hash(const QByteArray& goods)
{
    // Has to stay the same algorithm as in fileHash, or done would never recognise the new file.
    return QCryptographicHash::hash(goods, QCryptographicHash::Sha256);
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
    const QString goods = dataDir + u'/' + goodsfile::FileName;
    // The size is compared first, which spares hashing the whole file when it already differs.
    if (!filekind::isRegular(goods) || QFileInfo(goods).size() != intent.goodsSize)
        return false;
    return fileHash(goods) == intent.goodsHash;
}

bool takeBack(const QString& dataDir, const Intent& intent)
{
    // The intent goes only after the log was cut back; if the cut fails it stays, and the next
    // settle tries again.
    return recordfile::cutBack(movementlog::path(dataDir), intent.logLength) && remove(dataDir);
}

std::optional<QString> settle(const QString& dataDir)
{
    if (!pending(dataDir))
        return std::nullopt;
    // Only the first placeholder is filled here; each return below fills the second with its own
    // reason.
    const QString cannot =
        QStringLiteral("Не удалось завершить прерванный импорт товаров: файл %1 %2").arg(FileName);
    if (!filekind::isRegular(path(dataDir)))
        return cannot.arg(QStringLiteral("не является обычным файлом"));
    const auto bytes = fileio::readStart(path(dataDir), MaxIntentBytes);
    if (!bytes)
        return cannot.arg(QStringLiteral("не читается"));
    const auto intent = decode(*bytes);
    if (!intent)
        return cannot.arg(QStringLiteral("повреждён"));
    if (done(dataDir, *intent) ? remove(dataDir) : takeBack(dataDir, *intent))
        return std::nullopt;
    return cannot.arg(QStringLiteral("остался: журнал движения товара не удалось вернуть"));
}

} // namespace importintent
