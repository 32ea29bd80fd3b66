#include "sales/start_recovery.h"

#include "backup/backup_copy.h"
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
    return saleintent::settle(dataDir);
}

} // namespace startrecovery
