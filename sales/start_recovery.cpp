#include "sales/start_recovery.h"

#include "backup/backup_copy.h"
#include "sales/sale_intent.h"
#include "store/file_io.h"
#include "store/file_kind.h"

#include <QDir>

namespace startrecovery {

std::optional<QString> run(const QString& dataDir)
{
    fileio::cleanStale(dataDir);
    // Links are not followed: what lies behind one may be outside the data folder.
    const QDir backups(dataDir + u'/' + backup::RootFolder);
    if (filekind::isOwnFolder(backups.path())) {
        for (const QString& folder : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            fileio::cleanStale(backups.filePath(folder));
    }
    return saleintent::settle(dataDir);
}

} // namespace startrecovery
