/*
 * Loads a shop's folder onto a server and gives the result as texts and an exit code. The checks
 * go from the settings to the folder and then to the server, each ending the run with its own
 * reason. Only then is the folder locked, recovered and read. Errors thrown as SkladixError by the
 * settings, the server or the load become refusals too.
 */
#include "app/shop_upload.h"

#include "app/program.h"
#include "server/server_replace.h"
#include "server/server_storage.h"
#include "server/server_upload.h"
#include "settings/server_setting.h"
#include "startup/data_folder.h"
#include "startup/start_recovery.h"
#include "store/error.h"
#include "store/folder_lock.h"

#include <QDir>
#include <memory>

namespace shopupload {

namespace {

// An empty start tells the caller to end; said still goes to the standard output, apart from the
// reason.
startoptions::Parsed refused(const QString& said, const QString& why)
{
    return {std::nullopt, said, serverupload::NotLoaded + why + u'\n', 1};
}

} // namespace

startoptions::Parsed run(const QString& dataDir, const QString& folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    QString connection;
    try {
        connection = serversetting::readConnection(dataDir);
    } catch (const SkladixError& e) {
        return refused({}, e.text());
    }
    if (connection.isEmpty())
        return refused({}, QStringLiteral("в файле settings.ini папки данных %1 не указан сервер (раздел "
                                          "Server, ключ connection)")
                               .arg(QDir::toNativeSeparators(dataDir)));
    // Checked before connecting, so a mistyped folder is refused without reaching the server.
    if (datafolder::look(folder) != datafolder::Found::DataFiles)
        return refused({},
                       QStringLiteral("в папке %1 нет файлов базы (Base.db, List.db, Sale.db)").arg(native));
    std::unique_ptr<ServerStorage> server;
    try {
        server = std::make_unique<ServerStorage>(connection);
        if (!server->isEmpty())
            return refused({}, serverreplace::NotEmpty);
    } catch (const SkladixError& e) {
        return refused({}, e.text());
    }
    // No program may change the files while they are read.
    FolderLock lock(folder);
    // The lock is a local of run, so it stays held through both the recovery and the load.
    if (const FolderLock::Taken taken = lock.take(); taken != FolderLock::Taken::Yes)
        return refused({}, lockRefusal(taken, folder, lock.blockingPath()));
    QString said;
    // A problem found here does not stop the load; its text is kept and precedes the outcome on
    // the standard output, whether the load succeeds or throws.
    if (const auto problem = startrecovery::run(folder))
        said = *problem + u'\n';
    try {
        const serverupload::Loaded loaded = serverupload::load(*server, folder);
        return {std::nullopt, said + serverupload::doneText(folder, loaded) + u'\n', {}, 0};
    } catch (const SkladixError& e) {
        return refused(said, e.text());
    }
}

} // namespace shopupload
