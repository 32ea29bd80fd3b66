// The main window's backup and restore commands.

#include "app/main_window.h"

void TForm1::N12Click() {}
void TForm1::N13Click() {}
void TForm1::Save_base_back(const QString&) {}
void TForm1::Save_list_back(const QString&) {}
void TForm1::Save_sale_back(const QString&) {}
void TForm1::Open_base_back(const QString&) {}
void TForm1::Open_list_back(const QString&) {}
void TForm1::Open_sale_back(const QString&) {}
