#include "backup/kept_links.h"

#include "backup/backup_copy.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"
#include "store/work_progress.h"

#include <QFile>
#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace keptlinks {

namespace {

// As copyRecords' batches, so that the work in hand reports, and may be stopped, at the same points.
constexpr qint64 RecordsPerBatch = 4096;

std::optional<struct stat> entryOf(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

int recordSizeOf(const QString& name)
{
    if (name == goodsfile::FileName)
        return goodsfile::RecordSize;
    if (name == salesjournal::FileName)
        return salesjournal::RecordSize;
    for (const backup::RecordFile& extra : backup::extraFiles())
        if (name == extra.name)
            return extra.recordSize;
    return 0;
}

} // namespace

const std::vector<QString>& recordFiles()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> all{goodsfile::FileName, salesjournal::FileName};
        for (const backup::RecordFile& extra : backup::extraFiles())
            all.push_back(extra.name);
        return all;
    }();
    return names;
}

bool keep(const QString& source, const QString& target, int recordSize)
{
    // Only a regular file itself is linked, never what a symbolic link leads to.
    const auto st = entryOf(source);
    if (!st || !S_ISREG(st->st_mode) || entryOf(target) ||
        ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return backup::copyRecords(source, target, recordSize);
    const qint64 wholeBytes = st->st_size - st->st_size % recordSize;
    for (qint64 left = wholeBytes; left > 0;) {
        const qint64 batch = qMin(left, RecordsPerBatch * recordSize);
        if (!work::advance(batch))
            return false;
        left -= batch;
    }
    return true;
}

bool sameFile(const QString& a, const QString& b)
{
    const auto first = entryOf(a);
    const auto second = entryOf(b);
    return first && second && S_ISREG(first->st_mode) && first->st_dev == second->st_dev &&
           first->st_ino == second->st_ino;
}

bool detach(const QString& dataDir, const QString& keptDir, const std::vector<QString>& replaced)
{
    for (const QString& name : recordFiles()) {
        if (std::find(replaced.begin(), replaced.end(), name) != replaced.end())
            continue;
        const QString data = backup::inFolder(dataDir, name);
        const QString kept = backup::inFolder(keptDir, name);
        // The copy is written beside the link and renamed over it: the data file is not touched.
        if (sameFile(data, kept) && !backup::copyRecords(data, kept, recordSizeOf(name)))
            return false;
    }
    return true;
}

} // namespace keptlinks
