#pragma once

#include "backup/backup_command.h"
#include "backup/backup_copy.h"
#include "store/background.h"
#include "store/category_file.h"

#include <QString>
#include <memory>
#include <optional>

struct AppState;
class Clock;
class Storage;

// The restore command in its steps; the main window runs its own steps (the buttons, the tree, the goods
// list) between them.
namespace backup {

class Restore
{
public:
    // Reads the chosen marker, checks the backup in its folder and keeps the stored data in a backup of
    // their own. Nothing when the restore stops here: silently for a marker that cannot be read, with the
    // message said otherwise (a sale or a restore left unsettled is among the reasons: only the next
    // start settles it), and silently when the user stopped the keeping. Nothing has been changed then.
    static std::optional<Restore> begin(Storage& storage, const QString& markerPath, const Clock& clock,
                                        const Say& say);

    // The state back as at start-up: no goods, an empty receipt, the sales report's rows cut back (which
    // also moves their generation on, so that rows still on screen strike nothing out). The former goods
    // are let go meanwhile, done once the result has been waited for or has gone.
    static std::unique_ptr<Background> clearState(AppState& s);

    // The store stages the backup's goods and journal, each saying its own failure; between them
    // Open_list_back reads the backup's tree silently, and its nodes are staged too. Then the store puts
    // every staged part in place at once (the files behind Restore.intent), and treeRead is handed the
    // tree read, unless its file could not be opened. False when the store holds its former data (the
    // reason said): the tree was not handed over then. A marker beside the stored data themselves
    // names them as their own copies: then nothing is copied or read. The copies count their bytes to
    // the work in hand; stopped there, nothing is replaced, the staged copies and the kept backup go,
    // and false is returned without a word. Once the store replaces, the restore runs to its end.
    using TreeRead = std::function<void(const categoryfile::ReadResult&)>;
    bool copyBack(const Say& say, const TreeRead& treeRead);

    // Once the tree has been written back: the intent goes, and the restore is done.
    void finish();

    // The last message of a restore.
    QString doneMessage() const;

    // The backup of the former data made by begin.
    const QString& keptDir() const { return m_keptIn; }

private:
    Restore(Storage& storage, QString backupDir, QString stamp, QString keptIn);

    Storage* m_storage;
    QString m_backupDir;
    QString m_stamp;
    QString m_keptIn;
};

// The data folder's files: each stages its copy there (restoreintent::stagedPath); the restore renames it.
// The goods' copy hands each batch it wrote to `copied`, when given.
std::optional<QString> Open_base_back(const QString& backupDir, const QString& dataDir,
                                      const BatchTap& copied = {});
std::optional<categoryfile::ReadResult> Open_list_back(const QString& backupDir);
std::optional<QString> Open_sale_back(const QString& backupDir, const QString& dataDir);
// The extra record files the backup holds, staged silently: one it lacks keeps the current file.
void Open_extra_back(const QString& backupDir, const QString& dataDir);

} // namespace backup
