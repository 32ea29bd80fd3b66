// The main window's sales commands.

#include "app/main_window.h"

void TForm1::BitBtn3Click() {}
void TForm1::BitBtn7Click() {}
