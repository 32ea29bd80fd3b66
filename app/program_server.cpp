// The start of a till whose shop is on a server: the data folder keeps only the till's own settings,
// lock and backups.

#include "app/program.h"

#include "common/interaction.h"
#include "server/server_storage.h"
#include "startup/start_recovery.h"
#include "store/error.h"

#include <QDir>

std::unique_ptr<Program> Program::startOverServer(const QString& dataDir, const QString& connection,
                                                  Interaction& ui, const Clock& clock,
                                                  const QString& supportMail, const QUrl& webPage)
{
    // Connected before the lock is taken, so that a server that does not answer leaves the folder as
    // it was.
    std::unique_ptr<ServerStorage> store;
    try {
        store = std::make_unique<ServerStorage>(connection);
    } catch (const SkladixError& failed) {
        ui.message(failed.text());
        return nullptr;
    }
    std::unique_ptr<Program> program(new Program(dataDir, std::move(store), ui, clock, supportMail, webPage));
    const FolderLock::Taken taken = program->m_lock.take();
    if (taken != FolderLock::Taken::Yes) {
        ui.message(lockRefusal(taken, dataDir, program->m_lock.blockingPath()));
        return nullptr;
    }
    startrecovery::runBesideServer(dataDir);
    program->m_windows = std::make_unique<Windows>(program->m_context);
    return program;
}
