// The main window's backup and restore commands.

#include "ui/category_tree.h"
#include "ui/interaction.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "sales/receipt_window.h"
#include "backup/backup_copy.h"
#include "backup/restore_guard.h"
#include "store/app_state.h"
#include "store/category_file.h"
#include "store/goods_file.h"
#include "store/sales_journal.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>

namespace {

QString inFolder(const QString& folder, const QString& fileName)
{
    return folder + u'/' + fileName;
}

} // namespace

void TForm1::N12Click()
{
    setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { setEnabled(true); });

    const QString root = QDir::cleanPath(QDir(m_ctx.state.dataDir).absoluteFilePath(backup::RootFolder));
    const QString backupDir = inFolder(root, backup::folderName(dateText(), timeText()));
    // A folder that cannot be made shows up in the copies and in the marker, which all fail then.
    QDir().mkpath(backupDir);

    Save_base_back(backupDir);
    Save_list_back(backupDir);
    Save_sale_back(backupDir);

    // The marker carries the clock as it stands now: the step messages may have taken some seconds.
    const backup::Marker marker{backupDir, dateText() + u' ' + timeText()};
    if (!backup::writeMarker(inFolder(backupDir, backup::MarkerFile), marker)) {
        m_ctx.ui.message(QStringLiteral("Произошла ошибка создания резервной копии"));
        return;
    }
    m_ctx.ui.message(QStringLiteral("Резервная копия успешно создана в каталоге: ") + backupDir);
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
    const auto marker = backup::readMarker(chosen);
    if (!marker)
        return;
    const QString backupDir = QFileInfo(chosen).absolutePath();
    // Nothing is replaced by a backup that would lose data, nor before the current data are kept.
    if (const auto problem = backup::problemOf(backupDir)) {
        m_ctx.ui.message(*problem);
        return;
    }
    const auto keptIn = backup::saveCurrentData(s.dataDir, dateText(), timeText());
    if (!keptIn) {
        m_ctx.ui.message(QStringLiteral("Восстановление отменено: не удалось сохранить текущую базу "
                                        "в резервную копию"));
        return;
    }

    s.clearGoods();
    s.Receipt.clear();
    // A receipt left open beside the main window must not go on showing the lines just dropped.
    if (m_ctx.windows->form6().isVisible())
        m_ctx.windows->form6().Reload();
    // Also moves the sales report's generation on, so that its rows on screen strike nothing out.
    s.SaleRows.reset();
    BitBtn5->setEnabled(false);
    BitBtn3->setEnabled(false);
    BitBtn9->setEnabled(false);
    ComboBox1->setCurrentIndex(RetailPriceType);

    // A marker in the data folder itself names the data files as their own copies: nothing to copy.
    if (!backup::sameFolder(backupDir, s.dataDir)) {
        Open_base_back(backupDir);
        Open_list_back(backupDir);
        Open_sale_back(backupDir);
    }
    Open();
    SaveList();
    OpenList();
    Load();
    m_ctx.ui.message(QStringLiteral("База данных успешно восстановлена состоянием на ") + marker->stamp +
                     QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: ") +
                     QDir::toNativeSeparators(*keptIn));
}

void TForm1::Save_base_back(const QString& backupDir)
{
    if (!backup::copyRecords(m_ctx.state.dataPath(goodsfile::FileName),
                             inFolder(backupDir, goodsfile::FileName), goodsfile::RecordSize))
        m_ctx.ui.message(QStringLiteral("Ошибка при создании резервной копии базы товаров"));
}

void TForm1::Save_list_back(const QString& backupDir)
{
    if (!categoryfile::write(inFolder(backupDir, categoryfile::FileName), m_ctx.state.Categories))
        m_ctx.ui.message(QStringLiteral("Ошибка при создании резервной копии базы списка"));
}

void TForm1::Save_sale_back(const QString& backupDir)
{
    if (!backup::copyRecords(m_ctx.state.dataPath(salesjournal::FileName),
                             inFolder(backupDir, salesjournal::FileName), salesjournal::RecordSize))
        m_ctx.ui.message(QStringLiteral("Ошибка при создании резервной копии базы продаж"));
}

void TForm1::Open_base_back(const QString& backupDir)
{
    if (!backup::copyRecords(inFolder(backupDir, goodsfile::FileName),
                             m_ctx.state.dataPath(goodsfile::FileName), goodsfile::RecordSize))
        m_ctx.ui.message(QStringLiteral("Ошибка при восстановлении с резервной копии базы товаров"));
}

void TForm1::Open_list_back(const QString& backupDir)
{
    const auto result = categoryfile::read(inFolder(backupDir, categoryfile::FileName));
    if (!result)
        return;
    m_ctx.state.Categories = result->nodes;
    categorytree::fill(*TreeView1, m_ctx.state.Categories);
    if (result->complete)
        BitBtn4->setEnabled(true);
}

void TForm1::Open_sale_back(const QString& backupDir)
{
    if (!backup::copyRecords(inFolder(backupDir, salesjournal::FileName),
                             m_ctx.state.dataPath(salesjournal::FileName), salesjournal::RecordSize))
        m_ctx.ui.message(QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж"));
}
