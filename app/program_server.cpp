// The start of a till whose shop is on a server: the data folder keeps only the till's own settings,
// lock and backups, unless its files are the shop to load onto an empty server.

#include "app/program.h"

#include "common/interaction.h"
#include "server/server_storage.h"
#include "server/server_upload.h"
#include "startup/start_recovery.h"
#include "store/error.h"

std::unique_ptr<Program> Program::startOverServer(const QString& dataDir, const QString& connection,
                                                  Interaction& ui, const Clock& clock,
                                                  const QString& supportMail, const QUrl& webPage)
{
    // Connected before the lock is taken, so that a server that does not answer leaves the folder as
    // it was.
    std::unique_ptr<ServerStorage> store;
    try {
        store = std::make_unique<ServerStorage>(connection, ServerStorage::GoodsAhead::Read);
    } catch (const SkladixError& failed) {
        ui.message(failed.text());
        return nullptr;
    }
    ServerStorage& server = *store;
    server.setBackupFolder(dataDir);
    std::unique_ptr<Program> program(new Program(dataDir, std::move(store), ui, clock, supportMail, webPage));
    const FolderLock::Taken taken = program->m_lock.take();
    if (taken != FolderLock::Taken::Yes) {
        ui.message(lockRefusal(taken, dataDir, program->m_lock.blockingPath()));
        return nullptr;
    }
    // The folder's own shop may go onto the server: asked while the folder holds one and the server
    // holds nothing yet.
    bool upload = false;
    try {
        upload = datafolder::look(dataDir) == datafolder::Found::DataFiles && server.isEmpty() &&
                 ui.warnYesNo(serverupload::question(dataDir));
    } catch (const SkladixError& failed) {
        ui.message(failed.text());
        return nullptr;
    }
    if (!upload) {
        startrecovery::runBesideServer(dataDir);
    } else {
        server.forgetGoodsAhead();
        // The files are put right as a start over them would, before they are read.
        if (const auto problem = startrecovery::run(dataDir))
            ui.message(*problem);
        try {
            ui.message(serverupload::doneText(dataDir, serverupload::load(server, dataDir)));
        } catch (const SkladixError& failed) {
            ui.message(serverupload::NotLoaded + failed.text());
            return nullptr;
        }
    }
    program->m_windows = std::make_unique<Windows>(program->m_context);
    return program;
}
