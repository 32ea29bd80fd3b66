// The main window's command of the sales slip: the shop's requisites.

#include "app/main_window.h"
#include "slip/shop_details_dialog.h"

void TForm1::shopDetailsClick()
{
    ShopDetailsDialog dialog(m_ctx, this);
    dialog.openOnSettings();
}
