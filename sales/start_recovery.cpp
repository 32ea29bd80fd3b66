#include "sales/start_recovery.h"

#include "backup/backup_copy.h"
#include "backup/restore_intent.h"
#include "sales/sale_intent.h"
#include "store/file_io.h"

#include <QDir>

namespace startrecovery {

std::optional<QString> run(const QString& dataDir)
{
    fileio::cleanStale(dataDir);
    const QDir backups(dataDir + u'/' + backup::RootFolder);
    for (const QString& folder : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        fileio::cleanStale(backups.filePath(folder));
    // The sale first: a restore that follows settles over whatever the sale left.
    const auto sale = saleintent::settle(dataDir);
    const auto restore = restoreintent::settle(dataDir);
    backup::removeHalfMade(dataDir);
    if (sale && restore)
        return *sale + u'\n' + *restore;
    return sale ? sale : restore;
}

} // namespace startrecovery
