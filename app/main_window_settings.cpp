// The main window's settings and about commands.

#include "app/main_window.h"
#include "app/windows.h"
#include "common/interaction.h"
#include "settings/about_box.h"
#include "settings/currency_dialog.h"
#include "store/app_state.h"

#include <QLineEdit>

void TForm1::N17Click()
{
    TForm14& dialog = m_windows->form14();
    dialog.Edit1->setText(m_ctx.state.Currency);
    m_ctx.ui.showModal(dialog);
}

void TForm1::N10Click()
{
    m_ctx.ui.showModal(m_windows->aboutBox());
}
