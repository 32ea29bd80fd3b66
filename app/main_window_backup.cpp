// The main window's backup and restore commands: the core copies, the window shows what it says.

#include "app/main_window.h"
#include "app/windows.h"
#include "backup/backup_command.h"
#include "backup/backup_copy.h"
#include "backup/restore_command.h"
#include "catalog/category_commands.h"
#include "common/busy_texts.h"
#include "common/busy_work.h"
#include "common/category_tree.h"
#include "common/interaction.h"
#include "reports/sales_report_window.h"
#include "sales/receipt_window.h"
#include "store/app_state.h"
#include "store/goods_file.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <optional>

void TForm1::N12Click()
{
    // No input while the step messages are shown.
    setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { setEnabled(true); });
    const AppState& s = m_ctx.state;
    BusyWork busy(m_ctx.ui, busytexts::Backup, backup::recordBytes(s.dataDir));
    backup::backUp(s.storage(), s.dataDir, s.Categories, m_ctx.clock,
                   [&](const QString& text) { busy.aside([&] { m_ctx.ui.message(text); }); });
}

void TForm1::N13Click()
{
    AppState& s = m_ctx.state;
    const QString root = s.dataPath(backup::RootFolder);
    const QString folder = QFileInfo(root).isDir() ? root : s.dataDir;
    const QString chosen = m_ctx.ui.openFileName(folder, backup::MarkerFile, QStringLiteral("*.sys"));
    if (chosen.isEmpty())
        return;
    if (!m_ctx.ui.warnYesNo(QStringLiteral(
            "При восстановлении базы с резервной копии, текущая база будет утеряна! Продолжить?")))
        return;
    // The work: the former data kept, the backup's copies staged, the goods read again.
    const QString backupDir = QFileInfo(chosen).absolutePath();
    const qint64 units = backup::recordBytes(s.dataDir) + backup::recordBytes(backupDir) +
                         QFileInfo(backup::inFolder(backupDir, goodsfile::FileName)).size();
    std::optional<BusyWork> busy(std::in_place, m_ctx.ui, busytexts::Restore, units);
    const auto say = [&](const QString& text) { busy->aside([&] { m_ctx.ui.message(text); }); };
    auto restore = backup::Restore::begin(s.storage(), chosen, m_ctx.clock, say);
    if (!restore)
        return;

    // The sales report goes on showing its last build, whose copy of the journal is still to be read.
    m_windows->form8().readBackCopy();
    const auto lettingGo = backup::Restore::clearState(s);
    // A receipt left open beside the main window must not go on showing the lines just dropped.
    if (m_windows->form6().isVisible())
        m_windows->form6().Reload();
    BitBtn5->setEnabled(false);
    BitBtn3->setEnabled(false);
    BitBtn9->setEnabled(false);
    ComboBox1->setCurrentIndex(RetailPriceType);

    const bool replaced = restore->copyBack(say, [this](const categoryfile::ReadResult& tree) {
        m_ctx.state.Categories = tree.nodes;
        categoryfile::cutToCategoryNames(m_ctx.state.Categories);
        categorytree::fill(*TreeView1, m_ctx.state.Categories);
        // The tree now stored is the backup's; a damaged former one is in the kept copy.
        if (m_ctx.state.storage().treeStored())
            m_ctx.state.treeFileUnread = false;
        if (tree.complete)
            BitBtn4->setEnabled(true);
    });
    // Stopped before anything was replaced, the former data are in place; once replaced, the
    // restore goes to its end.
    if (replaced)
        busy->mustFinish();
    // Data read again from the files wait for the former goods to be let go. The restored goods were
    // read as they were staged: the former go on being let go beside the last steps.
    if (!replaced)
        lettingGo->wait();
    Open();
    // The refilled tree chooses the node of the category whose goods the list goes on showing, if it
    // has one; without one, nothing is chosen and the list stays as it is.
    const auto showTree = [this] {
        OpenList();
        selectCurrentNode(categorycommands::NoNode);
        Load();
    };
    if (!replaced) {
        // The former data are in place: shown as they are on disk.
        showTree();
        return;
    }
    SaveList();
    restore->finish();
    showTree();
    lettingGo->wait();
    busy.reset();
    m_ctx.ui.message(restore->doneMessage());
}
