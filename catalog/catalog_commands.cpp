// The main window's catalog commands: categories, new goods, editing, deletion and the price list.

#include "app/main_window.h"

void TForm1::BitBtn1Click() {}
void TForm1::BitBtn2Click() {}
void TForm1::BitBtn6Click() {}
void TForm1::N18Click() {}
void TForm1::BitBtn4Click() {}
void TForm1::BitBtn5Click() {}
void TForm1::BitBtn9Click() {}
void TForm1::BitBtn8Click() {}
