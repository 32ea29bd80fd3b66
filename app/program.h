#pragma once

#include "app/windows.h"
#include "common/context.h"
#include "startup/data_folder.h"
#include "store/app_state.h"
#include "store/folder_lock.h"

#include <memory>

class Storage;

// Why the folder's lock was not taken, for the user.
QString lockRefusal(FolderLock::Taken taken, const QString& dataDir, const QString& lockPath);

// The program over one data folder, as it starts: the folder's lock first, then the state over the
// folder's files and every window, whose creation reads the data. The lock is held as long as the program
// runs.
class Program
{
public:
    // Nothing when the folder's lock cannot be taken (another copy runs over it): the user was told, and
    // nothing in the folder but the lock file was read or written. A folder that is missing (or, when
    // asked, holds no data file) is first given a new shop's empty files, and the user is told where;
    // nothing too when that fails.
    static std::unique_ptr<Program> start(const QString& dataDir, Interaction& ui, const Clock& clock,
                                          const QString& supportMail, const QUrl& webPage,
                                          datafolder::FillWhen fill = datafolder::FillWhen::Missing);
    ~Program();

    AppState& state() { return m_state; }
    Context& context() { return m_context; }
    Windows& windows() { return *m_windows; }

private:
    Program(const QString& dataDir, std::unique_ptr<Storage> store, Interaction& ui, const Clock& clock,
            const QString& supportMail, const QUrl& webPage);
    static std::unique_ptr<Program> startOverServer(const QString& dataDir, const QString& connection,
                                                    Interaction& ui, const Clock& clock,
                                                    const QString& supportMail, const QUrl& webPage);

    FolderLock m_lock;
    AppState m_state;
    Context m_context;
    std::unique_ptr<Windows> m_windows;
};
