// The main window's import of goods from a spreadsheet.

#include "app/main_window.h"
#include "app/windows.h"
#include "common/interaction.h"
#include "import/import_texts.h"
#include "import/import_window.h"
#include "store/app_state.h"

#include <QDir>

// Lets the user pick a spreadsheet and shows the import window only if that window accepts the
// path.
void TForm1::ImportClick()
{
    const QString folder = m_ctx.state.exportFolder.isEmpty() ? QDir::homePath() : m_ctx.state.exportFolder;
    const QString path = m_ctx.ui.openFileName(folder, QString(), importtexts::FileFilter);
    // An empty path means no file was chosen, which is also what PrintedInteraction answers.
    if (path.isEmpty())
        return;
    ImportWindow& window = m_windows->goodsImport();
    if (window.prepareOpening(path))
        m_ctx.ui.showModal(window);
}
