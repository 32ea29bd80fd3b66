/*
 * Picks the data folder, tells what it holds and, where asked, fills it with empty shop files.
 * prepare acts on what look reports: a folder holding even one data file is left alone, so its
 * files are not replaced by empty ones. Otherwise it makes the missing folders and writes the
 * files one by one, keeping a list of each so that a failure can be undone.
 */
#include "startup/data_folder.h"

#include "store/category_file.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QDir>
#include <QFileInfo>

namespace datafolder {

namespace {

const QString DataFiles[] = {goodsfile::FileName, categoryfile::FileName, salesjournal::FileName};

// The folders from the first missing one down to dir, outermost first.
QStringList missingFolders(const QString& dir)
{
    QStringList missing;
    // With /srv existing, /srv/shop/data yields /srv/shop and then /srv/shop/data, the order mkdir
    // needs, as it makes one level at a time.
    for (QString folder = QDir::cleanPath(dir); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        // A root is its own parent; without this stop a missing drive would keep the loop running
        // forever.
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

bool makeFolders(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // The parent is synced because it holds the entry of the new folder.
        if (!QDir().mkdir(folder) || !fileio::syncFolder(QFileInfo(folder).path()))
            return false;
    }
    return true;
}

void removeFolders(const QStringList& folders)
{
    // Innermost first, as rmdir removes only empty folders; for the same reason a folder that has
    // gained other content stays.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        QDir().rmdir(*it);
}

// The tree file holds a header even when empty; the goods file and the journal are empty.
bool writeEmpty(const QString& dir, const QString& name)
{
    const QString path = dir + u'/' + name;
    if (name == categoryfile::FileName)
        return categoryfile::write(path, {});
    return fileio::replace(path, QByteArray());
}

} // namespace

QString choose(const std::optional<QString>& named, const QString& programDir, bool programDirWritable,
               const QString& userDataDir, Home home)
{
    if (named)
        return QDir::cleanPath(QFileInfo(*named).absoluteFilePath());
    if (home == Home::BesideProgram && programDirWritable)
        return programDir;
    return userDataDir;
}

Found look(const QString& dir)
{
    if (filekind::of(dir) == filekind::Kind::Missing)
        return Found::Missing;
    for (const QString& name : DataFiles) {
        if (filekind::of(dir + u'/' + name) != filekind::Kind::Missing)
            return Found::DataFiles;
    }
    return Found::NoDataFiles;
}

Prepared prepare(const QString& dir, FillWhen when)
{
    const Found found = look(dir);
    if (found == Found::DataFiles || (found == Found::NoDataFiles && when == FillWhen::Missing))
        return {Prepared::Outcome::AsFound, {}};
    const QStringList made = missingFolders(dir);
    if (!makeFolders(made)) {
        // The list may name folders that were not made yet; rmdir merely fails on those.
        removeFolders(made);
        return {Prepared::Outcome::Failed, QDir::cleanPath(dir)};
    }
    QStringList written;
    for (const QString& name : DataFiles) {
        if (!writeEmpty(dir, name)) {
            for (const QString& done : written)
                fileio::remove(dir + u'/' + done);
            // For a folder that already existed the list is empty, so the folder itself stays.
            removeFolders(made);
            return {Prepared::Outcome::Failed, dir + u'/' + name};
        }
        written.append(name);
    }
    return {Prepared::Outcome::Filled, {}};
}

} // namespace datafolder
