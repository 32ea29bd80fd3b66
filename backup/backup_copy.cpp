/*
 * Copies whole fixed-size records between files and keeps the two-line marker that describes a
 * backup. Both kinds of writing end in fileio::replace, given either a callback that streams
 * batches or the finished bytes. readMarker parses what markerBytes lays out, so the two have to
 * change together.
 */
#include "backup/backup_copy.h"

#include "store/cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

namespace {

// Records are moved in batches so that a journal of millions of sales needs little memory.
constexpr qint64 RecordsPerBatch = 4096;

QByteArray lineOf(const QByteArray& bytes, qsizetype& start)
{
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    // Without a newline the rest is the line, and start ends at size + 1; callers must therefore
    // test start with < and not with ==.
    QByteArray line = bytes.mid(start, end - start);
    if (line.endsWith('\r'))
        line.chop(1);
    start = end + 1;
    return line;
}

} // namespace

QString folderName(const QString& dateText, const QString& timeText)
{
    // Digits are taken by position, so the hour needs two: 09:05:30 becomes 09.05.30 after the
    // underscore.
    return dateText + u'_' + timeText.mid(0, 2) + u'.' + timeText.mid(3, 2) + u'.' + timeText.mid(6, 2);
}

bool copyRecords(const QString& source, const QString& target, int recordSize, const WriterWrap& wrap)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return false;
    // An incomplete record at the end is left out: with records of 100 bytes, 1050 bytes copy as
    // 1000. recordSize must not be zero.
    const qint64 wholeBytes = in.size() - in.size() % recordSize;

    const fileio::ContentWriter copy = [&](QIODevice& out) {
        for (qint64 left = wholeBytes; left > 0;) {
            const qint64 batch = qMin(left, RecordsPerBatch * recordSize);
            const auto bytes = fileio::read(in, batch);
            if (!bytes || bytes->size() != batch || out.write(*bytes) != batch)
                return false;
            left -= batch;
        }
        return true;
    };
    return fileio::replace(target, wrap ? wrap(copy) : copy);
}

QByteArray markerBytes(const Marker& marker)
{
    return cp1251::encode(marker.folder) + "\r\n" + cp1251::encode(marker.stamp) + "\r\n";
}

bool writeMarker(const QString& path, const Marker& marker)
{
    return fileio::replace(path, markerBytes(marker));
}

std::optional<Marker> readMarker(const QString& path)
{
    const auto read = fileio::readAll(path);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    qsizetype start = 0;
    Marker marker;
    marker.folder = cp1251::decode(lineOf(bytes, start));
    if (start < bytes.size())
        marker.stamp = cp1251::decode(lineOf(bytes, start));
    return marker;
}

bool sameFolder(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    // A path that does not exist has an empty canonical form; then only the cleaned absolute paths
    // are compared, with symbolic links unresolved.
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace backup
