#include "startup/start_recovery.h"

#include "backup/backup_copy.h"
#include "backup/restore_intent.h"
#include "import/import_intent.h"
#include "sales/sale_intent.h"
#include "stock/stock_intent.h"
#include "store/file_io.h"
#include "store/file_kind.h"

#include <QDir>
#include <QStringList>

namespace startrecovery {

namespace {

void cleanBackupFolders(const QString& dataDir)
{
    // Links are not followed: what lies behind one may be outside the data folder.
    const QDir backups(dataDir + u'/' + backup::RootFolder);
    if (filekind::isOwnFolder(backups.path())) {
        for (const QString& folder : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            fileio::cleanStale(backups.filePath(folder));
    }
}

} // namespace

std::optional<QString> run(const QString& dataDir)
{
    fileio::cleanStale(dataDir);
    cleanBackupFolders(dataDir);
    // The sale first: a restore that follows settles over whatever the sale left.
    const auto sale = saleintent::settle(dataDir);
    const auto stock = stockintent::settle(dataDir);
    const auto import = importintent::settle(dataDir);
    const auto restore = restoreintent::settle(dataDir);
    backup::removeHalfMade(dataDir);
    QStringList said;
    for (const auto& text : {sale, stock, import, restore})
        if (text)
            said << *text;
    if (said.isEmpty())
        return std::nullopt;
    return said.join(u'\n');
}

void runBesideServer(const QString& dataDir)
{
    cleanBackupFolders(dataDir);
    backup::removeHalfMade(dataDir);
}

} // namespace startrecovery
