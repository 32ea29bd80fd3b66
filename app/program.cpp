#include "app/program.h"

#include "common/interaction.h"
#include "files/file_storage.h"

#include <QDir>

namespace {

QString refusal(FolderLock::Taken taken, const QString& dataDir, const QString& lockPath)
{
    switch (taken) {
    case FolderLock::Taken::HeldByAnother:
        return QStringLiteral("Программа уже запущена с этой базой данных: ") +
               QDir::toNativeSeparators(dataDir);
    case FolderLock::Taken::NotAFile:
        return QStringLiteral("Программа не запущена: %1 не является обычным файлом")
            .arg(QDir::toNativeSeparators(lockPath));
    case FolderLock::Taken::Failed:
    case FolderLock::Taken::Yes:
        break;
    }
    return QStringLiteral("Программа не запущена: не удалось создать файл %1")
        .arg(QDir::toNativeSeparators(lockPath));
}

} // namespace

Program::Program(const QString& dataDir, Interaction& ui, const Clock& clock, const QString& supportMail,
                 const QUrl& webPage)
    : m_lock(dataDir),
      m_state(dataDir, fileStorage(dataDir)), m_context{m_state, ui, clock, supportMail, webPage}
{
}

Program::~Program()
{
    // The windows go before the lock, which guards the files they may still touch.
    m_windows.reset();
}

std::unique_ptr<Program> Program::start(const QString& dataDir, Interaction& ui, const Clock& clock,
                                        const QString& supportMail, const QUrl& webPage)
{
    std::unique_ptr<Program> program(new Program(dataDir, ui, clock, supportMail, webPage));
    const FolderLock::Taken taken = program->m_lock.take();
    if (taken != FolderLock::Taken::Yes) {
        ui.message(refusal(taken, dataDir, program->m_lock.blockingPath()));
        return nullptr;
    }
    program->m_windows = std::make_unique<Windows>(program->m_context);
    return program;
}
