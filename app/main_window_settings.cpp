// The main window's settings and about commands.

#include "app/main_window.h"
#include "app/windows.h"
#include "common/interaction.h"
#include "settings/about_box.h"
#include "settings/currency_dialog.h"
#include "store/app_state.h"

void TForm1::N17Click()
{
    m_windows->currency().openFor(m_ctx.state.Currency);
}

void TForm1::N10Click()
{
    m_ctx.ui.showModal(m_windows->aboutBox());
}
