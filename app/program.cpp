/*
 * Starts the program over a data folder, on the folder's own files or, when its settings name a
 * connection, through startOverServer. Over files the order is folder, lock, recovery, windows,
 * and each step relies on those before it. A refused step tells the user and returns null, while a
 * problem from recovery is only reported and the start goes on.
 */
#include "app/program.h"

#include "common/interaction.h"
#include "files/file_storage.h"
#include "settings/server_setting.h"
#include "startup/start_recovery.h"
#include "store/error.h"

#include <QDir>

QString lockRefusal(FolderLock::Taken taken, const QString& dataDir, const QString& lockPath)
{
    switch (taken) {
    case FolderLock::Taken::HeldByAnother:
        return QStringLiteral("Программа уже запущена с этой базой данных: ") +
               QDir::toNativeSeparators(dataDir);
    case FolderLock::Taken::NotAFile:
        return QStringLiteral("Программа не запущена: %1 не является обычным файлом")
            .arg(QDir::toNativeSeparators(lockPath));
    case FolderLock::Taken::Failed:
    // Yes is here only to complete the switch: both callers ask for a text after a refusal.
    case FolderLock::Taken::Yes:
        break;
    }
    return QStringLiteral("Программа не запущена: не удалось создать файл %1")
        .arg(QDir::toNativeSeparators(lockPath));
}

namespace {

QString notMade(const QString& path)
{
    return QStringLiteral("Программа не запущена: не удалось создать %1").arg(QDir::toNativeSeparators(path));
}

} // namespace

// Members are built in the order the class declares them, so m_state exists before m_context
// refers to it. The lock is only constructed here; start takes it.
Program::Program(const QString& dataDir, std::unique_ptr<Storage> store, Interaction& ui, const Clock& clock,
                 const QString& supportMail, const QUrl& webPage)
    : m_lock(dataDir), m_state(dataDir, std::move(store)), m_context{m_state, ui, clock, supportMail, webPage}
{
}

Program::~Program()
{
    // The windows go before the lock, which guards the files they may still touch.
    m_windows.reset();
}

std::unique_ptr<Program> Program::start(const QString& dataDir, Interaction& ui, const Clock& clock,
                                        const QString& supportMail, const QUrl& webPage,
                                        datafolder::FillWhen fill)
{
    // A missing folder has no settings, so it is the files.
    QString connection;
    try {
        connection = serversetting::readConnection(dataDir);
    } catch (const SkladixError& refused) {
        ui.message(refused.text());
        return nullptr;
    }
    if (!connection.isEmpty())
        return startOverServer(dataDir, connection, ui, clock, supportMail, webPage);
    // The lock lives in the folder, so a missing folder is made before it is taken; no copy can be
    // running over a folder that was not there. An existing one is filled only under the lock.
    const bool missing = datafolder::look(dataDir) == datafolder::Found::Missing;
    std::optional<datafolder::Prepared> prepared;
    if (missing)
        prepared = datafolder::prepare(dataDir, fill);
    if (prepared && prepared->outcome == datafolder::Prepared::Outcome::Failed) {
        ui.message(notMade(prepared->failedPath));
        return nullptr;
    }
    // Held by unique_ptr from here on, so each early return below also destroys the program and
    // its lock object. The constructor is private, which rules out make_unique.
    std::unique_ptr<Program> program(
        new Program(dataDir, fileStorage(dataDir), ui, clock, supportMail, webPage));
    const FolderLock::Taken taken = program->m_lock.take();
    if (taken != FolderLock::Taken::Yes) {
        ui.message(lockRefusal(taken, dataDir, program->m_lock.blockingPath()));
        return nullptr;
    }
    // prepare runs once per start: before the lock for a missing folder, here for an existing one.
    // Either way prepared holds a value from here on.
    if (!missing) {
        prepared = datafolder::prepare(dataDir, fill);
        if (prepared->outcome == datafolder::Prepared::Outcome::Failed) {
            ui.message(notMade(prepared->failedPath));
            return nullptr;
        }
    }
    if (prepared->outcome == datafolder::Prepared::Outcome::Filled)
        ui.message(QStringLiteral("Создана новая база. Данные хранятся в папке\n%1")
                       .arg(QDir::toNativeSeparators(dataDir)));
    // Recovery works on the files before the windows are made, because making them reads the data.
    if (const auto problem = startrecovery::run(dataDir))
        ui.message(*problem);
    program->m_windows = std::make_unique<Windows>(program->m_context);
    return program;
}
